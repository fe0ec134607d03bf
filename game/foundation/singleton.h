#pragma once
// Components that exist once and are reached by type: found in the loaded scenes or created on
// demand (then kept across scene loads). Once an instance has been destroyed, lookups give
// nothing, with a warning, until a new instance is created.
#include <mutex>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/routine/mono_behaviour.h"

namespace game {

std::string FullTypeName(const std::type_info& type);

template <class T>
class Singleton : public engine::MonoBehaviour {
 public:
  static T* GetInstance() {
    if (State().applicationIsQuitting) {
      engine::Debug::LogWarning("[Singleton] Instance '" + FullTypeName(typeid(T)) +
                                    "' already destroyed on application quit. Won't create again - "
                                    "returning null.",
                                State().instance.Get());
      return nullptr;
    }
    if (!State().instance) {
      std::lock_guard lock(State().padlock);
      if (!State().instance) {
        auto all = engine::FindObjectsOfType<T>();
        State().instance = all.empty() ? nullptr : all.front();
        if (all.size() > 1) {
          engine::Debug::LogError(
              "[Singleton] Something went really wrong  - there should never be more than 1 "
              "singleton! Reopenning the scene might fix it.",
              State().instance.Get());
          return State().instance.Get();
        }
        if (!State().instance && engine::World::Current()) {
          engine::GameObject* go = engine::GameObject::Create(FullTypeName(typeid(T)));
          State().instance = go->AddComponent<T>();
          engine::DontDestroyOnLoad(go);
          engine::Debug::Log("[Singleton] An instance of " + FullTypeName(typeid(T)) +
                                 " has been created in the scene.",
                             go);
        }
      }
    }
    return State().instance.Get();
  }

  // The instance that has woken, if any: never searches, creates or warns (for per-frame
  // callers that have a fall-back when the scene has none).
  static T* Existing() { return State().instance.Get(); }

  static bool ApplicationIsQuitting() { return State().applicationIsQuitting; }
  static void SetApplicationIsQuitting(bool value) { State().applicationIsQuitting = value; }

 protected:
  void Awake() override {
    State().applicationIsQuitting = false;
    State().instance = GetInstance();
  }
  void OnDestroy() override { State().applicationIsQuitting = true; }

 private:
  struct Shared {
    engine::Ref<T> instance;
    std::recursive_mutex padlock;
    bool applicationIsQuitting = false;
  };
  static Shared& State() {
    static Shared shared;
    return shared;
  }
};

}  // namespace game
