#pragma once
// State kept per world. Lookups that act on "the" instance of a type or on a registry (the
// scene singletons, the units by id, a cached manager) keep their state here rather than in a
// process-wide static, so that two worlds in one process (the two devices of a test) each have
// their own, and a world's state goes with it: it is destroyed after the world's objects, so
// their destruction hooks may still use it.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class World;

namespace world_local_detail {
struct Base {
  virtual ~Base() = default;
};
template <class S>
struct Holder final : Base {
  S value{};
};
using Table = std::vector<std::unique_ptr<Base>>;
std::size_t NextSlot();
// One process-wide slot number per state type.
template <class S>
std::size_t Slot() {
  static const std::size_t slot = NextSlot();
  return slot;
}
// The world's table; made when `make` is set, else nullptr when the world has none yet.
Table* TableOf(const World& world, bool make);
// Destroys the world's state (the world's destructor calls it, after freeing its objects).
void Drop(const World& world);
}  // namespace world_local_detail

// The world's S, made on first use (value-initialised).
template <class S>
S& WorldLocal(const World& world) {
  using namespace world_local_detail;
  Table& table = *TableOf(world, true);
  const std::size_t slot = Slot<S>();
  if (slot >= table.size()) table.resize(slot + 1);
  if (!table[slot]) table[slot] = std::make_unique<Holder<S>>();
  return static_cast<Holder<S>&>(*table[slot]).value;
}

// The world's S if it has been made, else nullptr (never makes it).
template <class S>
S* FindWorldLocal(const World& world) {
  using namespace world_local_detail;
  Table* table = TableOf(world, false);
  const std::size_t slot = Slot<S>();
  if (!table || slot >= table->size() || !(*table)[slot]) return nullptr;
  return &static_cast<Holder<S>&>(*(*table)[slot]).value;
}

}  // namespace engine
