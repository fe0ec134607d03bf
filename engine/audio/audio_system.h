#pragma once
// The engine's audio service: clips and mixers by name, the enabled sources, the listener's
// volume and pause, and the frame step that advances playback and mixer transitions (after
// Update, with the frame's unscaled time for sources; mixers use their update mode).
//
// Assets (under the asset roots: the assets folder and loaded bundles, the last added first):
// clips come from "audio/clips.json" (read on the first lookup, and a newer root's list when a
// clip is missing), mixers from "audio/mixers/<name>.json" (read on first use). Mixer groups are
// named "<mixer>/<group path>" in templates, for example "Main/Master/Effects". Missing or broken
// assets log an error naming the file and field once and yield nullptr.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/ref.h"
#include "engine/runtime/engine.h"

namespace engine {

class AudioSource;

class AudioSystem : public EngineService {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  // The current engine's audio service.
  static AudioSystem& Get();

  std::shared_ptr<AudioClip> FindClip(std::string_view name);
  void AddClip(std::shared_ptr<AudioClip> clip);

  AudioMixer* LoadMixer(std::string_view name);
  AudioMixer* AddMixer(std::unique_ptr<AudioMixer> mixer);
  // "<mixer>/<group path or name>".
  AudioMixerGroup* FindGroup(std::string_view qualifiedPath);

  float listenerVolume = 1.0f;
  bool listenerPaused = false;

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  std::size_t sourceCount() const { return sources_.size(); }

  void OnAfterUpdate() override;

 private:
  // Reads the winning clip list when it was not read yet; true when it added clips.
  bool LoadClipList();
  void ReportOnce(const std::string& key, const std::string& message);

  Engine& engine_;
  std::set<std::string> clip_lists_;  // clip list files already read
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
  std::set<std::string, std::less<>> failed_mixers_;
  std::set<std::string> reported_;
  std::vector<Ref<AudioSource>> sources_;
};

struct AudioClips {
  static std::shared_ptr<AudioClip> Find(std::string_view name) {
    return AudioSystem::Get().FindClip(name);
  }
};
struct AudioMixers {
  static AudioMixer* Load(std::string_view name) { return AudioSystem::Get().LoadMixer(name); }
  static AudioMixerGroup* FindGroup(std::string_view qualifiedPath) {
    return AudioSystem::Get().FindGroup(qualifiedPath);
  }
};

}  // namespace engine
