#pragma once
// Scene components that own a SceneObjectPool over one template and add what screens need:
// the items in use, typed access to a component of each item, item events and a bulk return.
//
// Creation (Awake): the container defaults to the component's own transform; the pool is made
// and filled (every new item passes ItemDisable while `initialized` is false, so its
// IPooleableItem hears OnInitialized); nothing is in use; `initialized` becomes true;
// OnInitialized is raised.
//
// Returning an item that is not in use (already returned, or from elsewhere) is refused with an
// error and changes nothing.
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/routine/mono_behaviour.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/foundation/pools/pooleable_item.h"
#include "game/foundation/pools/ref_table.h"
#include "game/foundation/pools/scene_object_pool.h"

namespace game {

class PooleableBaseBehaviour : public engine::MonoBehaviour {
 public:
  PooleableBaseBehaviour() = default;
  // A copy (Instantiate) takes the settings only; it makes its own pool when it wakes.
  PooleableBaseBehaviour(const PooleableBaseBehaviour& other)
      : MonoBehaviour(other), initialSize_(other.initialSize_), container_(other.container_) {}
  IPool<engine::GameObject>* Pool() const { return pool_.get(); }
  void SetPool(std::unique_ptr<IPool<engine::GameObject>> pool) { pool_ = std::move(pool); }
  int InitialSize() const { return initialSize_; }
  void SetInitialSize(int size) { initialSize_ = size; }
  engine::Transform* Container() const { return container_.Get(); }
  void SetContainer(engine::Transform* container) { container_ = container; }
  int UsedItemCount() const { return static_cast<int>(used_.size()); }
  bool Initialized() const { return initialized_; }
  // Whether the item is handed out by this component now.
  bool IsInUse(const engine::GameObject* go) const {
    return go && usedIndex_.Contains(engine::Ref<engine::GameObject>(go));
  }

  engine::Event<PooleableBaseBehaviour*, engine::GameObject*> OnItemRetrieved;
  engine::Event<PooleableBaseBehaviour*, engine::GameObject*> OnItemReturned;
  engine::Event<PooleableBaseBehaviour*> OnInitialized;

  // Returns every item in use. During the OnItemReturned handlers this causes, the item no
  // longer counts in UsedItemCount.
  virtual void Clear();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  virtual void InitializePool() = 0;
  virtual void ItemDisable(engine::GameObject* go);
  void ItemActivate(engine::GameObject* go);

  // An item from the pool with its component T; nullptr when none can be made (or the item
  // lacks a T: then it goes straight back).
  template <class T>
  T* DoGet();
  // The pool takes the item back (ItemDisable runs while it still counts as used), then it
  // leaves the used set. False when it was not in use here.
  bool DoReturn(engine::GameObject* go);
  template <class T>
  std::vector<T*> DoGetUsedItems() const;

  std::unique_ptr<IPool<engine::GameObject>> pool_;
  int initialSize_ = 0;
  engine::Ref<engine::Transform> container_;

  // The item's IPooleableItem and IBaseData components, looked up once per item (and again
  // when its components change), since every Get and Return asks for them.
  struct ItemLinks {
    engine::Ref<engine::Component> itemOwner;
    IPooleableItem* item = nullptr;
    engine::Ref<engine::Component> dataOwner;
    IBaseData* data = nullptr;
    std::size_t componentCount = 0;
  };
  const ItemLinks& LinksOf(engine::GameObject* go);

 private:
  void MarkUsed(engine::GameObject* go);
  void UnmarkUsed(engine::GameObject* go);

  std::vector<engine::Ref<engine::GameObject>> used_;
  RefTable<std::size_t> usedIndex_;  // position in used_
  RefTable<ItemLinks> links_;
  bool initialized_ = false;
};

class PooleableBehaviour : public PooleableBaseBehaviour {
 public:
  PooleableBehaviour() = default;
  PooleableBehaviour(const PooleableBehaviour& other)
      : PooleableBaseBehaviour(other), template_(other.template_) {}
  engine::GameObject* Template() const { return template_.Get(); }
  void SetTemplate(engine::GameObject* templateObject) { template_ = templateObject; }

  template <class T>
  T* Get() {
    return DoGet<T>();
  }
  template <class T>
  bool Return(T* item);
  template <class T>
  std::vector<T*> GetUsedItems() const {
    return DoGetUsedItems<T>();
  }

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void InitializePool() override;

 private:
  engine::Ref<engine::GameObject> template_;
};

// Binds a sequence of records to items in one call: each item's IData<U> receives its record
// when handed out by Load, and UnsetData when it comes back (not for the initial fill).
class PooleableDataBehaviour : public PooleableBehaviour {
 public:
  engine::Event<PooleableBehaviour*, engine::GameObject*> OnItemLoaded;

  // Clears, then for each record in order: an item with its T, SetData(record), OnItemLoaded.
  template <class T, class U>
  void Load(const std::vector<std::shared_ptr<U>>& data);

 protected:
  void ItemDisable(engine::GameObject* go) override;
};

// [SECTION] Templates

template <class T>
T* PooleableBaseBehaviour::DoGet() {
  if (!pool_) {
    engine::Debug::LogError("[Pool] " + name() + " is used before its pool was made.", this);
    return nullptr;
  }
  engine::GameObject* go = pool_->Get();
  if (!go) return nullptr;
  T* component = SceneObjectExtensions::GetInterface<T>(go);
  if (!component) {
    engine::Debug::LogError("[Pool] the items of " + name() + " have no such component.", this);
    MarkUsed(go);
    DoReturn(go);
    return nullptr;
  }
  MarkUsed(go);
  return component;
}

template <class T>
std::vector<T*> PooleableBaseBehaviour::DoGetUsedItems() const {
  std::vector<T*> out;
  out.reserve(used_.size());
  for (const auto& ref : used_) {
    if (engine::GameObject* go = ref.Get()) {
      if (T* component = SceneObjectExtensions::GetInterface<T>(go)) out.push_back(component);
    }
  }
  return out;
}

template <class T>
bool PooleableBehaviour::Return(T* item) {
  const auto* component = dynamic_cast<const engine::Component*>(item);
  if (!component) {
    engine::Debug::LogError("[Pool] Return of no item.", this);
    return false;
  }
  return DoReturn(component->gameObject());
}

template <class T, class U>
void PooleableDataBehaviour::Load(const std::vector<std::shared_ptr<U>>& data) {
  static_assert(std::is_base_of_v<IData<U>, T>, "Load binds items that implement IData<U>");
  Clear();
  for (const auto& record : data) {
    T* item = this->template Get<T>();
    if (!item) continue;
    item->SetData(record);
    if (auto* component = dynamic_cast<engine::Component*>(item)) {
      OnItemLoaded.Raise(this, component->gameObject());
    }
  }
}

}  // namespace game
