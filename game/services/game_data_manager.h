#pragma once
// Backend data managers: plain objects, one per class for a running game, each holding one slice
// of the backend's data. One is made on first use (GetInstance), initialised by the backend
// connection's data-manager stage, and from then on receives every catalogue and player-data
// delivery through its two virtual handlers, in the order the managers were initialised.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/engine.h"
#include "game/foundation/loader_manager.h"
#include "game/services/json_record.h"
#include "platform/backend/protocol/backend_models.h"

namespace game {

using CatalogItems = std::vector<backend::protocol::CatalogItem>;
using PlayerCombinedInfo = backend::protocol::CombinedInfoPayload;

// The type the backend connection lists its data managers by.
class GameDataManagerBase {
 public:
  virtual ~GameDataManagerBase() = default;
  virtual void Init() = 0;
};

namespace data_manager_detail {
// Subscribes the two handlers to the backend connection's deliveries.
void Subscribe(std::function<void(const CatalogItems&)> catalog,
               std::function<void(const PlayerCombinedInfo&)> player);

template <class T>
struct Holder : engine::EngineService {
  std::unique_ptr<T> instance;
};
}  // namespace data_manager_detail

template <class T>
class GameDataManager : public GameDataManagerBase {
 public:
  // The one T of the running game, made on first use; making it does not subscribe it.
  static T& GetInstance() {
    auto& holder = engine::Engine::Require().Service<data_manager_detail::Holder<T>>();
    if (!holder.instance) holder.instance = std::make_unique<T>();
    return *holder.instance;
  }

  // Subscribes this manager's handlers to the backend connection's two events.
  void Init() override {
    data_manager_detail::Subscribe(
        [this](const CatalogItems& items) { CatalogDataLoaded(items); },
        [this](const PlayerCombinedInfo& info) { PlayerDataLoaded(info); });
  }

 protected:
  virtual void CatalogDataLoaded(const CatalogItems& /*items*/) {}
  virtual void PlayerDataLoaded(const PlayerCombinedInfo& /*info*/) {}
};

// One entry of the backend connection's list of data manager classes.
struct DataManagerEntry {
  int priority = 0;
  std::function<GameDataManagerBase&()> instance;
};

template <class T>
DataManagerEntry DataManagerOf() {
  return {PriorityOf<T>(), []() -> GameDataManagerBase& { return T::GetInstance(); }};
}

// Every data manager class in declaration order; the backend connection orders them by
// descending load priority (stable).
std::vector<DataManagerEntry> DataManagerClasses();
std::vector<DataManagerEntry> OrderByLoadPriority(std::vector<DataManagerEntry> entries);

// Turns a backend map of key -> JSON text into one record: the entries are written as one JSON
// object (each text read as its member's value) and that object is read by the record's key
// names. A text that is not one complete JSON value, or a value that does not fit its member,
// makes the whole record unreadable: nothing is returned and the reason is logged.
class JsonObjectDictConverter {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  // The entries as one object in their order (a repeated key keeps its first place and its last
  // value), or nothing when a text is not one complete JSON value (the reason in `error`).
  static std::optional<Json> Write(const Entries& entries, std::string* error = nullptr);

  template <class T>
  static std::optional<T> Deserialize(const Entries& entries, std::string* error = nullptr) {
    std::string reason;
    auto json = Write(entries, &reason);
    if (json) {
      try {
        T record;
        from_json(*json, record);
        return record;
      } catch (const Json::exception& e) {
        reason = e.what();
      }
    }
    if (error) *error = reason;
    return std::nullopt;
  }
  template <class Map>
  static Entries EntriesOf(const Map& map) {
    return Entries(map.begin(), map.end());
  }
};

}  // namespace game
