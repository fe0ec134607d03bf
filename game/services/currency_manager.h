/*
 * Keeps the last known totals and compares prices with them. Loaded player data sets the two
 * balances, while league points change only through UpdateLeaguePoints. Updates replace a total
 * and do not add to it, so after spending 30 of 100 the caller passes 70.
 */
#pragma once
// The player's two balances (gold "MR", crystals "EC") and league points, each change announced
// with the new value.
#include "engine/core/event.h"
#include "game/services/game_data_manager.h"

namespace game {

class CurrencyManager : public GameDataManager<CurrencyManager> {
 public:
  using CurrencyDelegate = std::function<void(int value)>;
  static constexpr const char* ENERGY_CRYSTAL_CODE = "EC";
  static constexpr const char* MYSTICAL_RUNE_CODE = "MR";

  engine::Event<int> OnCrystalsBalanceChanged;
  // Announces gold: UpdateGold raises it.
  engine::Event<int> OnRunesBalanceChanged;
  engine::Event<int> OnLeaguePointsChanged;

  int Crystals() const { return crystals_; }
  int Gold() const { return gold_; }
  int LeaguePoints() const { return league_points_; }

  void UpdateCrystals(int value);
  void UpdateGold(int value);
  void UpdateLeaguePoints(int value);
  // An exact match is enough: 100 gold covers a price of 100.
  bool HasEnoughGold(int amount) const { return gold_ >= amount; }
  bool HasEnoughCrystals(int amount) const { return crystals_ >= amount; }

 protected:
  void PlayerDataLoaded(const PlayerCombinedInfo& info) override;

 private:
  int crystals_ = 0;
  int gold_ = 0;
  int league_points_ = 0;
};

}  // namespace game
