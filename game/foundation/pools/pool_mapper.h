#pragma once
// Chooses, for the runtime type of a subject, which of several pool components serves it:
// types are bound to the pool whose template carries a given component.
//
// Resolve: the pool bound to the subject's exact type; else the pool of the first bound type
// (in the order types were first bound) the subject is an instance of; else the default pool;
// else a warning and no pool.
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "game/foundation/pools/pooleable_behaviour.h"

namespace game {

// A readable name of a type ("game::UnitBar").
inline std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

template <class Subject = engine::Object>
class PoolMapper {
  static_assert(std::is_polymorphic_v<Subject>, "subjects are told apart by their runtime type");

 public:
  explicit PoolMapper(std::vector<PooleableBehaviour*> pools) : pools_(std::move(pools)) {}

  template <class PoolTemplateType>
  PooleableBehaviour* GetPool() const {
    for (PooleableBehaviour* pool : pools_) {
      engine::GameObject* original = pool ? pool->Template() : nullptr;
      if (original && SceneObjectExtensions::GetInterface<PoolTemplateType>(original)) return pool;
    }
    engine::Debug::LogWarning("Can't find any pool with the \"" +
                              TypeName(typeid(PoolTemplateType)) + "\" component in its prefab!");
    return nullptr;
  }

  // Maps Type to the pool chosen by PoolTemplateType, replacing an earlier mapping of Type;
  // without such a pool nothing changes.
  template <class Type, class PoolTemplateType>
  void Bind() {
    static_assert(std::is_base_of_v<Subject, Type>, "bound types are subjects");
    PooleableBehaviour* pool = GetPool<PoolTemplateType>();
    if (!pool) return;
    const std::type_index key(typeid(Type));
    for (auto& binding : bindings_) {
      if (binding.type == key) {
        binding.pool = pool;
        return;
      }
    }
    bindings_.push_back(
        {key, [](const Subject* s) { return dynamic_cast<const Type*>(s) != nullptr; }, pool});
  }

  template <class PoolTemplateType>
  void BindDefault() {
    if (PooleableBehaviour* pool = GetPool<PoolTemplateType>()) defaultPool_ = pool;
  }

  PooleableBehaviour* Resolve(const Subject* subject) const {
    if (!subject) return nullptr;
    const std::type_index type(typeid(*subject));
    for (const auto& binding : bindings_) {
      if (binding.type == type) return binding.pool;
    }
    for (const auto& binding : bindings_) {
      if (binding.isInstance(subject)) return binding.pool;
    }
    if (defaultPool_) return defaultPool_;
    engine::Debug::LogWarning("Can't resolve a pool for \"" + TypeName(typeid(*subject)) + "\".");
    return nullptr;
  }

  PooleableBehaviour* defaultPool() const { return defaultPool_; }
  const std::vector<PooleableBehaviour*>& pools() const { return pools_; }

 private:
  struct Binding {
    std::type_index type;
    std::function<bool(const Subject*)> isInstance;
    PooleableBehaviour* pool;
  };
  std::vector<PooleableBehaviour*> pools_;
  PooleableBehaviour* defaultPool_ = nullptr;
  std::vector<Binding> bindings_;
};

}  // namespace game
