#pragma once
// The result of a match, raised with GameManager::OnGameResult.
#include "game/battle/match/game_player.h"
#include "game/services/cloud_script_records.h"

namespace game {

struct EndGameInfo {
  EndGameInfo() = default;
  EndGameInfo(Team winner, int p1Points, int p2Points, bool isOpponentDisconnected, bool isBot,
              CalculateRewardResult rewardsResult)
      : winner(winner),
        p1Points(p1Points),
        p2Points(p2Points),
        isOpponentDisconnected(isOpponentDisconnected),
        isBot(isBot),
        rewardsResult(std::move(rewardsResult)) {}

  Team winner = Team::Neutral;  // Neutral: a tie
  int p1Points = 0;             // 0..3: thirds of the other titan's hit points taken
  int p2Points = 0;
  bool isOpponentDisconnected = false;
  bool isBot = false;
  // The backend's answer to "CalculateRewards"; an invalid answer is kept as it came, its
  // reward fields zero.
  CalculateRewardResult rewardsResult;
};

}  // namespace game
