#include "game/services/game_data_manager.h"

#include <algorithm>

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
  manager->OnCatalogDataLoaded.Add(std::move(catalog));
  manager->OnPlayerDataLoaded.Add(std::move(player));
}
}  // namespace data_manager_detail

std::vector<DataManagerEntry> OrderByLoadPriority(std::vector<DataManagerEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.priority > b.priority; });
  return entries;
}

std::string JsonObjectDictConverter::Write(const Entries& entries) {
  std::string text = "{";
  bool first = true;
  for (const auto& [key, value] : entries) {
    if (!first) text += ',';
    first = false;
    text += '"';
    text += key;
    text += "\": ";
    text += value;
  }
  text += '}';
  return text;
}

}  // namespace game
