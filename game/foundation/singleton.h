#pragma once
// Components that exist once per world and are reached by type: found in the loaded scenes or
// created on demand (then kept across scene loads). Once an instance has been destroyed, lookups
// give nothing, with a warning, until a new instance is created.
#include <mutex>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/core/world_local.h"
#include "engine/routine/mono_behaviour.h"

namespace game {

std::string FullTypeName(const std::type_info& type);

template <class T>
class Singleton : public engine::MonoBehaviour {
 public:
  // The instance of the current world: each world (each engine) has its own, and its state
  // (the instance, the quitting flag) goes with the world. Nothing outside a world.
  static T* GetInstance() {
    engine::World* world = engine::World::Current();
    return world ? Lookup(*world) : nullptr;
  }

  // The instance that has woken, if any: never searches, creates or warns (for per-frame
  // callers that have a fall-back when the scene has none).
  static T* Existing() {
    engine::World* world = engine::World::Current();
    const Shared* state = world ? engine::FindWorldLocal<Shared>(*world) : nullptr;
    return state ? state->instance.Get() : nullptr;
  }

  static bool ApplicationIsQuitting() {
    engine::World* world = engine::World::Current();
    const Shared* state = world ? engine::FindWorldLocal<Shared>(*world) : nullptr;
    return state && state->applicationIsQuitting;
  }
  static void SetApplicationIsQuitting(bool value) {
    if (engine::World* world = engine::World::Current())
      engine::WorldLocal<Shared>(*world).applicationIsQuitting = value;
  }

 protected:
  // The hooks act on the component's own world, whichever world is current.
  void Awake() override {
    engine::World* world = this->world();
    if (!world) return;
    Shared& state = engine::WorldLocal<Shared>(*world);
    state.applicationIsQuitting = false;
    state.instance = Lookup(*world);
  }
  void OnDestroy() override {
    if (engine::World* world = this->world())
      engine::WorldLocal<Shared>(*world).applicationIsQuitting = true;
  }

 private:
  struct Shared {
    engine::Ref<T> instance;
    std::recursive_mutex padlock;
    bool applicationIsQuitting = false;
  };

  static T* Lookup(engine::World& world) {
    Shared& state = engine::WorldLocal<Shared>(world);
    if (state.applicationIsQuitting) {
      engine::Debug::LogWarning("[Singleton] Instance '" + FullTypeName(typeid(T)) +
                                    "' already destroyed on application quit. Won't create again - "
                                    "returning null.",
                                state.instance.Get());
      return nullptr;
    }
    if (!state.instance) {
      std::lock_guard lock(state.padlock);
      if (!state.instance) {
        auto all = world.FindObjectsOfType<T>();
        state.instance = all.empty() ? nullptr : all.front();
        if (all.size() > 1) {
          engine::Debug::LogError(
              "[Singleton] Something went really wrong  - there should never be more than 1 "
              "singleton! Reopenning the scene might fix it.",
              state.instance.Get());
          return state.instance.Get();
        }
        if (!state.instance) {
          engine::GameObject* go = world.CreateGameObject(FullTypeName(typeid(T)));
          state.instance = go->AddComponent<T>();
          world.DontDestroyOnLoad(go);
          engine::Debug::Log("[Singleton] An instance of " + FullTypeName(typeid(T)) +
                                 " has been created in the scene.",
                             go);
        }
      }
    }
    return state.instance.Get();
  }
};

}  // namespace game
