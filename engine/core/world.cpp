/*
 * Stores the objects of a world in numbered slots and drives them through creation, activation,
 * frame callbacks and destruction. Creating an object registers it in a slot, links it to a parent
 * or scene, and lets ParentChanged decide whether Activate runs. Enabling a component queues its
 * Start; RunStarts then puts it on the update lists that RunUpdates and RunLateUpdates walk.
 * Destroy marks and queues, FlushDestroyed works the queue off, and Free ends an object's life by
 * changing its slot's generation. Callbacks can re-enter this code, so flags are set before a
 * callback runs, and work lists are swapped or copied before they are walked.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/debug.h"

namespace engine {

// [SECTION] World table and handles ----------------------------------------------------------

namespace {
// Worlds by id; ids are never reused, so a handle that outlives its world resolves to nothing.
std::vector<World*>& WorldTable() {
  // Entry 0 is a null placeholder, so the first world gets id 1 and a world_id_ of 0 can mean
  // "belongs to no world".
  static std::vector<World*> table{nullptr};
  return table;
}
World*& CurrentWorld() {
  static World* current = nullptr;
  return current;
}
}  // namespace

World* Object::world() const {
  auto& table = WorldTable();
  // Null both for an id beyond the table and for a destroyed world, whose entry stays in the table
  // as null.
  return world_id_ < table.size() ? table[world_id_] : nullptr;
}

int Object::GetInstanceID() const {
  // Also right inside the object's destructor: its slot is only reused after that.
  const World* w = world();
  // Register counts ids up from 1, so 0 stands for an object that has no slot in a live world.
  return w && slot_ < w->slots_.size() ? w->slots_[slot_].instance_id : 0;
}

RefBase::RefBase(const Object* object) {
  if (!object || object->world_id_ == 0) return;
  world_id_ = object->world_id_;
  slot_ = object->slot_;
  // An object that is no longer in its slot (being freed) gets a handle that resolves to
  // nothing, never to the slot's next occupant. Generation 0 is never handed out.
  const World* w = world();
  // unique_ptr::reset clears the stored pointer before it runs the destructor, so a handle made
  // inside an object's destructor fails this comparison and takes generation 0.
  const bool held = w && slot_ < w->slots_.size() && w->slots_[slot_].object.get() == object;
  generation_ = held ? w->slots_[slot_].generation : 0;
}

World* RefBase::world() const {
  auto& table = WorldTable();
  return world_id_ < table.size() ? table[world_id_] : nullptr;
}

Object* RefBase::GetObject() const {
  if (world_id_ == 0) return nullptr;
  World* w = world();
  // The generation decides: a handle taken at slot 5, generation 1 stops resolving once Free has
  // raised that slot to 2, even when another object lives there by then.
  return w ? w->Resolve(slot_, generation_) : nullptr;
}

World::World() {
  auto& table = WorldTable();
  // The id is the index the next push_back fills, so these two lines must stay together and in
  // this order.
  world_id_ = static_cast<std::uint32_t>(table.size());
  table.push_back(this);
  ComponentRegistry::Instance().Ensure<Transform>();
  persistent_scene_ = CreateScene("DontDestroyOnLoad");
  active_scene_ = CreateScene("Main");
  // A world built while none is current becomes the current one; one built later has to be
  // selected with SetCurrent or a Scope.
  if (!CurrentWorld()) CurrentWorld() = this;
}

World::~World() {
  shutting_down_ = true;
  // Destroy every object with its callbacks, roots of each scene in order.
  for (auto& scene : scenes_) {
    // Walk a copy: DestroyGameObjectNow takes each root out of scene->roots_ through RemoveRoot,
    // which would invalidate an iteration over the original.
    auto roots = scene->roots_;
    for (GameObject* root : roots) DestroyGameObjectNow(root);
  }
  // Anything left (asset objects, detached components) is freed without callbacks.
  for (auto& slot : slots_) slot.object.reset();
  // The state kept for this world goes after its objects, whose hooks may have used it.
  DropLocals();
  // The entry is nulled, not erased, because erasing would shift the ids of later worlds. It
  // happens after the objects and locals are gone so that their destructors can still look this
  // world up.
  WorldTable()[world_id_] = nullptr;
  if (CurrentWorld() == this) CurrentWorld() = nullptr;
}

void World::DropLocals() {
  // A state's destructor may ask for the world's state again: repeat until none is left.
  while (!locals_.empty()) {
    world_local_detail::Table dropped = std::move(locals_);
    // A moved-from container has no guaranteed content; clearing it gives destructors a known
    // empty table to add to, which the outer loop then picks up.
    locals_.clear();
    // Later slots first: a state made later may use an earlier one while it goes.
    while (!dropped.empty()) dropped.pop_back();
  }
}

World* World::Current() {
  return CurrentWorld();
}
World& World::Require() {
  World* w = CurrentWorld();
  assert(w && "no current engine world");
  return *w;
}
// Null is accepted and leaves no world current; a Scope relies on that when it restores a previous
// state that had none.
void World::SetCurrent(World* world) {
  CurrentWorld() = world;
}

// [SECTION] Store ----------------------------------------------------------------------------

void World::Register(Object* object, std::unique_ptr<Object> owned) {
  // Freed slots are reused before the table grows, last freed first. The generation is left as
  // Free set it, which keeps handles to the former occupant from matching the new one.
  std::uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Take the reference only after emplace_back, which may move the whole table.
  Slot& s = slots_[slot];
  s.object = std::move(owned);
  // A reused slot still gets a new instance id, so ids identify objects and not slots.
  s.instance_id = ++next_instance_id_;
  s.update_index = -1;
  s.late_update_index = -1;
  object->world_id_ = world_id_;
  object->slot_ = slot;
  ++live_count_;
}

void World::Free(Object* object) {
  if (!object || object->world() != this) return;
  Slot& s = slots_[object->slot_];
  // Also stops a second Free of the same object from inside its own destructor, when the slot no
  // longer holds it.
  if (s.object.get() != object) return;
  // A freed component must not stay behind in an update list.
  if (s.update_index >= 0 || s.late_update_index >= 0)
    UnregisterUpdates(static_cast<Component*>(object));
  // Raised before the destructor runs, so existing handles already resolve to null while the
  // object is being torn down.
  ++s.generation;
  // After 4294967295 the counter wraps to 0, the value reserved for handles that resolve to
  // nothing, so it skips on to 1.
  if (s.generation == 0) s.generation = 1;
  --live_count_;
  const std::uint32_t slot = object->slot_;
  s.object.reset();  // the destructor may create objects: `s` is not used after this
  // Released last: an object created by the destructor above takes a different slot, and this one
  // keeps its instance id readable until the destructor has finished.
  free_slots_.push_back(slot);
}

// [SECTION] Creation -------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string_view name, Transform* parent) {
  auto owned = std::make_unique<GameObject>();
  GameObject* go = owned.get();
  go->SetName(name);
  Register(go, std::move(owned));
  auto t = std::make_unique<Transform>();
  ComponentRegistry::Instance().Ensure<Transform>();
  Transform* tr = t.get();
  Register(tr, std::unique_ptr<Object>(t.release()));
  tr->game_object_ = go;
  go->transform_ = tr;
  // The transform must be entry 0 of components_: AttachComponent replaces it there and
  // Instantiate reads it from there.
  go->components_.push_back(tr);
  if (parent) {
    // A child takes over the template flag of its parent, which makes ParentChanged below leave it
    // inactive when the parent is a template.
    go->asset_ = parent->gameObject()->asset_;
    parent->AttachChild(tr, -1);
  } else {
    AddRoot(go, active_scene_);
  }
  // Runs last, when slot, transform and parent are in place, because Awake and OnEnable may run
  // inside this call and use them.
  ParentChanged(go, false);
  return go;
}

// Unlike CreateGameObject, this calls neither AddRoot nor ParentChanged; AdoptAsRoot makes up for
// both when a template tree goes live.
GameObject* World::CreateAssetObject(std::string_view name, Transform* parent) {
  auto owned = std::make_unique<GameObject>();
  GameObject* go = owned.get();
  go->SetName(name);
  go->asset_ = true;
  Register(go, std::move(owned));
  auto t = std::make_unique<Transform>();
  Transform* tr = t.get();
  Register(tr, std::unique_ptr<Object>(t.release()));
  tr->game_object_ = go;
  go->transform_ = tr;
  go->components_.push_back(tr);
  if (parent) parent->AttachChild(tr, -1);
  return go;
}

Component* World::AttachComponent(GameObject* go, std::unique_ptr<Component> component,
                                  bool asTransform) {
  // Keep the raw pointer first: release() hands ownership to the slot and leaves the parameter
  // empty.
  Component* c = component.get();
  Register(c, std::unique_ptr<Object>(component.release()));
  c->game_object_ = go;
  if (asTransform) {
    // Replace the plain transform, keeping its place in the hierarchy and its local state.
    auto* fresh = static_cast<Transform*>(c);
    Transform* old = go->transform_;
    fresh->local_position_ = old->local_position_;
    fresh->local_rotation_ = old->local_rotation_;
    fresh->local_scale_ = old->local_scale_;
    fresh->children_ = std::move(old->children_);
    // The moved children still point at the old transform, which is freed below, so each is given
    // its new parent here.
    for (Transform* child : fresh->children_) child->parent_ = fresh;
    if (Transform* p = old->parent_) {
      // Overwriting the entry in place keeps the sibling index; removing and re-attaching could
      // change the order of the children.
      auto it = std::find(p->children_.begin(), p->children_.end(), old);
      *it = fresh;
      fresh->parent_ = p;
    }
    old->parent_ = nullptr;
    go->transform_ = fresh;
    go->components_[0] = fresh;
    // The old transform goes straight to Free, without OnDisable or OnDestroy. By now the parent,
    // the children and the object all refer to the new one.
    Free(old);
  } else {
    go->components_.push_back(c);
  }
  // On an inactive object nothing runs yet; Awake and OnEnable wait until Activate reaches the
  // component.
  if (go->active_in_hierarchy_) EnableComponent(c);
  return c;
}

// [SECTION] Instantiate ----------------------------------------------------------------------

namespace {

// Points every reference into the original tree at its copy.
class RemapVisitor final : public NullFieldVisitor {
 public:
  explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& map)
      : NullFieldVisitor(false, true), map_(map) {}
  // A target that is not in the map lies outside the copied tree, so the copy goes on sharing it
  // with the original. Empty and dead references are left as they are.
  void RefField(std::string_view, RefBase& ref, RefTypeCheck) override {
    if (Object* target = ref.GetObject()) {
      auto it = map_.find(target);
      if (it != map_.end()) ref = RefBase(it->second);
    }
  }

 private:
  const std::unordered_map<const Object*, Object*>& map_;
};

// Checks the whole tree before the first copy is made, which lets Builder::Copy use type->copy
// without testing it and means a refusal has nothing to undo.
bool CheckCopyable(const GameObject* go, std::string& problem) {
  for (const Component* c : go->components()) {
    // typeid on the dereferenced pointer gives the dynamic type, so a derived component needs its
    // own registry entry; one for its base is not enough.
    const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*c));
    if (!type || !type->copy) {
      problem = fmt::format("component {} on '{}' cannot be copied",
                            type ? type->name : UnqualifiedTypeName(typeid(*c)), go->name());
      return false;
    }
  }
  for (const Transform* child : go->transform()->children())
    if (!CheckCopyable(child->gameObject(), problem)) return false;
  return true;
}

}  // namespace

GameObject* World::Instantiate(const GameObject* original, Transform* parent,
                               bool worldPositionStays) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is null");
    return nullptr;
  }
  std::string problem;
  if (!CheckCopyable(original, problem)) {
    Debug::LogError("Instantiate: " + problem);
    return nullptr;
  }
  // Holds both game objects and components, since a reference field may point at either kind.
  std::unordered_map<const Object*, Object*> map;
  std::vector<Component*> copies;

  // Build the copy detached and inactive; lifecycle runs once the whole tree exists.
  struct Builder {
    World& w;
    std::unordered_map<const Object*, Object*>& map;
    std::vector<Component*>& copies;
    GameObject* Copy(const GameObject* src, Transform* parentCopy) {
      auto owned = std::make_unique<GameObject>();
      GameObject* go = owned.get();
      go->SetName(src->name());
      go->tag_ = src->tag_;
      go->layer_ = src->layer_;
      go->active_self_ = src->active_self_;
      w.Register(go, std::move(owned));
      map[src] = go;
      // Copies keep the order of the source list. Both the transform at entry 0 and the index
      // lookup in CorrespondingComponent depend on it.
      for (const Component* c : src->components_) {
        const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*c));
        std::unique_ptr<Component> copy = type->copy(*c);
        Component* cc = copy.get();
        w.Register(cc, std::unique_ptr<Object>(copy.release()));
        cc->game_object_ = go;
        go->components_.push_back(cc);
        map[c] = cc;
        copies.push_back(cc);
      }
      go->transform_ = static_cast<Transform*>(go->components_[0]);
      if (parentCopy) parentCopy->AttachChild(go->transform_, -1);
      for (const Transform* child : src->transform_->children_)
        Copy(child->gameObject(), go->transform_);
      return go;
    }
  } builder{*this, map, copies};
  GameObject* root = builder.Copy(original, nullptr);

  RemapVisitor remap(map);
  // Remapping waits until the map is complete: a component on the root may refer to a child, whose
  // copy is made only after the root's own components.
  for (Component* c : copies) c->Fields(remap);

  root->SetName(original->name() + "(Clone)");
  Transform* rt = root->transform_;
  if (parent) {
    root->asset_ = parent->gameObject()->asset_;
    parent->AttachChild(rt, -1);
    // Without this flag the copied local values stay and are read relative to the new parent. With
    // it, position and rotation are set to the original's world values; the scale is not adjusted.
    if (worldPositionStays) {
      rt->SetPosition(original->transform_->position());
      rt->SetRotation(original->transform_->rotation());
    }
  } else {
    AddRoot(root, active_scene_);
    // The copied local values were relative to the original's parent, which this root lacks. With
    // an unrotated, unscaled parent at x = 10 and a local x of 2, the copy gets 12 and appears
    // where the original stands.
    if (original->transform_->parent_) {
      rt->local_position_ = original->transform_->position();
      rt->local_rotation_ = original->transform_->rotation();
    }
  }
  // Copies of asset children are live objects.
  struct Unasset {
    static void Run(GameObject* go, bool asset) {
      go->asset_ = asset;
      for (Transform* c : go->transform_->children_) Run(c->gameObject(), asset);
    }
  };
  // Spreads the flag the root took from its parent over the whole copy. This has to come before
  // ParentChanged, since Activate descends into children without looking at asset_.
  Unasset::Run(root, root->asset_);
  ParentChanged(root, false);
  return root;
}

Component* World::CorrespondingComponent(const GameObject* original, const GameObject* copy,
                                         const Component* which) const {
  // Only a component sitting directly on `original` has a counterpart here. The match is by index:
  // entry 2 of the original's list gives entry 2 of the copy's.
  if (which->gameObject() != original) return nullptr;
  const auto& src = original->components_;
  auto it = std::find(src.begin(), src.end(), which);
  std::size_t index = static_cast<std::size_t>(it - src.begin());
  return index < copy->components_.size() ? copy->components_[index] : nullptr;
}

// [SECTION] Scenes ---------------------------------------------------------------------------

Scene* World::CreateScene(std::string_view name) {
  // Scenes are held by pointer, so a Scene* stays valid when scenes_ grows. Names are not checked
  // for duplicates; FindScene returns the earliest created match.
  scenes_.push_back(std::make_unique<Scene>(name, next_scene_handle_++));
  return scenes_.back().get();
}

void World::SetActiveScene(Scene* scene) {
  // The persistent scene is refused so that new root objects do not land in it by default and then
  // outlive scene unloads.
  if (scene && scene != persistent_scene_) active_scene_ = scene;
}

Scene* World::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void World::UnloadScene(Scene* scene) {
  if (!scene || scene == persistent_scene_) return;
  auto roots = scene->roots_;
  for (GameObject* root : roots) {
    MarkDestroying(root);
    DestroyGameObjectNow(root);
  }
  scene->loaded_ = false;
  // Looked up only after the callbacks above have run, because they may create or unload scenes
  // and so move the entries.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  bool wasActive = active_scene_ == scene;
  if (it != scenes_.end()) scenes_.erase(it);
  if (wasActive) {
    active_scene_ = nullptr;
    // There is no break, so the last remaining scene wins: with the persistent scene, A, B and C,
    // unloading an active B makes C active. If just the persistent scene is left, a new "Main" is
    // created, so active_scene_ is not left null.
    for (auto& s : scenes_)
      if (s.get() != persistent_scene_) active_scene_ = s.get();
    if (!active_scene_) active_scene_ = CreateScene("Main");
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform_->parent_) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects", object);
    return;
  }
  MoveToScene(object, persistent_scene_);
}

void World::AdoptAsRoot(GameObject* root, Scene* scene, bool activate) {
  // A second call on the same root does nothing, because the first one cleared its asset flag.
  if (!root || !root->asset_ || root->transform_->parent_) return;
  struct Unasset {
    static void Run(GameObject* go) {
      go->asset_ = false;
      for (Transform* c : go->transform_->children_) Run(c->gameObject());
    }
  };
  // The flags must be cleared first: AddRoot ignores template objects and ParentChanged would
  // treat the root as inactive.
  Unasset::Run(root);
  AddRoot(root, scene ? scene : active_scene_);
  if (activate) ParentChanged(root, false);
}

void World::MoveToScene(GameObject* root, Scene* scene) {
  if (!root || !scene || root->transform_->parent_ || root->asset_) return;
  // Moving runs no lifecycle callbacks. Moving a root to the scene it is already in puts it at the
  // end of that scene's root order.
  RemoveRoot(root);
  AddRoot(root, scene);
}

void World::RemoveRoot(GameObject* go) {
  if (Scene* s = go->scene_) {
    auto it = std::find(s->roots_.begin(), s->roots_.end(), go);
    if (it != s->roots_.end()) s->roots_.erase(it);
  }
  go->scene_ = nullptr;
}

void World::AddRoot(GameObject* go, Scene* scene) {
  if (go->asset_) return;
  if (!scene) scene = active_scene_;
  go->scene_ = scene;
  scene->roots_.push_back(go);
}

// [SECTION] Lifecycle ------------------------------------------------------------------------

void World::ParentChanged(GameObject* go, bool wasActive) {
  Transform* p = go->transform_->parent_;
  // An object is active when it is no template, its own flag is set and its parent is active; a
  // root counts as having an active parent. Callbacks run only if this differs from wasActive,
  // which the caller supplies.
  bool now = !go->asset_ && go->active_self_ && (p ? p->gameObject()->active_in_hierarchy_ : true);
  if (now && !wasActive)
    Activate(go);
  else if (!now && wasActive)
    Deactivate(go);
}

void World::SetActiveSelf(GameObject* go, bool active) {
  if (go->active_self_ == active) return;
  go->active_self_ = active;
  if (go->asset_) return;
  Transform* p = go->transform_->parent_;
  bool parentActive = p ? p->gameObject()->active_in_hierarchy_ : true;
  // Under an inactive parent just the flag is stored; Activate reads it when the parent becomes
  // active.
  if (!parentActive) return;
  if (active)
    Activate(go);
  else
    Deactivate(go);
}

void World::Activate(GameObject* go) {
  if (go->active_in_hierarchy_) return;
  // Set before any callback: a component added during Awake then sees an active object and is
  // enabled by AttachComponent, and a nested Activate returns at once.
  go->active_in_hierarchy_ = true;
  Ref<GameObject> self(go);
  // Index loop: components added during Awake run their own lifecycle and are skipped here.
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    if (!go->active_in_hierarchy_ || !self) return;
    Component* c = go->components_[i];
    if (!c->destroying_) EnableComponent(c);
  }
  if (!self || !go->active_in_hierarchy_) return;
  // Handles instead of pointers, because a child's callback may destroy or move its siblings. A
  // child that has meanwhile gone to another parent is skipped below.
  std::vector<Ref<Transform>> children(go->transform_->children_.begin(),
                                       go->transform_->children_.end());
  for (auto& child : children) {
    if (!self || !go->active_in_hierarchy_) return;
    if (Transform* t = child.Get()) {
      GameObject* cg = t->gameObject();
      if (cg->active_self_ && t->parent_ == go->transform_) Activate(cg);
    }
  }
}

void World::Deactivate(GameObject* go) {
  if (!go->active_in_hierarchy_) return;
  // Cleared first, so that a component re-enabled from OnDisable is not started up again on an
  // object that is going inactive.
  go->active_in_hierarchy_ = false;
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i];
    DisableComponent(c);
    c->StopOwnedRoutines();
  }
  std::vector<Ref<Transform>> children(go->transform_->children_.begin(),
                                       go->transform_->children_.end());
  for (auto& child : children)
    if (Transform* t = child.Get()) Deactivate(t->gameObject());
}

void World::EnableComponent(Component* c) {
  if (!c->awoken_) {
    // Set before the call so that a nested activation cannot run Awake twice. It also means a
    // component that enables itself inside Awake gets its OnEnable there, nested in the Awake
    // call.
    c->awoken_ = true;
    Ref<Component> self(c);
    c->Awake();
    if (!self || !c->game_object_->active_in_hierarchy_) return;
  }
  // enabled_called_ records an OnEnable that has not yet been matched by OnDisable, which keeps
  // the two strictly paired. A disabled component has had its Awake by this point but gets no
  // further.
  if (c->enabled_ && !c->enabled_called_) {
    c->enabled_called_ = true;
    c->OnEnable();
    if (!c->enabled_called_) return;  // disabled itself inside OnEnable
    if (!c->started_) {
      // A component switched off and on again before its Start is still in the queue; the flag
      // prevents a second entry.
      if (!c->pending_start_) {
        c->pending_start_ = true;
        pending_starts_.emplace_back(c);
      }
    } else {
      RegisterUpdates(c);
    }
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enabled_called_) return;
  // Cleared before OnDisable so a nested disable returns early. A queued start is left in place,
  // and RunStarts drops it when it finds this flag unset.
  c->enabled_called_ = false;
  UnregisterUpdates(c);
  c->OnDisable();
}

void World::SetComponentEnabled(Component* c, bool enabled) {
  c->enabled_ = enabled;
  // While the object is inactive or Awake is still to come, storing the flag is enough;
  // EnableComponent reads it later.
  if (!c->game_object_ || !c->game_object_->active_in_hierarchy_ || !c->awoken_) return;
  if (enabled)
    EnableComponent(c);
  else
    DisableComponent(c);
}

void World::RegisterUpdates(Component* c) {
  Slot& s = SlotOf(c);
  // The index test makes registering twice harmless. With three entries listed, the new component
  // gets index 3, the position push_back is about to fill.
  if (c->update_overridden_ && s.update_index < 0) {
    s.update_index = static_cast<int>(updates_.size());
    updates_.push_back(c);
  }
  if (c->late_update_overridden_ && s.late_update_index < 0) {
    s.late_update_index = static_cast<int>(late_updates_.size());
    late_updates_.push_back(c);
  }
}

namespace {
// Leaves a hole where the component was listed; the pass closes holes afterwards.
void Unlist(std::vector<Component*>& list, int& index, std::size_t& holes) {
  if (index < 0) return;
  // Erasing here would shift the later entries, making their stored indices wrong and a running
  // pass skip a component.
  list[static_cast<std::size_t>(index)] = nullptr;
  index = -1;
  ++holes;
}
}  // namespace

void World::UnregisterUpdate(Component* c) {
  Unlist(updates_, SlotOf(c).update_index, update_holes_);
}

void World::UnregisterLateUpdate(Component* c) {
  Unlist(late_updates_, SlotOf(c).late_update_index, late_update_holes_);
}

void World::UnregisterUpdates(Component* c) {
  UnregisterUpdate(c);
  UnregisterLateUpdate(c);
}

void World::RunStarts() {
  if (pending_starts_.empty()) return;
  std::vector<RefBase> batch;
  // Components enabled by a Start go into the emptied queue and wait for the next call.
  batch.swap(pending_starts_);
  for (const RefBase& ref : batch) {
    auto* c = static_cast<Component*>(ref.GetObject());
    if (!c) continue;
    c->pending_start_ = false;
    // A component disabled since it was queued is dropped with pending_start_ already cleared, so
    // enabling it again queues it anew.
    if (c->started_ || !c->enabled_called_) continue;
    c->started_ = true;
    c->Start();
    // Start may have disabled or destroyed the component. If it was disabled and re-enabled inside
    // Start, EnableComponent has listed it already and the index test in RegisterUpdates avoids a
    // duplicate.
    if (c->enabled_called_ && ref.GetObject()) RegisterUpdates(c);
  }
}

namespace {
// One pass over an update list: index, not pointer, since a callback may register another
// component and grow the list; entries removed during the pass leave holes, closed afterwards.
template <class Call, class Renumber>
void RunList(std::vector<Component*>& list, std::size_t& holes, Call call, Renumber renumber) {
  // Fixed before the first call, so entries appended during the pass get their first call in the
  // next one.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = list[i]) call(c);
  if (holes == 0) return;
  // Closes the holes in one sweep and keeps the order: A, hole, B, hole, C becomes A, B, C with
  // indices 0, 1, 2. `out` never runs ahead of the entry being read, so nothing unread is
  // overwritten.
  std::size_t out = 0;
  for (Component* c : list)
    if (c) {
      // The slot must learn the new position, or a later Unlist would clear some other component's
      // entry.
      renumber(c, static_cast<int>(out));
      list[out++] = c;
    }
  list.resize(out);
  holes = 0;
}
}  // namespace

void World::RunUpdates() {
  in_updates_ = true;
  RunList(
      updates_, update_holes_, [](Component* c) { c->Update(); },
      [this](Component* c, int at) { SlotOf(c).update_index = at; });
  in_updates_ = false;
}

void World::RunLateUpdates() {
  in_late_updates_ = true;
  RunList(
      late_updates_, late_update_holes_, [](Component* c) { c->LateUpdate(); },
      [this](Component* c, int at) { SlotOf(c).late_update_index = at; });
  in_late_updates_ = false;
}

void World::BroadcastApplicationPause(bool paused) {
  ForEachComponent<Component>(false, [&](Component* c) {
    if (c->enabled_called_) c->OnApplicationPause(paused);
    return true;
  });
}
void World::BroadcastApplicationFocus(bool focused) {
  ForEachComponent<Component>(false, [&](Component* c) {
    if (c->enabled_called_) c->OnApplicationFocus(focused);
    return true;
  });
}
// Unlike pause and focus, quit also reaches disabled components, as long as their object is
// active.
void World::BroadcastApplicationQuit() {
  ForEachComponent<Component>(false, [&](Component* c) {
    c->OnApplicationQuit();
    return true;
  });
}

// [SECTION] Destruction ----------------------------------------------------------------------

namespace {
// A transform goes only with its object: destroying it alone is refused, with an error.
bool RefusedTransformDestroy(Object* object) {
  if (!dynamic_cast<Transform*>(object)) return false;
  Debug::LogError(
      "Destroying the transform would leave its object without one; destroy the GameObject "
      "instead",
      object);
  return true;
}
}  // namespace

// Marks the whole tree, so a later Destroy on one of its parts returns early instead of queuing it
// again, and Activate passes over its components.
void World::MarkDestroying(Object* object) {
  object->destroying_ = true;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    for (Component* c : go->components_) c->destroying_ = true;
    for (Transform* child : go->transform_->children_) MarkDestroying(child->gameObject());
  }
}

void World::Destroy(Object* object, float delay) {
  if (!object || object->world() != this) return;
  // A delayed request stores just a handle and a due time, such as 10 + 2.5 = 12.5, and leaves the
  // object unmarked, so it can still be destroyed earlier. A zero or negative delay queues at
  // once.
  if (delay > 0.0f) {
    delayed_destroys_.push_back({RefBase(object), scaled_time_ + delay});
    return;
  }
  if (object->destroying_) return;
  if (RefusedTransformDestroy(object)) return;
  MarkDestroying(object);
  destroy_queue_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
  if (!object || object->world() != this) return;
  if (RefusedTransformDestroy(object)) return;
  // Unlike Destroy, this does not stop at an object already marked; the handle left in the queue
  // then resolves to null and the flush passes over it.
  MarkDestroying(object);
  DestroyNow(object);
}

void World::AdvanceTime(double scaledTime) {
  scaled_time_ = scaledTime;
  if (delayed_destroys_.empty()) return;
  // Entries still waiting move to the front, and a time equal to now counts as due. With times 5,
  // 3 and 8 at time 5, 8 stays and 5 and 3 are destroyed in the order they were requested, not by
  // time.
  auto due = std::stable_partition(delayed_destroys_.begin(), delayed_destroys_.end(),
                                   [&](const DelayedDestroy& d) { return d.time > scaled_time_; });
  std::vector<DelayedDestroy> ready(due, delayed_destroys_.end());
  delayed_destroys_.erase(due, delayed_destroys_.end());
  for (auto& d : ready)
    if (Object* o = d.target.GetObject()) Destroy(o, 0.0f);
}

void World::FlushDestroyed() {
  // Destruction callbacks may destroy more; bounded so a cycle cannot hang the frame.
  for (int round = 0; round < 16 && !destroy_queue_.empty(); ++round) {
    std::vector<RefBase> batch;
    batch.swap(destroy_queue_);
    for (const RefBase& ref : batch)
      if (Object* o = ref.GetObject()) DestroyNow(o);
  }
}

void World::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObjectNow(go);
    return;
  }
  auto* c = static_cast<Component*>(object);
  GameObject* go = c->game_object_;
  // OnDisable and OnDestroy may themselves destroy this component, so the handle is tested before
  // it is touched again.
  Ref<Component> self(c);
  if (go && go->active_in_hierarchy_) DisableComponent(c);
  c->StopOwnedRoutines();
  if (!self) return;
  if (c->awoken_) c->OnDestroy();
  if (!self) return;
  UnregisterUpdates(c);
  if (go) {
    auto& list = go->components_;
    // The pointer leaves the object's list before Free, and erase keeps the order of the rest,
    // with the transform still first.
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
  }
  Free(c);
}

void World::CallOnDestroy(GameObject* go) {
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i];
    if (c->awoken_) {
      // Cleared before the call, so a nested destruction of the same tree does not repeat
      // OnDestroy.
      c->awoken_ = false;  // once
      c->OnDestroy();
    }
  }
  for (std::size_t i = 0; i < go->transform_->children_.size(); ++i)
    CallOnDestroy(go->transform_->children_[i]->gameObject());
}

void World::FreeTree(GameObject* go) {
  // Children are freed first, while go's transform, which goes with the components below, still
  // exists.
  auto children = go->transform_->children_;
  for (Transform* child : children) FreeTree(child->gameObject());
  for (Component* c : go->components_) {
    UnregisterUpdates(c);
    Free(c);
  }
  go->components_.clear();
  Free(go);
}

// Works in phases over the whole tree: OnDisable, then OnDestroy with parents before children,
// then unlinking, then freeing. A callback can therefore still reach the other objects of the
// tree. Each phase that runs callbacks is followed by a handle check, since a callback may already
// have freed the object.
void World::DestroyGameObjectNow(GameObject* go) {
  Ref<GameObject> self(go);
  MarkDestroying(go);
  if (go->active_in_hierarchy_)
    Deactivate(go);
  else {
    // Inactive objects still stop their routines.
    for (Component* c : go->components_) c->StopOwnedRoutines();
  }
  if (!self) return;
  CallOnDestroy(go);
  if (!self) return;
  // Only the top object needs unlinking from its parent or scene; its descendants are freed along
  // with it.
  Transform* t = go->transform_;
  if (t->parent_)
    t->parent_->DetachChild(t);
  else
    RemoveRoot(go);
  FreeTree(go);
}

}  // namespace engine
