#pragma once
// A component that writes every lifecycle call into a shared log, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/mono_behaviour.h"

namespace testing_support {

using Log = std::vector<std::string>;

class Recorder : public engine::MonoBehaviour {
 public:
  // Where new recorders write, and the id they take, until told otherwise: Awake and OnEnable
  // run inside AddComponent, before the caller can set the fields.
  static inline Log* nextLog = nullptr;
  static inline std::string nextId = "R";
  Log* log = nextLog;
  std::string id = nextId;
  std::function<void(Recorder&)> onAwake, onStart, onUpdate, onEnable, onDisable;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", {}); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", {}); }

 private:
  void Note(const char* what, const std::function<void(Recorder&)>& fn) {
    if (log) log->push_back(id + "." + what);
    if (fn) fn(*this);
  }
};

}  // namespace testing_support
