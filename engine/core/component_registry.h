#pragma once
// Component classes by name: how templates and scenes create components from text, and how
// Instantiate copies them. A class is registered on its first AddComponent, or explicitly (for
// loading by name) with Register<T>(). The name is T::kTypeName when the class declares one,
// otherwise the unqualified class name.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Component;

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::unique_ptr<Component> (*create)() = nullptr;
  // Copy of the serialised state (null for classes that cannot be copied).
  std::unique_ptr<Component> (*copy)(const Component&) = nullptr;
};

std::string UnqualifiedTypeName(const std::type_info& type);

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T>
  const ComponentType& Register(std::string_view name = {}) {
    ComponentType t;
    if (!name.empty())
      t.name = std::string(name);
    else if constexpr (requires { T::kTypeName; })
      t.name = std::string(T::kTypeName);
    else
      t.name = UnqualifiedTypeName(typeid(T));
    t.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) t.create = [] { return Make<T>(); };
    if constexpr (std::is_copy_constructible_v<T>)
      t.copy = [](const Component& c) { return Copy<T>(c); };
    return Add(std::move(t));
  }
  template <class T>
  const ComponentType& Ensure() {
    if (auto* t = Find(typeid(T))) return *t;
    return Register<T>();
  }

  const ComponentType* Find(std::type_index type) const;
  const ComponentType* FindByName(std::string_view name) const;

 private:
  template <class T>
  static std::unique_ptr<Component> Make() {
    return std::unique_ptr<Component>(static_cast<Component*>(std::make_unique<T>().release()));
  }
  template <class T>
  static std::unique_ptr<Component> Copy(const Component& c) {
    return std::unique_ptr<Component>(
        static_cast<Component*>(std::make_unique<T>(static_cast<const T&>(c)).release()));
  }
  const ComponentType& Add(ComponentType type);

  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> by_type_;
  std::unordered_map<std::string, ComponentType*> by_name_;
};

}  // namespace engine
