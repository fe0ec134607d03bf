/*
 * Keeps a mixer's exposed parameters moving between snapshot values and builds the whole mixer
 * from a JSON document. FromJson creates groups, then parameters, then snapshots, because each
 * stage looks up names made by the one before. A transition only records `from` and `to` for each
 * parameter; Advance then writes the blended `value`, which GetFloat and a group's volume() read.
 * An overridden parameter is skipped by those writes until ClearFloat. The mixer owns groups and
 * snapshots through unique_ptr, and both point back at it, so pointers to them are valid only
 * while the mixer lives.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/json/json_document.h"

namespace engine {

namespace {
// A JSON number that fits a float (finite and in range); false otherwise.
bool ToFloat(const nlohmann::json& j, float& out) {
  // The value is checked as a double before narrowing: 1e39 is a valid JSON number but lies above
  // the float maximum of about 3.4e38, so it is refused. `out` stays untouched on failure.
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

// [SECTION] Groups and snapshots

float AudioMixerGroup::volume() const {
  // GetFloat leaves `v` alone for an unknown name, so a group without a linked parameter reports 0
  // dB, which is unity gain.
  float v = 0.0f;
  if (!volume_parameter_.empty() && mixer_) mixer_->GetFloat(volume_parameter_, v);
  return v;
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
  if (mixer_) mixer_->TransitionToSnapshot(*this, seconds);
}

// Does not fall back to the default itself; callers must handle nullopt. TransitionToSnapshots
// makes the same lookup and puts in the parameter's default.
std::optional<float> AudioMixerSnapshot::GetValue(std::string_view parameter) const {
  if (auto it = values_.find(parameter); it != values_.end()) return it->second;
  return std::nullopt;
}

// [SECTION] Mixer

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
  // The map's std::less<> comparator allows a lookup by string_view without building a
  // std::string. Map nodes do not move, so the returned pointer survives later insertions.
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}
const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

// Appends the group to the flat list and links it under its parent. Because a parent must exist
// before its children are added, groups_ stays in tree order with the master first. The raw
// pointers kept in `children_` stay valid as groups_ grows, since the vector moves only the
// unique_ptrs and not the groups.
AudioMixerGroup* AudioMixer::AddGroup(std::string_view name, AudioMixerGroup* parent) {
  auto g = std::make_unique<AudioMixerGroup>();
  g->name_ = name;
  g->path_ = parent ? parent->path_ + "/" + std::string(name) : std::string(name);
  g->mixer_ = this;
  g->parent_ = parent;
  AudioMixerGroup* raw = g.get();
  if (parent) parent->children_.push_back(raw);
  groups_.push_back(std::move(g));
  return raw;
}

// Matches the text anywhere in the path, case-sensitively and not by whole names: "Eff" finds both
// "Master/Effects" and "Master/Effects/Units".
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> out;
  for (const auto& g : groups_)
    if (g->path_.find(subPath) != std::string::npos) out.push_back(g.get());
  return out;
}

// One pass serves both lookups. An exact path returns at once, even after name matches were
// counted; a bare name counts only if a single group has it. With "Master/A/Units" and
// "Master/B/Units", "Units" gives nullptr and the full paths still work.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view pathOrName) const {
  AudioMixerGroup* byName = nullptr;
  int named = 0;
  for (const auto& g : groups_) {
    if (g->path_ == pathOrName) return g.get();
    if (g->name_ == pathOrName) {
      byName = g.get();
      ++named;
    }
  }
  return named == 1 ? byName : nullptr;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
  for (const auto& s : snapshots_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

// `value` is written only on success, so callers can preset a fallback, as AudioMixerGroup::volume
// does.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const Parameter* p = Find(name);
  if (!p) return false;
  value = p->value;
  return true;
}

// Takes effect at once, even in the middle of a transition. The transition keeps running for the
// other parameters, and `from` and `to` are still recorded here while the override holds.
bool AudioMixer::SetFloat(std::string_view name, float value) {
  Parameter* p = Find(name);
  if (!p) {
    Debug::LogWarning("AudioMixer.SetFloat: mixer '" + name_ + "' exposes no parameter '" +
                      std::string(name) + "'");
    return false;
  }
  p->value = value;
  p->overridden = true;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  Parameter* p = Find(name);
  if (!p) return false;
  p->overridden = false;
  // Back under snapshot control: the value the current target snapshot gives.
  float target = p->defaultValue;
  if (target_)
    if (auto it = target_->values_.find(name); it != target_->values_.end()) target = it->second;
  // Setting all three to the same number makes the parameter jump to its target now. Any remaining
  // steps of a running transition then compute target + 0 * t and leave it there.
  p->value = p->to = p->from = target;
  return true;
}

// Names come out in the map's sorted order, not in document order.
std::vector<std::string> AudioMixer::exposedParameters() const {
  std::vector<std::string> out;
  for (const auto& [name, p] : parameters_) out.push_back(name);
  return out;
}

void AudioMixer::TransitionToSnapshot(AudioMixerSnapshot& snapshot, float seconds) {
  TransitionToSnapshots({&snapshot}, {1.0f}, seconds);
}

void AudioMixer::TransitionToSnapshots(const std::vector<AudioMixerSnapshot*>& snapshots,
                                       const std::vector<float>& weights, float seconds) {
  // All checks come before the first write to a parameter, so a refused call leaves a running
  // transition and the current target as they were.
  if (snapshots.empty() || snapshots.size() != weights.size()) {
    Debug::LogWarning("AudioMixer.TransitionToSnapshots: mixer '" + name_ +
                      "' needs one weight per snapshot");
    return;
  }
  float total = 0.0f;
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    if (!snapshots[i] || snapshots[i]->mixer_ != this) {
      Debug::LogWarning(
          "AudioMixer.TransitionToSnapshots: a snapshot of another mixer was given to '" + name_ +
          "'");
      return;
    }
    // Negative weights count as zero, here and again in the blend below, so the shares used there
    // add up to one.
    total += std::max(0.0f, weights[i]);
  }
  if (!(total > 0.0f)) {
    Debug::LogWarning("AudioMixer.TransitionToSnapshots: the weights for mixer '" + name_ +
                      "' add up to nothing");
    return;
  }
  // Each target is the weighted mean of the snapshots' values, with the default standing in where
  // a snapshot lists none. Weights 1 and 3 with values 0 and -10 give 0 * 1/4 + -10 * 3/4 = -7.5.
  // `from` takes the current value, so a transition started during another one continues from
  // where the parameter is, without a jump.
  for (auto& [name, p] : parameters_) {
    float to = 0.0f;
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
      auto it = snapshots[i]->values_.find(name);
      const float v = it == snapshots[i]->values_.end() ? p.defaultValue : it->second;
      to += v * std::max(0.0f, weights[i]) / total;
    }
    p.from = p.value;
    p.to = to;
  }
  target_ = snapshots.front();
  for (std::size_t i = 1; i < snapshots.size(); ++i)
    if (weights[i] > weights[0]) target_ = snapshots[i];
  // Zero, negative, NaN and infinite durations all switch at once. Length and remaining time are
  // then both 0, so Advance returns before it would divide by the length.
  const bool instant = !(seconds > 0.0f) || !std::isfinite(seconds);
  transition_length_ = instant ? 0.0 : seconds;
  transition_remaining_ = transition_length_;
  if (instant)
    for (auto& [name, p] : parameters_)
      if (!p.overridden) p.value = p.to;
}

void AudioMixer::Advance(double scaledDt, double unscaledDt) {
  if (transition_remaining_ <= 0.0) return;
  const double dt = update_mode_ == AudioMixerUpdateMode::UnscaledTime ? unscaledDt : scaledDt;
  // A step of zero, such as scaled time standing still, holds the transition where it is.
  if (!(dt > 0.0)) return;
  transition_remaining_ = std::max(0.0, transition_remaining_ - dt);
  // The value is computed from the fixed end points rather than added up, so step sizes do not
  // cause drift. Over 2 seconds from 0 to -10, a first step of 0.5 leaves 1.5, so t = 0.25 and the
  // value is -2.5. Clamping the remaining time at 0 makes the last t exactly 1.
  const float t = static_cast<float>(1.0 - transition_remaining_ / transition_length_);
  for (auto& [name, p] : parameters_)
    if (!p.overridden) p.value = p.from + (p.to - p.from) * t;
}

// [SECTION] Document

std::unique_ptr<AudioMixer> AudioMixer::FromJson(std::string_view name, std::string_view text,
                                                 std::string_view source, std::string* error) {
  using nlohmann::json;
  const DocumentErrors<std::unique_ptr<AudioMixer>> fail(source, error);
  // Each early return below drops the partly built mixer, so the caller gets either a complete one
  // or nullptr.
  auto parsed = fail.Read(text);
  if (!parsed) return nullptr;
  json& doc = *parsed;
  if (!doc.is_object()) return fail("the document must be an object");
  auto mixer = std::make_unique<AudioMixer>();
  mixer->name_ = name;

  if (!doc.contains("groups") || !doc["groups"].is_array() || doc["groups"].size() != 1)
    return fail("groups: expected a list holding the one master group");
  std::string groupError;
  // Depth-first, so groups_ is in tree order.
  const auto addTree = [&](auto&& self, const json& node, AudioMixerGroup* parent,
                           const std::string& at) -> bool {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string() ||
        node["name"].get<std::string>().empty()) {
      groupError = at + ".name: expected a non-empty text";
      return false;
    }
    const std::string groupName = node["name"].get<std::string>();
    // '/' separates names in a path, so a name holding one could not be told apart from a nested
    // group.
    if (groupName.find('/') != std::string::npos) {
      groupError = at + ".name: '" + groupName + "' may not contain '/'";
      return false;
    }
    // Siblings with one name would share a path and FindGroup could reach only the first. The same
    // name under different parents is allowed.
    if (parent)
      for (AudioMixerGroup* sibling : parent->children_)
        if (sibling->name_ == groupName) {
          groupError =
              at + ".name: group '" + groupName + "' appears twice under '" + parent->path_ + "'";
          return false;
        }
    AudioMixerGroup* g = mixer->AddGroup(groupName, parent);
    if (node.contains("children")) {
      if (!node["children"].is_array()) {
        groupError = at + ".children: expected a list";
        return false;
      }
      for (std::size_t i = 0; i < node["children"].size(); ++i)
        if (!self(self, node["children"][i], g, at + ".children[" + std::to_string(i) + "]"))
          return false;
    }
    return true;
  };
  if (!addTree(addTree, doc["groups"][0], nullptr, "groups[0]")) return fail(groupError);

  if (doc.contains("exposed")) {
    if (!doc["exposed"].is_array()) return fail("exposed: expected a list");
    for (std::size_t i = 0; i < doc["exposed"].size(); ++i) {
      const json& e = doc["exposed"][i];
      const std::string at = "exposed[" + std::to_string(i) + "]";
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
          e["name"].get<std::string>().empty())
        return fail(at + ".name: expected a non-empty text");
      const std::string param = e["name"].get<std::string>();
      if (mixer->parameters_.contains(param))
        return fail(at + ".name: parameter '" + param + "' is exposed twice");
      Parameter p;
      if (e.contains("default") && !ToFloat(e["default"], p.defaultValue))
        return fail(at + ".default: expected a number");
      // All values start at the default, so the parameter is well defined before the first
      // transition.
      p.value = p.from = p.to = p.defaultValue;
      if (e.contains("group")) {
        if (!e["group"].is_string()) return fail(at + ".group: expected a group path");
        // Accepts a full path or an unambiguous name. A group holds one link, so a later entry
        // naming the same group replaces the earlier one.
        AudioMixerGroup* g = mixer->FindGroup(e["group"].get<std::string>());
        if (!g) return fail(at + ".group: no group '" + e["group"].get<std::string>() + "'");
        g->volume_parameter_ = param;
      }
      mixer->parameters_.emplace(param, p);
    }
  }

  if (!doc.contains("snapshots") || !doc["snapshots"].is_array() || doc["snapshots"].empty())
    return fail("snapshots: expected a list of at least one snapshot");
  for (std::size_t i = 0; i < doc["snapshots"].size(); ++i) {
    const json& s = doc["snapshots"][i];
    const std::string at = "snapshots[" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
        s["name"].get<std::string>().empty())
      return fail(at + ".name: expected a non-empty text");
    const std::string snapName = s["name"].get<std::string>();
    if (mixer->FindSnapshot(snapName))
      return fail(at + ".name: snapshot '" + snapName + "' is listed twice");
    auto snap = std::make_unique<AudioMixerSnapshot>();
    snap->name_ = snapName;
    // TransitionToSnapshots compares this pointer with its own mixer. It remains valid when the
    // unique_ptr is returned, because the mixer object itself does not move.
    snap->mixer_ = mixer.get();
    if (s.contains("values")) {
      if (!s["values"].is_object()) return fail(at + ".values: expected an object");
      for (const auto& [param, v] : s["values"].items()) {
        // Parameters were read before snapshots, so a misspelled name is reported here instead of
        // being silently ignored.
        if (!mixer->parameters_.contains(param))
          return fail(at + ".values." + param + ": no exposed parameter of that name");
        float value = 0.0f;
        if (!ToFloat(v, value)) return fail(at + ".values." + param + ": expected a number");
        snap->values_.emplace(param, value);
      }
    }
    mixer->snapshots_.push_back(std::move(snap));
  }
  // The first listed snapshot is the start unless the document names another; the list was checked
  // to be non-empty above.
  AudioMixerSnapshot* start = mixer->snapshots_.front().get();
  if (doc.contains("startSnapshot")) {
    if (!doc["startSnapshot"].is_string() ||
        !mixer->FindSnapshot(doc["startSnapshot"].get<std::string>()))
      return fail("startSnapshot: expected the name of a listed snapshot");
    start = mixer->FindSnapshot(doc["startSnapshot"].get<std::string>());
  }
  if (doc.contains("updateMode")) {
    const json& m = doc["updateMode"];
    // Comparing the JSON value directly also covers wrong types: a number equals neither text and
    // ends in the error.
    if (m == "Normal")
      mixer->update_mode_ = AudioMixerUpdateMode::Normal;
    else if (m == "UnscaledTime")
      mixer->update_mode_ = AudioMixerUpdateMode::UnscaledTime;
    else
      return fail("updateMode: expected \"Normal\" or \"UnscaledTime\"");
  }
  // An instant transition sets target_ and gives every parameter its starting value. It must come
  // last, once all parameters and snapshots exist.
  mixer->TransitionToSnapshot(*start, 0.0f);
  return mixer;
}

}  // namespace engine
