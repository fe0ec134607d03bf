#pragma once
// dynamic_cast from a component to one of its interfaces, memoised per concrete class.
//
// The layout and event code asks every component of many objects "are you an X?" each frame;
// dynamic_cast answers by comparing type names, which dominates those passes. Within one
// concrete class the answer, and the offset of the interface inside the object, never change,
// so they are remembered in a small direct-mapped table per interface (main thread UI only;
// the table is per thread).
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/component.h"

namespace engine {

template <class T>
T* InterfaceCast(Component* c) {
  if (!c) return nullptr;
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  thread_local std::array<Slot, 64> cache{};
  const std::type_info* type = &typeid(*c);
  Slot& slot = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (slot.type != type) {
    T* t = dynamic_cast<T*>(c);
    slot.type = type;
    slot.is = t != nullptr;
    slot.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
  }
  return slot.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
}

template <class T>
const T* InterfaceCast(const Component* c) {
  return InterfaceCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
