#pragma once
// The object store of one engine and the one place of the component lifecycle.
//
// Lifecycle, as the game expects it (and nothing else calls these):
// - An object that becomes active in the hierarchy (SetActive, a parent activated, Instantiate,
//   AddComponent on an active object) runs, per component in component order, Awake (once in the
//   component's life) then OnEnable (when the component is enabled); then its children in order.
//   All of it happens synchronously inside the call that activated it.
// - Start runs once, in the Start phase of the next frame, before the component's first Update;
//   a component that is disabled by then starts when it is enabled again.
// - Update / LateUpdate run each frame in registration order for enabled, started components of
//   active objects, and only for classes that override them. Changes to the lists during a pass
//   (components enabled, disabled, created) are safe: new entries run from the next frame.
//   The lists hold only live, eligible components (entries are taken out, not skipped, when a
//   component stops qualifying), so the pass reads nothing but the list and the component it
//   calls; keeping components small keeps that walk in cache.
// - Deactivation runs OnDisable for each enabled component and stops the routines of the
//   object's components. Disabling only a component does not stop its routines.
// - Destroy queues; the end-of-frame flush runs OnDisable (when enabled) and OnDestroy (when
//   awoken) for the object, its components and its children, then frees them. Handles to
//   them test false from then on. Destroyed objects stay usable until the flush.
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world_local.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that static calls (GameObject::Create, Object::Destroy, finds) act on.
  static World* Current();
  static World& Require();
  static void SetCurrent(World* world);
  class Scope {
   public:
    explicit Scope(World& world) : previous_(Current()) { SetCurrent(&world); }
    ~Scope() { SetCurrent(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  // --- Store ---
  Object* Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object.get() : nullptr;
  }
  std::size_t liveObjectCount() const { return live_count_; }

  // --- Objects ---
  GameObject* CreateGameObject(std::string_view name, Transform* parent = nullptr);
  // A template object: kept out of scenes and searches, never activated.
  GameObject* CreateAssetObject(std::string_view name, Transform* parent = nullptr);
  // Deep copy of `original` and its children, references inside the copy remapped to the copy.
  // Without a parent the copy becomes a root of the active scene. nullptr (and an error) when
  // the tree holds a component that cannot be copied; nothing is left behind then.
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  template <class T>
  T* Instantiate(const T* original, Transform* parent = nullptr) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return Instantiate(static_cast<const GameObject*>(original), parent);
    } else {
      if (!original) return nullptr;
      const GameObject* go = original->gameObject();
      GameObject* copy = Instantiate(go, parent);
      if (!copy) return nullptr;
      // The copy of `original` sits at the same position in the copy's component lists.
      return static_cast<T*>(CorrespondingComponent(go, copy, original));
    }
  }

  void Destroy(Object* object, float delay = 0.0f);
  void DestroyImmediate(Object* object);

  // --- Scenes ---
  Scene* CreateScene(std::string_view name);
  Scene* activeScene() const { return active_scene_; }
  void SetActiveScene(Scene* scene);
  Scene* persistentScene() const { return persistent_scene_; }
  Scene* FindScene(std::string_view name) const;
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // Destroys the scene's objects now (with their callbacks) and removes the scene.
  void UnloadScene(Scene* scene);
  // Keeps a root object across scene loads and unloads.
  void DontDestroyOnLoad(GameObject* object);
  // Turns a template tree built for a scene into live objects of that scene and, unless told
  // otherwise, activates it. A scene adopts all its roots first and then activates them, so that
  // every object of the scene can be found from the first Awake on.
  void AdoptAsRoot(GameObject* assetRoot, Scene* scene, bool activate = true);
  void ActivateRoot(GameObject* root) { ParentChanged(root, false); }
  void MoveToScene(GameObject* root, Scene* scene);

  // --- Searches (loaded scenes, depth-first, roots in order) ---
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachComponent<T>(includeInactive, [&](T* t) {
      found = t;
      return false;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachComponent<T>(includeInactive, [&](T* t) {
      out.push_back(t);
      return true;
    });
    return out;
  }
  // fn(GameObject*) -> bool (false stops); every object of loaded scenes, depth-first.
  template <class Fn>
  void ForEachGameObject(bool includeInactive, Fn&& fn) const;

  // --- Frame phases (called by the engine's frame loop) ---
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void AdvanceTime(double scaledTime);  // delayed destroys
  void FlushDestroyed();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationFocus(bool focused);
  void BroadcastApplicationQuit();

 private:
  friend class Object;
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class RefBase;
  friend world_local_detail::Table& world_local_detail::TableOf(const World& world);

  // Per-object data that the frame walk never reads is kept here, beside the object's
  // ownership, rather than in the object.
  struct Slot {
    std::unique_ptr<Object> object;
    std::uint32_t generation = 1;
    int instance_id = 0;
    int update_index = -1;  // position in updates_, -1 when not in it
    int late_update_index = -1;
  };
  struct DelayedDestroy {
    RefBase target;
    double time;
  };

  template <class T, class Fn>
  void ForEachComponent(bool includeInactive, Fn&& fn) const {
    ForEachGameObject(includeInactive, [&](GameObject* go) {
      for (Component* c : go->components())
        if (auto* t = dynamic_cast<T*>(c))
          if (!fn(t)) return false;
      return true;
    });
  }
  template <class Fn>
  static bool WalkTree(GameObject* go, bool includeInactive, Fn& fn);

  void Register(Object* object, std::unique_ptr<Object> owned);
  void Free(Object* object);
  Component* AttachComponent(GameObject* go, std::unique_ptr<Component> component,
                             bool asTransform);
  Component* CorrespondingComponent(const GameObject* original, const GameObject* copy,
                                    const Component* which) const;

  // Lifecycle propagation.
  void SetActiveSelf(GameObject* go, bool active);
  void Activate(GameObject* go);
  void Deactivate(GameObject* go);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void SetComponentEnabled(Component* c, bool enabled);
  void RegisterUpdates(Component* c);
  void UnregisterUpdates(Component* c);
  void UnregisterUpdate(Component* c);
  void UnregisterLateUpdate(Component* c);
  void ParentChanged(GameObject* go, bool wasActiveInHierarchy);
  void RemoveRoot(GameObject* go);
  void AddRoot(GameObject* go, Scene* scene);

  // Destruction.
  void MarkDestroying(Object* object);
  void DestroyNow(Object* object);
  void DestroyGameObjectNow(GameObject* go);
  void CallOnDestroy(GameObject* go);
  void FreeTree(GameObject* go);

  Slot& SlotOf(const Object* object) { return slots_[object->slot_]; }
  // Destroys the state kept for this world (engine::WorldLocal), later states first.
  void DropLocals();

  std::uint32_t world_id_ = 0;  // index in the table of worlds, never reused
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::size_t live_count_ = 0;
  int next_instance_id_ = 0;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  Scene* persistent_scene_ = nullptr;
  int next_scene_handle_ = 1;

  std::vector<RefBase> pending_starts_;
  std::vector<Component*> updates_;
  std::vector<Component*> late_updates_;
  std::size_t update_holes_ = 0;
  std::size_t late_update_holes_ = 0;
  bool in_updates_ = false;
  bool in_late_updates_ = false;

  std::vector<RefBase> destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  double scaled_time_ = 0.0;
  bool shutting_down_ = false;
  // The state kept for this world by type (engine::WorldLocal): lookups reach it from a const
  // world, and it is no part of the world's observable state.
  mutable world_local_detail::Table locals_;
};

template <class Fn>
bool World::WalkTree(GameObject* go, bool includeInactive, Fn& fn) {
  if (!includeInactive && !go->activeInHierarchy()) return true;
  if (!fn(go)) return false;
  Transform* t = go->transform();
  for (std::size_t i = 0; i < t->children().size(); ++i)
    if (!WalkTree(t->children()[i]->gameObject(), includeInactive, fn)) return false;
  return true;
}

template <class Fn>
void World::ForEachGameObject(bool includeInactive, Fn&& fn) const {
  for (const auto& scene : scenes_) {
    if (!scene->isLoaded()) continue;
    for (std::size_t i = 0; i < scene->roots_.size(); ++i)
      if (!WalkTree(scene->roots_[i], includeInactive, fn)) return;
  }
}

// Static conveniences on the current world.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  World* w = World::Current();
  return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  World* w = World::Current();
  return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
  return World::Require().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent,
                               bool worldPositionStays) {
  return World::Require().Instantiate(original, parent, worldPositionStays);
}
inline void DontDestroyOnLoad(GameObject* object) {
  World::Require().DontDestroyOnLoad(object);
}

}  // namespace engine
