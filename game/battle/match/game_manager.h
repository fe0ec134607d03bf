#pragma once
// The match controller: a loader of the start-up scene that loads once per match (never at
// start-up) and raises the match's events. This is its core; the match stages, energies, clock
// and remote calls are built on it.
#include <functional>

#include "engine/core/event.h"
#include "game/foundation/game_debug.h"

namespace game {

class GameManager : public GameController<GameManager> {
 public:
  using InstanceDelegate = std::function<void(GameManager* sender)>;

  GameDebug::Tag DebugTag() const override { return GameDebug::Tag::Battle; }

  // The player left the match's end screen; the match contents unload 2 s later.
  engine::Event<GameManager*> OnGameFinished;

  void Init() override;
  // Leaves the match: raises OnGameFinished.
  void FinishGame();
};

}  // namespace game
