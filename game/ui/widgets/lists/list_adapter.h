#pragma once
// List adapters stand between a list of data items and the item views under a
// container (the content of a recycling scroll list): they count data and
// views, hand out the n-th view, bind a data item to a view, keep the data
// sorted and, filtered, show only the items that pass.
//
// Views are the active children of the container in sibling order (views back
// in a pool stay there, inactive, and do not count); a view takes its data
// through the first component of its object that implements IData<T>.
//
// Event order of every change: the data list changes, is sorted when a
// comparison is set, OnItemAdded or OnItemRemoved is raised where the change
// adds or removes, and OnDataChanged last (lists listen to that one only).
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/foundation/pools/pooleable_item.h"

namespace game {

// A data item of a recycling list: the size its view will take, in canvas
// units.
class ISizeableItem {
 public:
  virtual ~ISizeableItem() = default;
  virtual glm::vec2 Size() const = 0;
};

class BaseAdapter {
 public:
  using DataItemStateHandler = std::function<void(BaseAdapter* adapter)>;
  using DataStateHandler = std::function<void(BaseAdapter* adapter)>;

  virtual ~BaseAdapter() = default;

  virtual int DataCount() const = 0;
  virtual int ChildCount() const = 0;
  virtual engine::GameObject* GetView(int index) const = 0;
  virtual void SetView(int index, engine::GameObject* view) = 0;
  // Rebinds the view at that position to the data item of the same index.
  void SetView(int index) { SetView(index, GetView(index)); }
  // The size of the data item at that index (zero for items that are not
  // ISizeableItem).
  virtual glm::vec2 ItemSize(int index) const = 0;

  virtual void CallItemAdded() { OnItemAdded.Raise(this); }
  virtual void CallItemRemoved() { OnItemRemoved.Raise(this); }
  virtual void CallDataChanged() { OnDataChanged.Raise(this); }

  engine::Event<BaseAdapter*> OnItemAdded;
  engine::Event<BaseAdapter*> OnItemRemoved;
  engine::Event<BaseAdapter*> OnDataChanged;
};

template <class T>
class ListAdapter : public BaseAdapter {
 public:
  using Item = std::shared_ptr<T>;
  using List = std::vector<Item>;
  // True when a goes before b; items that compare equal keep their order.
  using Comparison = std::function<bool(const Item& a, const Item& b)>;
  using Predicate = std::function<bool(const Item& item)>;

  // `data` is the caller's own list, shown as it is (not copied).
  ListAdapter(engine::Transform* container, std::shared_ptr<List> data)
      : container_(container), data_(data ? std::move(data) : std::make_shared<List>()) {}

  const std::shared_ptr<List>& data() const { return data_; }
  engine::Transform* container() const { return container_.Get(); }

  int DataCount() const override { return static_cast<int>(data_->size()); }
  int ChildCount() const override {
    int n = 0;
    if (const engine::Transform* c = container_.Get())
      for (const engine::Transform* child : c->children()) n += child->gameObject()->activeSelf();
    return n;
  }
  engine::GameObject* GetView(int index) const override {
    const engine::Transform* c = container_.Get();
    if (!c || index < 0) return nullptr;
    for (const engine::Transform* child : c->children())
      if (child->gameObject()->activeSelf() && index-- == 0) return child->gameObject();
    return nullptr;
  }
  using BaseAdapter::SetView;
  void SetView(int index, engine::GameObject* view) override {
    if (!view) return;
    if (auto* binding = SceneObjectExtensions::GetInterface<IData<T>>(view)) {
      binding->UnsetData();
      binding->SetData(Get(index));
    }
  }
  glm::vec2 ItemSize(int index) const override {
    if constexpr (std::is_base_of_v<ISizeableItem, T>) {
      const Item& item = (*data_)[static_cast<std::size_t>(index)];
      return item ? item->Size() : glm::vec2(0.0f);
    } else {
      return glm::vec2(0.0f);
    }
  }

  // Rebinds the first view (active or not) that holds an item equal to this
  // one.
  virtual void UpdateItem(const Item& item) {
    const engine::Transform* c = container_.Get();
    if (!c) return;
    for (const engine::Transform* child : c->children()) {
      auto* binding = SceneObjectExtensions::GetInterface<IData<T>>(child->gameObject());
      if (binding && binding->CompareData(item)) {
        binding->UnsetData();
        binding->SetData(item);
        return;
      }
    }
  }
  virtual void Clear() {
    data_->clear();
    CallDataChanged();
  }
  // The item at a position (nothing outside the list).
  virtual Item Get(int position) const {
    if (position < 0 || position >= DataCount()) return nullptr;
    return (*data_)[static_cast<std::size_t>(position)];
  }
  virtual Item Get(const Predicate& predicate) const {
    auto it = std::find_if(data_->begin(), data_->end(), predicate);
    return it == data_->end() ? nullptr : *it;
  }
  // The item at that index when it is an M, else nothing.
  template <class M>
  std::shared_ptr<M> GetAs(int index) const {
    if constexpr (std::is_same_v<M, T>)
      return Get(index);
    else if constexpr (std::is_polymorphic_v<T>)
      return std::dynamic_pointer_cast<M>(Get(index));
    else
      return nullptr;
  }
  virtual void Add(const Item& item) { Insert(DataCount(), item); }
  virtual void AddRange(const List& items) {
    data_->insert(data_->end(), items.begin(), items.end());
    Sort();
    CallItemAdded();
    CallDataChanged();
  }
  // Removes the first occurrence; nothing (and no event) when the item is not
  // there.
  virtual void Remove(const Item& item) {
    auto it = std::find(data_->begin(), data_->end(), item);
    if (it != data_->end()) RemoveAt(static_cast<int>(it - data_->begin()));
  }

  void Insert(int index, const Item& item) {
    index = std::clamp(index, 0, DataCount());
    if (sort_comparison_ && index == DataCount()) {
      // Appending to a sorted list: its place after the items that do not go
      // after it, which is where sorting would put it, without sorting again.
      auto at = std::upper_bound(data_->begin(), data_->end(), item, sort_comparison_);
      data_->insert(at, item);
    } else {
      data_->insert(data_->begin() + index, item);
      Sort();
    }
    CallItemAdded();
    CallDataChanged();
  }
  void RemoveAt(int index) {
    if (index < 0 || index >= DataCount()) return;
    data_->erase(data_->begin() + index);
    CallItemRemoved();
    CallDataChanged();
  }
  void SetSortComparison(Comparison comparison) {
    sort_comparison_ = std::move(comparison);
    CallDataChanged();
  }
  void CallDataChanged() override {
    Sort();
    BaseAdapter::CallDataChanged();
  }

 protected:
  // Stable, and skipped when the data is in order already (most changes keep it
  // so).
  void Sort() {
    if (sort_comparison_ && !std::is_sorted(data_->begin(), data_->end(), sort_comparison_))
      std::stable_sort(data_->begin(), data_->end(), sort_comparison_);
  }

  engine::Ref<engine::Transform> container_;
  std::shared_ptr<List> data_;
  Comparison sort_comparison_;
};

// Shows the items of its raw data that pass a filter, in the raw order, then
// sorted.
template <class T>
class FilteredListAdapter : public ListAdapter<T> {
 public:
  using typename ListAdapter<T>::Item;
  using typename ListAdapter<T>::List;
  using typename ListAdapter<T>::Predicate;
  using FilterDelegate = std::function<bool(const Item& item)>;

  FilteredListAdapter(engine::Transform* container, std::shared_ptr<List> data)
      : ListAdapter<T>(container, data), raw_data_(*this->data_) {}

  const List& rawData() const { return raw_data_; }
  // An empty filter accepts everything.
  void SetFilter(FilterDelegate filter) {
    filter_ = std::move(filter);
    UpdateFilter();
  }
  void UpdateFilter() {
    auto shown = std::make_shared<List>();
    shown->reserve(raw_data_.size());
    for (const Item& item : raw_data_)
      if (Passes(item)) shown->push_back(item);
    this->data_ = std::move(shown);
    this->CallDataChanged();
  }
  virtual Item GetRaw(const Predicate& predicate) const {
    auto it = std::find_if(raw_data_.begin(), raw_data_.end(), predicate);
    return it == raw_data_.end() ? nullptr : *it;
  }

  void Clear() override {
    raw_data_.clear();
    ListAdapter<T>::Clear();
  }
  void Add(const Item& item) override {
    raw_data_.push_back(item);
    if (Passes(item)) ListAdapter<T>::Add(item);
  }
  void AddRange(const List& items) override {
    raw_data_.insert(raw_data_.end(), items.begin(), items.end());
    List passing;
    for (const Item& item : items)
      if (Passes(item)) passing.push_back(item);
    if (!passing.empty()) ListAdapter<T>::AddRange(passing);
  }
  void Remove(const Item& item) override {
    auto it = std::find(raw_data_.begin(), raw_data_.end(), item);
    if (it == raw_data_.end()) return;
    raw_data_.erase(it);
    ListAdapter<T>::Remove(item);
  }

 private:
  bool Passes(const Item& item) const { return !filter_ || filter_(item); }

  FilterDelegate filter_;
  List raw_data_;
};

}  // namespace game
