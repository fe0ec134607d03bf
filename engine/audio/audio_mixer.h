#pragma once
// Audio mixers: a tree of groups (sources send their output to one), exposed float parameters
// (usually group volumes in decibels) and snapshots, each a set of parameter values.
//
// `snapshot->TransitionTo(seconds)` blends every exposed parameter linearly from its value at
// the call to the snapshot's value over that many seconds of engine time (scaled time, or
// unscaled with the UnscaledTime update mode); 0 seconds switches at once. A parameter set with
// SetFloat no longer follows snapshots until ClearFloat hands it back.
//
// Mixer document (under the assets folder, "audio/mixers/<name>.json"):
//   { "groups": [ { "name": "Master", "children": [ { "name": "Music" },
//                                                  { "name": "Effects", "children": [...] } ] } ],
//     "exposed": [ { "name": "MusicVolume", "default": 0, "group": "Master/Music" } ],
//     "snapshots": [ { "name": "UI", "values": { "MusicVolume": 0 } },
//                    { "name": "Battle", "values": { "MusicVolume": -10 } } ],
//     "startSnapshot": "UI", "updateMode": "Normal" }
// A snapshot that leaves a parameter out holds its default. Groups are found by path
// ("Master/Effects/Units") or, when unambiguous, by name.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

enum class AudioMixerUpdateMode { Normal, UnscaledTime };

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  // Names from the root group down, joined by '/'.
  const std::string& path() const { return path_; }
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  const std::vector<AudioMixerGroup*>& children() const { return children_; }
  // The value of the exposed parameter linked to this group (decibels), 0 when none is.
  float volume() const;

 private:
  friend class AudioMixer;
  std::string name_;
  std::string path_;
  std::string volume_parameter_;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  std::vector<AudioMixerGroup*> children_;
};

class AudioMixerSnapshot {
 public:
  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }
  void TransitionTo(float seconds);
  // The value the snapshot lists for a parameter; nullopt when it leaves it out (the
  // parameter then goes to its default).
  std::optional<float> GetValue(std::string_view parameter) const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixer* mixer_ = nullptr;
  std::map<std::string, float, std::less<>> values_;
};

class AudioMixer {
 public:
  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  static std::unique_ptr<AudioMixer> FromJson(std::string_view name, std::string_view json,
                                              std::string_view source, std::string* error);

  const std::string& name() const { return name_; }
  AudioMixerUpdateMode updateMode() const { return update_mode_; }
  void SetUpdateMode(AudioMixerUpdateMode m) { update_mode_ = m; }

  // Every group whose path contains `subPath` (all groups for an empty one), in tree order.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  // The group at that exact path, else the only group of that name; nullptr otherwise.
  AudioMixerGroup* FindGroup(std::string_view pathOrName) const;
  AudioMixerGroup* masterGroup() const { return groups_.empty() ? nullptr : groups_.front().get(); }
  AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioMixerSnapshot>>& snapshots() const { return snapshots_; }
  // The snapshot of the last transition (the start snapshot before any).
  AudioMixerSnapshot* targetSnapshot() const { return target_; }

  bool GetFloat(std::string_view name, float& value) const;
  // False (and a warning) for a parameter that is not exposed.
  bool SetFloat(std::string_view name, float value);
  bool ClearFloat(std::string_view name);
  std::vector<std::string> exposedParameters() const;

  void TransitionToSnapshot(AudioMixerSnapshot& snapshot, float seconds);
  // Blends towards several snapshots at once with the given weights (normalised).
  void TransitionToSnapshots(const std::vector<AudioMixerSnapshot*>& snapshots,
                             const std::vector<float>& weights, float seconds);
  bool inTransition() const { return transition_remaining_ > 0.0; }
  // Advances a running transition; the audio system calls it every frame.
  void Advance(double scaledDt, double unscaledDt);

 private:
  struct Parameter {
    float defaultValue = 0.0f;
    float value = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    bool overridden = false;
  };
  AudioMixerGroup* AddGroup(std::string_view name, AudioMixerGroup* parent);
  Parameter* Find(std::string_view name);
  const Parameter* Find(std::string_view name) const;

  std::string name_;
  AudioMixerUpdateMode update_mode_ = AudioMixerUpdateMode::Normal;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // tree order, master first
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  std::map<std::string, Parameter, std::less<>> parameters_;
  AudioMixerSnapshot* target_ = nullptr;
  double transition_length_ = 0.0;
  double transition_remaining_ = 0.0;
};

}  // namespace engine
