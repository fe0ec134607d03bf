#pragma once
// The player's profile record, account info and statistics from every player-data delivery, and
// the player's experience and level-up.
#include <map>
#include <memory>
#include <string>

#include "game/services/game_data_manager.h"
#include "game/services/player_data.h"

namespace game {

class PlayerManager : public GameDataManager<PlayerManager> {
 public:
  // Statistics on the backend, named by the value's name.
  enum class Statistics { Level = 0, LeaguePoints = 1, Wins = 2 };
  static const char* StatisticName(Statistics stat);
  static constexpr const char* LevelUpScreenTemplate = "Screens/LevelUpScreen";

  const PlayerData& Data() const { return data_; }
  PlayerData& Data() { return data_; }
  const backend::protocol::AccountInfo& AccountInfo() const { return account_info_; }
  const std::map<std::string, int>& PlayerStatistics() const { return statistics_; }

  // The statistic's value; 0 with a warning when the player has none.
  int GetStatistic(Statistics stat) const;
  // Sets an existing statistic locally (nothing is sent); false with a warning when absent.
  bool UpdateStatistic(Statistics stat, int total);
  // Adds experience; reaching the level's need raises one level and shows the level-up screen.
  void UpdateExperience(int amount);

 protected:
  void PlayerDataLoaded(const PlayerCombinedInfo& info) override;

 private:
  PlayerData data_;
  backend::protocol::AccountInfo account_info_;
  std::map<std::string, int> statistics_;
};

}  // namespace game
