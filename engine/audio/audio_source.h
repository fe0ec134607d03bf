#pragma once
// AudioSource: a sound played from a game object, kept as playback state (nothing is heard
// headless). AudioListener: where sounds are heard from, plus the global volume and pause.
//
// Playback rules:
// - Play starts the clip from its beginning (a playing source restarts); PlayDelayed waits
//   first; PlayOneShot adds a voice that plays the clip once, beside the main clip, and is
//   ended only by Stop. isPlaying covers the main clip (including its delay) and any voice.
// - Time advances once a frame with the engine's unscaled time (sound does not slow with the
//   time scale) times the pitch; a negative or zero pitch holds the time (reverse playback is
//   not simulated). A clip that is not looping ends after its length: the source stops and its
//   time returns to 0; a looping clip wraps.
// - Play on a disabled source or on an inactive object is refused with a warning. Disabling
//   the source or deactivating its object stops it; playOnAwake plays it each time it is
//   enabled. While AudioListener::pause is set, sources hold (unless ignoreListenerPause).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);

  void Play();
  void PlayDelayed(float delaySeconds);
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Playback position of the main clip in seconds; setting it clamps into the clip.
  float time() const { return static_cast<float>(time_); }
  void SetTime(float seconds);
  int oneShotCount() const { return static_cast<int>(voices_.size()); }

  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // clamped to -3..3
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  bool mute() const { return mute_; }
  void SetMute(bool on) { mute_ = on; }
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool on) { play_on_awake_ = on; }
  // 0 is flat (2D), 1 fully positional (3D).
  float spatialBlend() const { return spatial_blend_; }
  void SetSpatialBlend(float b);
  AudioRolloffMode rolloffMode() const { return rolloff_mode_; }
  void SetRolloffMode(AudioRolloffMode m) { rolloff_mode_ = m; }
  // The gain of the Custom roll-off over the distance divided by maxDistance (0..1). Without
  // keys the Custom mode falls off linearly, as Linear does.
  const AnimationCurve& customRolloffCurve() const { return custom_rolloff_; }
  void SetCustomRolloffCurve(AnimationCurve curve) { custom_rolloff_ = std::move(curve); }
  float minDistance() const { return min_distance_; }
  void SetMinDistance(float d);
  float maxDistance() const { return max_distance_; }
  void SetMaxDistance(float d);
  float panStereo() const { return pan_stereo_; }
  void SetPanStereo(float p);
  int priority() const { return priority_; }
  void SetPriority(int p);
  bool ignoreListenerPause() const { return ignore_listener_pause_; }
  void SetIgnoreListenerPause(bool on) { ignore_listener_pause_ = on; }

  AudioMixerGroup* outputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(AudioMixerGroup* group);

  // Distance attenuation of the roll-off curve (1 inside minDistance).
  float RolloffGain(float distance) const;
  // Loudness as heard at `listener`: volume, mute, roll-off by spatial blend, the output group
  // chain's volumes (decibels) and the listener volume. 0 while not playing.
  float EffectiveVolume(const glm::vec3& listener) const;

  // Advances playback by `dt` seconds of unscaled time; the audio system calls it every frame.
  void Advance(double dt);

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double time = 0.0;
    float volumeScale = 1.0f;
  };
  bool CanPlay(const char* operation) const;
  double ClipLength() const;

  std::shared_ptr<AudioClip> clip_;
  std::string clip_name_;
  std::string output_path_;
  AudioMixerGroup* output_ = nullptr;
  bool playing_ = false;
  bool paused_ = false;
  double delay_ = 0.0;
  double time_ = 0.0;
  std::vector<Voice> voices_;

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool play_on_awake_ = true;
  float spatial_blend_ = 0.0f;
  AudioRolloffMode rolloff_mode_ = AudioRolloffMode::Logarithmic;
  AnimationCurve custom_rolloff_;
  float min_distance_ = 1.0f;
  float max_distance_ = 500.0f;
  float pan_stereo_ = 0.0f;
  int priority_ = 128;
  bool ignore_listener_pause_ = false;
};

class AudioListener : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "AudioListener";
  AudioListener() = default;
  AudioListener(const AudioListener&) = default;

  // Global loudness 0..1 and pause of all sources (of the current engine).
  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool paused);
  // The first enabled listener on an active object; nullptr when none.
  static AudioListener* Find();
};

}  // namespace engine
