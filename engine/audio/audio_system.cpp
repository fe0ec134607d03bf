/*
 * Finds clips and mixers by name, reading their asset files on demand, and moves playback on once
 * a frame. FindClip and LoadMixer ask their maps first and search the asset roots only on a miss;
 * FindGroup builds on LoadMixer. Failed lookups go through ReportOnce, so a name asked for every
 * frame does not flood the log. OnAfterUpdate steps the mixers and then the registered sources.
 */
#include "engine/audio/audio_system.h"

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/file_io.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
  return Engine::Require().Service<AudioSystem>();
}

void AudioSystem::ReportOnce(const std::string& key, const std::string& message) {
  // The key decides, not the text: a second message under a known key is dropped even when it says
  // something else.
  if (reported_.insert(key).second) Debug::LogError(message);
}

bool AudioSystem::LoadClipList() {
  // The list of the asset root that wins (a bundle's own list once it is loaded); each file is
  // read once.
  auto path = engine_.Service<AssetDatabase>().FindFile("audio/clips", {".json"});
  // The path is recorded before the file is read, so a list that cannot be read or parsed is not
  // tried again. A list at another path still is.
  if (!path || !clip_lists_.insert(*path).second) return false;
  std::string error;
  auto text = ReadFile(*path, &error);
  if (!text) {
    ReportOnce("clips:" + *path, "Audio clip list " + *path + " cannot be read: " + error);
    return false;
  }
  const std::filesystem::path folder = std::filesystem::path(*path).parent_path();
  auto clips = ParseClipList(*text, *path, &error, [&](const std::string& file, std::string* why) {
    return ReadFile((folder / file).string(), why);
  });
  if (!clips) {
    ReportOnce("clips:" + *path, "Audio clip list failed to load: " + error);
    return false;
  }
  // try_emplace keeps a clip already held under the name, so a later list adds names but never
  // replaces a clip.
  for (auto& clip : *clips) clips_.try_emplace(clip->name(), clip);
  return true;
}

std::shared_ptr<AudioClip> AudioSystem::FindClip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  // False when the winning list was read before, so a repeated miss goes straight on to the
  // report.
  if (LoadClipList())
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  ReportOnce("clip:" + std::string(name), "Audio clip '" + std::string(name) + "' not found");
  return nullptr;
}

void AudioSystem::AddClip(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  // Unlike a clip from a list, an added clip replaces the one held under its name; users of the
  // old one keep it alive through their shared_ptr.
  clips_[clip->name()] = std::move(clip);
}

AudioMixer* AudioSystem::LoadMixer(std::string_view name) {
  if (auto it = mixers_.find(name); it != mixers_.end()) return it->second.get();
  const std::string file(name);
  if (failed_mixers_.contains(file)) return nullptr;
  // The name becomes part of an asset path, so it must be a plain file name without folders.
  if (file.empty() || file.find("..") != std::string::npos || file.find('/') != std::string::npos) {
    failed_mixers_.insert(file);
    ReportOnce("mixer:" + file, "Audio mixer '" + file + "' is no valid mixer name");
    return nullptr;
  }
  auto path = engine_.Service<AssetDatabase>().FindFile("audio/mixers/" + file, {".json"});
  // A mixer that is not found stays out of failed_mixers_, so the next call searches again and can
  // find it in a root added since.
  if (!path) {
    ReportOnce("mixer:" + file, "Audio mixer '" + file + "' not found (no audio/mixers/" + file +
                                    ".json in the assets)");
    return nullptr;
  }
  std::string error;
  auto text = ReadFile(*path, &error);
  if (!text) {
    failed_mixers_.insert(file);
    ReportOnce("mixer:" + file, "Audio mixer '" + file + "' cannot be read: " + error);
    return nullptr;
  }
  auto mixer = AudioMixer::FromJson(file, *text, *path, &error);
  if (!mixer) {
    failed_mixers_.insert(file);
    ReportOnce("mixer:" + file, "Audio mixer '" + file + "' failed to load: " + error);
    return nullptr;
  }
  return AddMixer(std::move(mixer));
}

AudioMixer* AudioSystem::AddMixer(std::unique_ptr<AudioMixer> mixer) {
  if (!mixer) return nullptr;
  const std::string name = mixer->name();
  failed_mixers_.erase(name);
  // A new name creates an empty slot here. For a name already held, the mixer passed in is
  // destroyed on return and the caller gets the older one.
  auto& slot = mixers_[name];
  // A mixer that sources may point into is kept: replacing it would leave them dangling.
  if (slot) {
    Debug::LogWarning("AudioSystem.AddMixer: a mixer named '" + name +
                      "' is already loaded; keeping it");
    return slot.get();
  }
  slot = std::move(mixer);
  return slot.get();
}

AudioMixerGroup* AudioSystem::FindGroup(std::string_view qualified) {
  // "Main/Master/Effects" splits into mixer "Main" and group "Master/Effects"; plain "Main" has no
  // slash and yields the master group.
  const auto slash = qualified.find('/');
  const std::string_view mixerName = qualified.substr(0, slash);
  AudioMixer* mixer = LoadMixer(mixerName);
  if (!mixer) return nullptr;
  AudioMixerGroup* g = slash == std::string_view::npos
                           ? mixer->masterGroup()
                           : mixer->FindGroup(qualified.substr(slash + 1));
  if (!g)
    ReportOnce("group:" + std::string(qualified),
               "Audio mixer '" + std::string(mixerName) + "' has no group '" +
                   std::string(qualified.substr(slash + 1)) + "'");
  return g;
}

void AudioSystem::Register(AudioSource* source) {
  // Each source is held once; a second entry would advance it twice a frame.
  for (const auto& r : sources_)
    if (r.Get() == source) return;
  sources_.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  std::erase_if(sources_, [source](const Ref<AudioSource>& r) { return !r || r.Get() == source; });
}

void AudioSystem::OnAfterUpdate() {
  const TimeState& t = engine_.time();
  // Mixers advance even while the listener is paused; the pause below holds only sources.
  for (auto& [name, mixer] : mixers_) mixer->Advance(t.deltaTime, t.unscaledDeltaTime);
  // The loop walks a copy, so a Register or Unregister during Advance cannot invalidate the
  // iteration. A source registered meanwhile starts with the next frame.
  const auto sources = sources_;
  for (const auto& r : sources) {
    AudioSource* s = r.Get();
    if (!s || s->IsDestroying()) continue;
    if (listenerPaused && !s->ignoreListenerPause()) continue;
    s->Advance(t.unscaledDeltaTime);
  }
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

}  // namespace engine
