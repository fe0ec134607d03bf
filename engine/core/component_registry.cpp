/*
 * Keeps one record per component class, owned by the type map, with a second map of non-owning
 * pointers for lookup by name. One mutex guards both maps, and records are held by pointer and
 * never erased, so the pointers handed out stay valid when the maps grow.
 */
#include "engine/core/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string UnqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Strip namespaces but keep template arguments intact.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Only a :: outside angle brackets moves the start, so a::Pool<b::Item> yields Pool<b::Item>.
    if (name[i] == '<')
      ++depth;
    else if (name[i] == '>')
      --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
      start = i + 2;
  }
  return name.substr(start);
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType& ComponentRegistry::Add(ComponentType type) {
  std::lock_guard lock(mutex_);
  // A type registered again keeps its first record, create and copy included; only the name can
  // change.
  auto& slot = by_type_[type.type];
  if (!slot)
    slot = std::make_unique<ComponentType>(std::move(type));
  else if (!type.name.empty() && type.name != slot->name)
    slot->name = type.name;
  by_name_[slot->name] = slot.get();
  return *slot;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByName(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

}  // namespace engine
