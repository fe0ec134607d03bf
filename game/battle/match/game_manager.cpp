#include "game/battle/match/game_manager.h"

namespace game {

void GameManager::Init() {
  InitCompleted();
}

void GameManager::FinishGame() {
  OnGameFinished.Raise(this);
}

}  // namespace game
