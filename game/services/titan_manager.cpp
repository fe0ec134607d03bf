/*
 * Keeps two separate sets of titans built from the same catalogue, so that changes to the player's
 * titans leave the opponent's alone. Catalogue data fills both, and player data then marks what
 * the player owns, so the catalogue has to come first. The tables own the titans; the pointers
 * handed out, CurrentTitan included, do not.
 */
#include "game/services/titan_manager.h"

#include <algorithm>

#include "game/foundation/game_debug.h"
#include "game/services/cloud_script_records.h"
#include "game/services/currency_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/title_manager.h"

namespace game {

void TitanManager::Fill(Table& table, const CatalogItems& items) {
  for (auto& titan : TitanData::Create(items)) {
    // A titan whose code is already in the table takes over that slot, so each code occurs once
    // and the order of the others is kept.
    auto same = std::find_if(table.begin(), table.end(), [&](const auto& t) {
      return t->Profile.Properties.Code == titan->Profile.Properties.Code;
    });
    if (same != table.end())
      *same = std::move(titan);
    else
      table.push_back(std::move(titan));
  }
}

TitanData* TitanManager::Find(const Table& table, const std::string& code) {
  for (const auto& t : table)
    if (t->Profile.Properties.Code == code) return t.get();
  return nullptr;
}

std::vector<TitanData*> TitanManager::Titans() const {
  std::vector<TitanData*> all;
  for (const auto& t : titans_) all.push_back(t.get());
  return all;
}

std::vector<TitanData*> TitanManager::AvailableTitans() const {
  std::vector<TitanData*> owned;
  for (const auto& t : titans_)
    if (t->IsAvailable()) owned.push_back(t.get());
  return owned;
}

TitanData* TitanManager::GetTitan(Team team, const std::string& code) const {
  // Any team other than Blue is looked up in the opponent's table.
  TitanData* found = Find(team == Team::Blue ? titans_ : titans_opponent_, code);
  if (!found) GameDebug::LogError("Cannot find the titan " + code + ".");
  return found;
}

void TitanManager::CatalogDataLoaded(const CatalogItems& items) {
  Fill(titans_, items);
  Fill(titans_opponent_, items);
}

void TitanManager::PlayerDataLoaded(const PlayerCombinedInfo& info) {
  // Only the player's table takes the inventory; the opponent's titans keep the state the
  // catalogue gave them.
  BaseItemData<TitanData>::Update(titans_, info.inventory);
  for (const auto& t : titans_)
    if (t->IsAvailable()) t->UpdateLevelData();
}

void TitanManager::UnlockTitan(TitanData* titan) {
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!titan || !backend || backend->IsOffline()) return;
  UnlockTitanQuery query;
  query.titanId = titan->ItemId();
  query.crystals = TitleManager::GetInstance().GetNextTitanCrystalCost();
  backend->CallCloudScript<UnlockTitanQuery>(
      std::move(query),
      [this, titan](const UnlockTitanResult& result) {
        if (!result.HasValidResponse()) {
          OnTitanUnlockFailed.Raise();
          return;
        }
        // The titan is marked as owned before the event, so a listener that asks for
        // AvailableTitans finds it there. The crystal balance is the one in the answer and is not
        // worked out here from the cost.
        titan->SetAvailable();
        OnTitanUnlocked.Raise(titan);
        CurrencyManager::GetInstance().UpdateCrystals(result.Crystals);
      },
      true, false);
}

void TitanManager::SelectTitan(TitanData* titan) {
  if (!titan) return;
  // The first selection takes the stored choice from the player data; after that the copy kept
  // here is compared.
  if (stored_titan_.empty()) {
    if (auto* playerData = PlayerDataManager::GetInstance())
      stored_titan_ = playerData->SelectionData().Titan;
  }
  // Choosing the stored titan only sets CurrentTitan and sends nothing, so restoring a saved
  // choice costs no request.
  if (titan->ItemId() == stored_titan_) {
    CurrentTitan = titan;
    return;
  }
  // Noted before the answer comes, so choosing the same titan again meanwhile does not send a
  // second request.
  stored_titan_ = titan->ItemId();
  // The choice holds at once, online too: a match searched for right after it (the first
  // tutorial match) must not load with the titan the answer has not set yet.
  CurrentTitan = titan;
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend || backend->IsOffline()) return;
  SelectTitanQuery query;
  query.titanId = titan->ItemId();
  backend->CallCloudScript<SelectTitanQuery>(
      std::move(query),
      [this](const SelectTitanResult& result) {
        if (!result.HasValidResponse()) return;
        std::string code = result.titanCode;
        const std::string prefix(TitanData::ItemIdPrefix);
        // The answer may carry the item id or the bare code: "titan_abc" loses its first 6
        // characters and becomes "abc", while "abc" is taken as it is.
        if (code.starts_with(prefix)) code = code.substr(prefix.size());
        // A code that is not in the player's table leaves the choice made above in place.
        if (TitanData* chosen = GetTitan(code)) CurrentTitan = chosen;
      },
      true, false);
}

}  // namespace game
