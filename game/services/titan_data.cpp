/*
 * Reads a titan's profile from the catalogue's JSON and keeps its stats at the player's level.
 * Init parses the profile and puts titan and minion on level 1; Update lets the base class take
 * the inventory instance first, then moves only the titan's own profile to the level.
 */
#include "game/services/titan_data.h"

#include "game/services/player_manager.h"

namespace game {

void from_json(const Json& j, TitanData::TitanProfile::PropertiesData& v) {
  ReadKey(j, "code", v.Code);
}
void from_json(const Json& j, TitanData::MinionProfile& v) {
  ReadUnitProfile(j, v);
}

void from_json(const Json& j, TitanData::TitanProfile& v) {
  ReadUnitProfile(j, v);
  ReadKey(j, "properties", v.Properties);
  ReadKey(j, "minion", v.Minion);
}

void TitanData::Init(const CatalogItem& item) {
  BaseItemData::Init(item);
  Profile = ParseData<TitanProfile>(item);
  Profile.Init(1);
  Profile.Minion.Init(1);
  // An unknown kind is no failure: the titan stays in the catalogue with Features::None.
  const auto kind = ParseFeatures(Profile.Properties.Code);
  Feature = kind ? *kind : Features::None;
  if (!kind)
    engine::Debug::LogWarning("[Catalog] Titan '" + item.itemId + "': unknown kind '" +
                              Profile.Properties.Code + "'");
}

void TitanData::Update(const ItemInstance& instance) {
  BaseItemData::Update(instance);
  UpdateLevelData();
}

void TitanData::UpdateLevelData() {
  Profile.UpdateLevel(PlayerManager::GetInstance().GetStatistic(PlayerManager::Statistics::Level));
}

}  // namespace game
