#pragma once
// A typed item of one catalogue class. T names its class with
// `static constexpr std::string_view ItemDefinition = "Monster";`. The managers make their
// tables from the catalogue with Create and bring the player's ownership into them with Update.
//
// Items compare by identity: the catalogue item id (the instance id for an item without one).
//
// Whether T's items came from the catalogue is kept per world (each engine of the process has its
// own backend data); outside any world nothing is recorded and items match by instance id.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/core/world_local.h"
#include "engine/json/json_reader.h"
#include "game/foundation/extensions/date_time.h"
#include "game/foundation/extensions/number_extensions.h"
#include "game/services/json_record.h"
#include "platform/backend/protocol/backend_models.h"

namespace game {

template <class T>
class BaseItemData : public std::enable_shared_from_this<T> {
 public:
  using CatalogItem = backend::protocol::CatalogItem;
  using ItemInstance = backend::protocol::ItemInstance;

  virtual ~BaseItemData() = default;

  const std::string& ItemId() const { return itemId_; }
  const std::string& InstanceId() const { return instanceId_; }
  const std::string& DisplayName() const { return displayName_; }
  int Count() const { return count_; }
  bool IsAvailable() const { return count_ > 0; }
  const std::optional<DateTime>& CreationDate() const { return creationDate_; }

  // The catalogue class of T; empty (with an error logged once) when T names none.
  static const std::string& ItemClass() {
    static const std::string itemClass = [] {
      if constexpr (requires { T::ItemDefinition; }) {
        return std::string(T::ItemDefinition);
      } else {
        engine::Debug::LogError(std::string("ItemDefinition Attribute not set in ") +
                                engine::UnqualifiedTypeName(typeid(T)));
        return std::string();
      }
    }();
    return itemClass;
  }
  static bool LoadedFromCatalog() {
    engine::World* world = engine::World::Current();
    const Loaded* loaded = world ? engine::FindWorldLocal<Loaded>(*world) : nullptr;
    return loaded && loaded->fromCatalog;
  }

  static bool CheckClass(std::string_view className) {
    return !ItemClass().empty() && ItemClass() == className;
  }
  static bool CheckClass(const CatalogItem& item) { return CheckClass(item.itemClass); }
  static bool CheckClass(const ItemInstance& item) { return CheckClass(item.itemClass); }

  // A fresh item for every catalogue item of T's class, in catalogue order. An item whose
  // custom data cannot be read is left out with an error naming it.
  static std::vector<std::shared_ptr<T>> Create(const std::vector<CatalogItem>& items) {
    if (engine::World* world = engine::World::Current())
      engine::WorldLocal<Loaded>(*world).fromCatalog = true;
    std::vector<std::shared_ptr<T>> made;
    for (const auto& item : items) {
      if (!CheckClass(item)) continue;
      auto created = std::make_shared<T>();
      try {
        created->Init(item);
      } catch (const Json::exception& e) {
        engine::Debug::LogError("[Catalog] Item '" + item.itemId + "' (" + item.itemClass +
                                "): custom data unreadable: " + e.what());
        continue;
      }
      made.push_back(std::move(created));
    }
    return made;
  }
  static std::vector<std::shared_ptr<T>> Create(const std::vector<ItemInstance>& instances) {
    std::vector<std::shared_ptr<T>> made;
    for (const auto& instance : instances) {
      if (!CheckClass(instance)) continue;
      auto created = std::make_shared<T>();
      created->Init(instance);
      made.push_back(std::move(created));
    }
    return made;
  }

  // Marks owned items: each instance updates the first item it matches (by item id when the
  // items came from the catalogue, else by instance id); later instances win.
  template <class Items>
  static void Update(const Items& items, const std::vector<ItemInstance>& instances) {
    const bool byItemId = LoadedFromCatalog();
    for (const auto& instance : instances) {
      for (const auto& item : items) {
        const T& ref = Deref(item);
        const bool match = byItemId ? ref.ItemId() == instance.itemId
                                    : ref.InstanceId() == instance.itemInstanceId;
        if (match) {
          const_cast<T&>(ref).Update(instance);
          break;
        }
      }
    }
  }

  virtual void Init(const CatalogItem& item) {
    itemId_ = item.itemId;
    displayName_ = item.displayName;
  }
  virtual void Init(const ItemInstance& instance) {
    itemId_ = instance.itemId;
    displayName_ = instance.displayName;
    Update(instance);
  }
  virtual void Update(const ItemInstance& instance) {
    instanceId_ = instance.itemInstanceId;
    count_ = instance.remainingUses >= 0 ? instance.remainingUses : 1;
    if (instance.purchaseDate != 0)
      creationDate_ = DoubleExtensions::ToUnixDateTime(static_cast<double>(instance.purchaseDate));
  }

  // The custom data read as M by M's key names; throws nlohmann::json::exception.
  template <class M>
  static M ParseData(const CatalogItem& item) {
    M data;
    from_json(engine::ParseJsonBounded<Json>(item.customData.empty() ? std::string("{}")
                                                                     : item.customData),
              data);
    return data;
  }
  template <class M>
  static M ParseData(const ItemInstance& instance) {
    Json object = Json::object();
    for (const auto& [key, value] : instance.customData) object[key] = value;
    M data;
    from_json(object, data);
    return data;
  }

  const std::string& Identity() const { return itemId_.empty() ? instanceId_ : itemId_; }
  std::size_t GetHashCode() const { return std::hash<std::string>{}(Identity()); }
  bool Equals(const BaseItemData* other) const { return other && Identity() == other->Identity(); }
  friend bool operator==(const BaseItemData& a, const BaseItemData& b) { return a.Equals(&b); }
  std::string ToString() const { return itemId_ + " [" + instanceId_ + "] " + ItemClass(); }

 protected:
  BaseItemData() = default;
  void SetCount(int count) { count_ = count; }

 private:
  // One per T and world.
  struct Loaded {
    bool fromCatalog = false;
  };
  template <class P>
  static const T& Deref(const P& p) {
    if constexpr (requires { *p; })
      return *p;
    else
      return p;
  }

  std::string itemId_;
  std::string instanceId_;
  std::string displayName_;
  int count_ = 0;
  std::optional<DateTime> creationDate_;
};

// Null-safe identity comparison of two items.
template <class T>
bool SameItem(const BaseItemData<T>* a, const BaseItemData<T>* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->Equals(b);
}

}  // namespace game
