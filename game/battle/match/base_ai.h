#pragma once
// The computer opponent of a match, as the match controller drives it: Init once when play
// starts (every match), UpdateLogic once per frame of play (offline matches only).
//
// An opponent plays one team of one match, read live from the match controller: the team's
// titan, monster controllers and spawn points, and the launch of one of its monsters, are
// looked up here for every kind of opponent.
#include <vector>

#include "engine/core/ref.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/match/game_player.h"

namespace game {

class ArenaLogic;
class GameManager;
class MonsterController;
class Titan;

class IBaseAI {
 public:
  // The pace and preferences of the competitive opponent's decisions; every opponent carries
  // them, the scripted tutorial one leaves them unused.
  static constexpr float MIN_DECISION_TIME = 2.0f;
  static constexpr float MAX_DECISION_TIME = 5.0f;
  static constexpr float MIN_DECISION_CHANCE = 0.7f;
  static constexpr float MAX_DECISION_CHANCE = 1.0f;
  static constexpr float SELECT_HEAVIER_UNIT_CHANCE = 0.8f;
  static constexpr float SELECT_CROWDED_PATH_CHANCE = 0.7f;
  static constexpr float WAIT_BEST_SKILL_CHANCE = 1.0f;

  virtual ~IBaseAI() = default;
  virtual void Init() = 0;
  virtual void UpdateLogic() = 0;

  Team PlayedTeam() const { return team_; }

 protected:
  // An opponent bound to no match: every lookup gives nothing.
  IBaseAI() = default;
  IBaseAI(GameManager& match, Team team);

  // The match while it lives.
  GameManager* Match() const { return match_.Get(); }
  Team EnemyTeam() const { return team_ == Team::Red ? Team::Blue : Team::Red; }
  Titan* OwnTitan() const;
  ArenaLogic* Arena() const;
  // The played team's controllers in army order, into `out` (reusing its storage).
  void CollectControllers(std::vector<MonsterController*>& out) const;
  // The first of them that is ready to launch.
  MonsterController* FirstReadyController() const;
  // The played team's spawn point of that side.
  SpawnLocator* OwnSpawn(SpawnLocator::SpawnSide side) const;
  // Launches the controller's monster at `spawn` at once with a new sync id; false (nothing
  // launched) when either is missing or the point cannot spawn. A Red opponent spawns straight
  // through the controller, as offline matches run every call on the one device; a Blue one (a
  // stand-in for the local player) through the match call, so it plays on a relay too.
  bool Launch(MonsterController* controller, SpawnLocator* spawn) const;

 private:
  engine::Ref<GameManager> match_;
  Team team_ = Team::Red;
};

}  // namespace game
