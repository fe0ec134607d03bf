#pragma once
// The result of a match, raised with GameManager::OnGameResult.
#include "game/battle/match/game_player.h"

namespace game {

struct EndGameInfo {
  Team winner = Team::Neutral;  // Neutral: a tie
  int p1Points = 0;             // 0..3: thirds of the other titan's hit points taken
  int p2Points = 0;
  bool isOpponentDisconnected = false;
  bool isBot = false;
};

}  // namespace game
