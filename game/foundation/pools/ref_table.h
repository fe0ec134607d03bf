#pragma once
// A map from object handles to small values, indexed by the handle's store slot: lookups,
// inserts and erases are O(1) and allocate only when a new, higher slot is seen. Pools use it
// to know their items without allocating on every Get and Return.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/ref.h"

namespace game {

template <class V>
class RefTable {
 public:
  V* Find(const engine::RefBase& ref) {
    Entry* e = EntryOf(ref);
    return e ? &e->value : nullptr;
  }
  const V* Find(const engine::RefBase& ref) const { return const_cast<RefTable*>(this)->Find(ref); }
  bool Contains(const engine::RefBase& ref) const { return Find(ref) != nullptr; }

  // Adds or replaces. Handles of another world than the first one seen are refused.
  bool Insert(const engine::RefBase& ref, V value) {
    if (ref.IsNull()) return false;
    if (world_ == 0) world_ = ref.worldId();
    if (ref.worldId() != world_) return false;
    if (ref.slot() >= entries_.size()) entries_.resize(ref.slot() + 1);
    Entry& e = entries_[ref.slot()];
    if (e.generation == 0) ++size_;
    e.generation = ref.generation();
    e.value = std::move(value);
    return true;
  }
  bool Erase(const engine::RefBase& ref) {
    Entry* e = EntryOf(ref);
    if (!e) return false;
    e->generation = 0;
    e->value = V{};
    --size_;
    return true;
  }
  std::size_t size() const { return size_; }

 private:
  struct Entry {
    std::uint32_t generation = 0;  // 0: empty
    V value{};
  };
  Entry* EntryOf(const engine::RefBase& ref) {
    if (ref.IsNull() || ref.worldId() != world_ || ref.slot() >= entries_.size()) return nullptr;
    Entry& e = entries_[ref.slot()];
    return e.generation != 0 && e.generation == ref.generation() ? &e : nullptr;
  }

  std::vector<Entry> entries_;
  std::uint32_t world_ = 0;
  std::size_t size_ = 0;
};

}  // namespace game
