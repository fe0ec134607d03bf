/*
 * Tracks which pooled objects are in use and passes pool events on to the objects' own components
 * and to listeners. The pool itself knows only its free items, so used_ lists the others and
 * usedIndex_ gives each one's slot there; both must change together. The interfaces found on an
 * object are cached in links_, which saves a component scan at each hand-out and return.
 */
#include "game/foundation/pools/pooleable_behaviour.h"

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"

namespace game {

// [SECTION] PooleableBaseBehaviour

void PooleableBaseBehaviour::Awake() {
  if (!container_) container_ = transform();
  // initialized_ must still be false here: objects put to rest while the pool fills then get
  // OnInitialized instead of OnReturned.
  InitializePool();
  Clear();
  initialized_ = true;
  OnInitialized.Raise(this);
}

void PooleableBaseBehaviour::Fields(engine::FieldVisitor& visitor) {
  MonoBehaviour::Fields(visitor);
  visitor.Field("initialSize", initialSize_);
  visitor.Field("container", container_);
}

void PooleableBaseBehaviour::MarkUsed(engine::GameObject* go) {
  const engine::Ref<engine::GameObject> ref(go);
  if (usedIndex_.Contains(ref)) return;
  usedIndex_.Insert(ref, used_.size());
  used_.push_back(ref);
}

void PooleableBaseBehaviour::UnmarkUsed(engine::GameObject* go) {
  const engine::Ref<engine::GameObject> ref(go);
  const std::size_t* index = usedIndex_.Find(ref);
  if (!index) return;
  const std::size_t at = *index;
  usedIndex_.Erase(ref);
  // Fills the gap with the last entry, so removal needs no shifting but does not keep the order.
  // Removing B from A, B, C, D moves D to slot 1 and leaves A, D, C.
  if (at + 1 != used_.size()) {
    used_[at] = used_.back();
    *usedIndex_.Find(used_[at]) = at;
  }
  used_.pop_back();
}

bool PooleableBaseBehaviour::DoReturn(engine::GameObject* go) {
  if (!go || !IsInUse(go)) {
    engine::Debug::LogError("[Pool] \"" + (go ? go->name() : std::string("none")) +
                                "\" is not in use in " + name() + ": nothing to return.",
                            this);
    return false;
  }
  // The object stays marked as used while the pool's callbacks run, and is unmarked after them.
  pool_->Return(go);
  UnmarkUsed(go);
  return true;
}

void PooleableBaseBehaviour::Clear() {
  while (!used_.empty()) {
    const engine::Ref<engine::GameObject> ref = used_.back();
    engine::GameObject* go = ref.Get();
    if (go) {
      // Unmarked before the callbacks, unlike in DoReturn, so used_ has already shrunk when they
      // run and the loop moves on to the next object.
      UnmarkUsed(go);
      pool_->Return(go);
    } else {
      usedIndex_.Erase(ref);  // destroyed while in use
      used_.pop_back();
    }
  }
}

const PooleableBaseBehaviour::ItemLinks& PooleableBaseBehaviour::LinksOf(engine::GameObject* go) {
  const engine::Ref<engine::GameObject> ref(go);
  const std::size_t count = go->components().size();
  if (const ItemLinks* links = links_.Find(ref)) {
    // A changed component count forces a new scan, say after a fifth component joins four. The
    // owners are checked as well, since a raw interface pointer cannot tell that its component is
    // gone.
    const bool fresh = links->componentCount == count && (!links->item || links->itemOwner) &&
                       (!links->data || links->dataOwner);
    if (fresh) return *links;
  }
  ItemLinks links;
  links.componentCount = count;
  // The first match in component order wins, and one component may serve as both item and data.
  // Finding neither is cached too.
  for (engine::Component* c : go->components()) {
    if (!links.item) {
      if ((links.item = dynamic_cast<IPooleableItem*>(c))) links.itemOwner = c;
    }
    if (!links.data) {
      if ((links.data = dynamic_cast<IBaseData*>(c))) links.dataOwner = c;
    }
  }
  links_.Insert(ref, links);
  return *links_.Find(ref);
}

void PooleableBaseBehaviour::ItemActivate(engine::GameObject* go) {
  if (IPooleableItem* item = LinksOf(go).item) item->OnRetrieved();
  OnItemRetrieved.Raise(this, go);
}

void PooleableBaseBehaviour::ItemDisable(engine::GameObject* go) {
  if (IPooleableItem* item = LinksOf(go).item) {
    if (initialized_) {
      item->OnReturned();
    } else {
      item->OnInitialized();
    }
  }
  OnItemReturned.Raise(this, go);
}

// [SECTION] PooleableBehaviour

void PooleableBehaviour::Fields(engine::FieldVisitor& visitor) {
  PooleableBaseBehaviour::Fields(visitor);
  visitor.Field("template", template_);
}

void PooleableBehaviour::InitializePool() {
  pool_ = std::make_unique<SceneObjectPool>(
      Container(), Template(), true, initialSize_, SceneObjectPool::Callback{},
      [this](engine::GameObject* go) { ItemDisable(go); },
      [this](engine::GameObject* go) { ItemActivate(go); }, SceneObjectPool::Callback{}, false);
}

// [SECTION] PooleableDataBehaviour

void PooleableDataBehaviour::ItemDisable(engine::GameObject* go) {
  if (Initialized()) {
    // Data is unset before the base call, so OnReturned and the listeners see the object without
    // it.
    if (IBaseData* data = LinksOf(go).data) data->UnsetData();
  }
  PooleableBehaviour::ItemDisable(go);
}

}  // namespace game
