/*
 * Connects data managers to the backend connection's two deliveries, orders their classes for
 * loading and merges a map of JSON texts into one object.
 */
#include "game/services/game_data_manager.h"

#include <algorithm>

#include "engine/json/json_reader.h"

#include "game/services/playfab_manager.h"

namespace game {

namespace data_manager_detail {
void Subscribe(std::function<void(const CatalogItems&)> catalog,
               std::function<void(const PlayerCombinedInfo&)> player) {
  PlayFabManager* manager = PlayFabManager::GetInstance();
  if (!manager) {
    engine::Debug::LogError(
        "[GameDataManager] There is no backend connection to subscribe to; this manager will "
        "receive no data");
    return;
  }
  // Each call adds the handlers once more, so a manager initialised twice would get each delivery
  // twice.
  manager->OnCatalogDataLoaded.Add(std::move(catalog));
  manager->OnPlayerDataLoaded.Add(std::move(player));
}
}  // namespace data_manager_detail

std::vector<DataManagerEntry> OrderByLoadPriority(std::vector<DataManagerEntry> entries) {
  // Priorities 0, 5, 0 come out as 5, 0, 0, with the two zeros in their listed order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.priority > b.priority; });
  return entries;
}

std::optional<Json> JsonObjectDictConverter::Write(const Entries& entries, std::string* error) {
  Json object = Json::object();
  for (const auto& [key, text] : entries) {
    std::string reason;
    // Each text is parsed by itself, so the error can name its key. The texts 1 for a and [2] for
    // b give {"a":1,"b":[2]}.
    auto value = engine::ReadJson<Json>(text, &reason);
    if (!value) {
      if (error) *error = "\"" + key + "\" is not one complete JSON value: " + reason;
      return std::nullopt;
    }
    object[key] = std::move(*value);
  }
  return object;
}

}  // namespace game
