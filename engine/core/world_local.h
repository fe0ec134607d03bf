#pragma once
// State kept per world. Lookups that act on "the" instance of a type or on a registry (the
// scene singletons, the units by id, a cached manager) keep their state in the world rather
// than in a process-wide static, so that two worlds in one process (the two devices of a test)
// each have their own, and a world's state goes with it: the world destroys it after its
// objects, so their destruction hooks may still use it.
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
// A world's states by slot (the World holds one).
using Table = std::vector<std::unique_ptr<Base>>;
std::size_t NextSlot();
// One process-wide slot number per state type.
template <class S>
std::size_t Slot() {
  static const std::size_t slot = NextSlot();
  return slot;
}
// The world's own table.
Table& TableOf(const World& world);
}  // namespace world_local_detail

// The world's S, made on first use (value-initialised).
template <class S>
S& WorldLocal(const World& world) {
  // Names spelled out: a using-directive here would meet the helpers of every source that
  // includes this header.
  world_local_detail::Table& table = world_local_detail::TableOf(world);
  const std::size_t slot = world_local_detail::Slot<S>();
  if (slot >= table.size()) table.resize(slot + 1);
  if (!table[slot]) table[slot] = std::make_unique<world_local_detail::Holder<S>>();
  return static_cast<world_local_detail::Holder<S>&>(*table[slot]).value;
}

// The world's S if it has been made, else nullptr (never makes it).
template <class S>
S* FindWorldLocal(const World& world) {
  world_local_detail::Table& table = world_local_detail::TableOf(world);
  const std::size_t slot = world_local_detail::Slot<S>();
  if (slot >= table.size() || !table[slot]) return nullptr;
  return &static_cast<world_local_detail::Holder<S>&>(*table[slot]).value;
}

}  // namespace engine
