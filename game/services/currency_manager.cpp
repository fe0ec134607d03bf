/*
 * Stores each new value before raising its event, so a handler that reads the manager back sees
 * the value it was given.
 */
#include "game/services/currency_manager.h"

namespace game {

void CurrencyManager::UpdateCrystals(int value) {
  crystals_ = value;
  OnCrystalsBalanceChanged.Raise(value);
}

void CurrencyManager::UpdateGold(int value) {
  gold_ = value;
  OnRunesBalanceChanged.Raise(value);
}

void CurrencyManager::UpdateLeaguePoints(int value) {
  league_points_ = value;
  OnLeaguePointsChanged.Raise(value);
}

void CurrencyManager::PlayerDataLoaded(const PlayerCombinedInfo& info) {
  GameDataManager::PlayerDataLoaded(info);
  // A missing code leaves that balance as it was and raises nothing; an entry of 0 does set it.
  if (auto it = info.virtualCurrency.find(ENERGY_CRYSTAL_CODE); it != info.virtualCurrency.end())
    UpdateCrystals(it->second);
  if (auto it = info.virtualCurrency.find(MYSTICAL_RUNE_CODE); it != info.virtualCurrency.end())
    UpdateGold(it->second);
}

}  // namespace game
