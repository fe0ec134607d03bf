/*
 * Tracks what an audio source is playing as positions in seconds and computes how loud it is; no
 * sound data is handled here. Play and PlayOneShot set up state that Advance moves forward: one
 * main clip with a delay and position, plus any number of independent one-shot voices. Enabling
 * registers the source with the AudioSystem, and disabling stops it and unregisters it. Copying a
 * source carries over its settings but not its playback state. AudioListener's volume and pause
 * live in the AudioSystem, so all listeners share them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

// [SECTION] AudioSource

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip_(o.clip_),
      clip_name_(o.clip_name_),
      output_path_(o.output_path_),
      output_(o.output_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      mute_(o.mute_),
      play_on_awake_(o.play_on_awake_),
      spatial_blend_(o.spatial_blend_),
      rolloff_mode_(o.rolloff_mode_),
      custom_rolloff_(o.custom_rolloff_),
      min_distance_(o.min_distance_),
      max_distance_(o.max_distance_),
      pan_stereo_(o.pan_stereo_),
      priority_(o.priority_),
      ignore_listener_pause_(o.ignore_listener_pause_) {}

// Giving the same clip again keeps playback running; a different one stops it and rewinds.
// One-shot voices go on either way. The name is stored as well because Fields saves the clip by
// name.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip != clip_) {
    playing_ = paused_ = false;
    time_ = delay_ = 0.0;
  }
  clip_ = std::move(clip);
  clip_name_ = clip_ ? clip_->name() : std::string();
}

double AudioSource::ClipLength() const {
  return clip_ ? static_cast<double>(clip_->length()) : 0.0;
}

bool AudioSource::CanPlay(const char* operation) const {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning(std::string("AudioSource.") + operation +
                          ": cannot play the disabled audio source on '" +
                          (gameObject() ? gameObject()->name() : std::string()) +
                          "'; enable it and its object first",
                      this);
    return false;
  }
  return true;
}

void AudioSource::Play() {
  PlayDelayed(0.0f);
}

// Restarts from the beginning even if the clip is already playing, and leaves one-shots alone. The
// source counts as playing during the delay. A negative or non-finite delay means none.
void AudioSource::PlayDelayed(float delaySeconds) {
  if (!CanPlay("Play")) return;
  if (!clip_) {
    Debug::LogWarning(
        "AudioSource.Play: the audio source on '" + gameObject()->name() + "' has no clip", this);
    return;
  }
  playing_ = true;
  paused_ = false;
  time_ = 0.0;
  delay_ = std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 0.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Debug::LogWarning("AudioSource.PlayOneShot: no clip given for the audio source on '" +
                          gameObject()->name() + "'",
                      this);
    return;
  }
  // Each call adds its own voice, so repeated sounds overlap instead of cutting each other off.
  // The voice shares ownership of its clip, which therefore lives until the voice is removed.
  voices_.push_back({std::move(clip), 0.0, std::max(0.0f, volumeScale)});
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  time_ = delay_ = 0.0;
  voices_.clear();
}

// Position and remaining delay are kept for UnPause. One-shots freeze too, since Advance skips
// them while paused_ is set, but a source with only one-shots running is not `playing_` and this
// call does nothing.
void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

// Works only after Pause, so it cannot start a stopped source.
void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
}

bool AudioSource::isPlaying() const {
  return playing_ || (!paused_ && !voices_.empty());
}

void AudioSource::SetTime(float seconds) {
  const double length = ClipLength();
  if (!std::isfinite(seconds) || length <= 0.0) {
    time_ = 0.0;
    return;
  }
  // The upper limit is the largest double below the length. A position equal to the length would
  // count as finished in Advance; with a 2-second clip, asking for 5 lands just short of 2.
  time_ = std::clamp(static_cast<double>(seconds), 0.0, std::nextafter(length, 0.0));
}

void AudioSource::SetVolume(float v) {
  volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
void AudioSource::SetPitch(float p) {
  // Negative pitch is accepted and stored, but Advance treats it as rate 0, which holds the
  // position.
  pitch_ = std::isfinite(p) ? std::clamp(p, -3.0f, 3.0f) : 1.0f;
}
void AudioSource::SetSpatialBlend(float b) {
  spatial_blend_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f;
}
void AudioSource::SetMinDistance(float d) {
  min_distance_ = std::max(0.0f, d);
}
void AudioSource::SetMaxDistance(float d) {
  // Clamped against the current minimum, so the minimum has to be set first.
  max_distance_ = std::max(min_distance_, d);
}
void AudioSource::SetPanStereo(float p) {
  pan_stereo_ = std::clamp(p, -1.0f, 1.0f);
}
void AudioSource::SetPriority(int p) {
  priority_ = std::clamp(p, 0, 256);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
  output_ = group;
  // Builds the text Fields saves, mixer name first: group "Master/Music" of mixer "Main" becomes
  // "Main/Master/Music".
  output_path_ = group && group->audioMixer() ? group->audioMixer()->name() + "/" + group->path()
                                              : std::string();
}

float AudioSource::RolloffGain(float distance) const {
  const float d = std::max(distance, 0.0f);
  // The curve is read at the distance as a share of the maximum, from 0 to 1, and it also applies
  // inside the minimum distance. Custom mode with an empty curve falls through to the linear
  // formula.
  if (rolloff_mode_ == AudioRolloffMode::Custom && custom_rolloff_.length() > 0)
    return std::max(
        custom_rolloff_.Evaluate(max_distance_ > 0.0f ? std::min(d / max_distance_, 1.0f) : 1.0f),
        0.0f);
  if (d <= min_distance_) return 1.0f;
  switch (rolloff_mode_) {
    case AudioRolloffMode::Logarithmic:
      // Stops falling off beyond the max distance.
      return min_distance_ > 0.0f ? min_distance_ / std::min(d, max_distance_) : 0.0f;
    case AudioRolloffMode::Linear:
    case AudioRolloffMode::Custom:
    default:
      // Keeps the division below from having a zero or negative range. With minimum 1 and maximum
      // 5, distance 2 gives 1 - 1/4 = 0.75.
      if (max_distance_ <= min_distance_) return 0.0f;
      return std::clamp(1.0f - (d - min_distance_) / (max_distance_ - min_distance_), 0.0f, 1.0f);
  }
}

float AudioSource::EffectiveVolume(const glm::vec3& listener) const {
  if (!isPlaying() || mute_) return 0.0f;
  const float distance = glm::length(transform()->position() - listener);
  // The blend mixes between no distance effect (0) and the full rolloff (1): a gain of 0.25 at
  // blend 0.5 gives 1 - 0.75 * 0.5 = 0.625.
  const float spatial = 1.0f + (RolloffGain(distance) - 1.0f) * spatial_blend_;
  float groupGain = 1.0f;
  // Each group up to the master multiplies in its decibels as a linear factor: -20 dB gives 0.1,
  // and 0 dB leaves the level unchanged.
  for (const AudioMixerGroup* g = output_; g; g = g->parent())
    groupGain *= std::pow(10.0f, g->volume() / 20.0f);
  float listenerVolume = 1.0f;
  if (Engine* e = Engine::Current())
    if (auto* audio = e->FindService<AudioSystem>()) listenerVolume = audio->listenerVolume;
  return volume_ * spatial * groupGain * listenerVolume;
}

void AudioSource::Advance(double dt) {
  if (!(dt > 0.0)) return;
  const double rate = std::max(0.0f, pitch_);
  if (playing_) {
    double step = dt;
    // The delay runs in plain time, unaffected by pitch, and the rest of the step goes to the
    // clip. A delay of 0.3 with a step of 0.5 leaves 0.2 seconds to play.
    if (delay_ > 0.0) {
      const double wait = std::min(delay_, step);
      delay_ -= wait;
      step -= wait;
    }
    if (delay_ <= 0.0 && step > 0.0) {
      const double length = ClipLength();
      time_ += step * rate;
      // A missing or zero-length clip ends here, before fmod could divide by zero.
      if (length <= 0.0) {
        playing_ = false;
        time_ = 0.0;
      } else if (time_ >= length) {
        if (loop_) {
          // Keeps the overshoot so loops stay in time: 2.3 in a 2-second clip becomes 0.3, even if
          // one step spans several loops.
          time_ = std::fmod(time_, length);
        } else {
          playing_ = false;
          time_ = 0.0;
        }
      }
    }
  }
  // One-shots ignore the main clip's delay and never loop; each is removed once its time reaches
  // its clip's length.
  if (!paused_) {
    for (Voice& v : voices_) v.time += dt * rate;
    std::erase_if(voices_, [](const Voice& v) { return v.time >= v.clip->length(); });
  }
}

void AudioSource::OnEnable() {
  if (Engine* e = Engine::Current()) e->Service<AudioSystem>().Register(this);
  // Checking the clip first avoids Play's warning for a source without one. Enabling again plays
  // from the start, because OnDisable stopped everything.
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (Engine* e = Engine::Current())
    if (auto* audio = e->FindService<AudioSystem>()) audio->Unregister(this);
}

void AudioSource::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("clip", clip_name_);
  v.Field("output", output_path_);
  // Only names are stored, so loading looks the clip and group up again. Both pointers are cleared
  // first, so an empty name or an absent engine leaves them null rather than pointing at earlier
  // objects.
  if (v.IsLoading()) {
    clip_ = nullptr;
    output_ = nullptr;
    if (Engine* e = Engine::Current()) {
      AudioSystem& audio = e->Service<AudioSystem>();
      if (!clip_name_.empty()) clip_ = audio.FindClip(clip_name_);
      if (!output_path_.empty()) output_ = audio.FindGroup(output_path_);
    }
  }
  v.Field("volume", volume_);
  v.Field("pitch", pitch_);
  v.Field("loop", loop_);
  v.Field("mute", mute_);
  v.Field("playOnAwake", play_on_awake_);
  v.Field("spatialBlend", spatial_blend_);
  v.Field("rolloffMode", rolloff_mode_);
  v.Field("minDistance", min_distance_);
  v.Field("maxDistance", max_distance_);
  v.Field("panStereo", pan_stereo_);
  v.Field("priority", priority_);
  v.Field("ignoreListenerPause", ignore_listener_pause_);
  // The visitor writes straight into the members, so the loaded values go through the setters to
  // get their limits. Minimum distance comes before maximum, which is clamped against it.
  if (v.IsLoading()) {
    SetVolume(volume_);
    SetPitch(pitch_);
    SetSpatialBlend(spatial_blend_);
    SetMinDistance(min_distance_);
    SetMaxDistance(max_distance_);
  }
}

// [SECTION] AudioListener

float AudioListener::volume() {
  return AudioSystem::Get().listenerVolume;
}
void AudioListener::SetVolume(float v) {
  AudioSystem::Get().listenerVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
bool AudioListener::pause() {
  return AudioSystem::Get().listenerPaused;
}
void AudioListener::SetPause(bool paused) {
  AudioSystem::Get().listenerPaused = paused;
}
AudioListener* AudioListener::Find() {
  World* world = World::Current();
  if (!world) return nullptr;
  // Returns the first enabled listener in the order the world lists them, or nullptr if there is
  // none.
  for (AudioListener* l : world->FindObjectsOfType<AudioListener>())
    if (l->enabled()) return l;
  return nullptr;
}

}  // namespace engine
