/*
 * Gives every opponent its view of the match and its way to launch. Each lookup asks Match()
 * afresh instead of caching, so once the match is gone they yield null, an empty list or false.
 */
#include "game/battle/match/base_ai.h"

#include "game/battle/arena/arena_logic.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/battle/units/monster_controller.h"

namespace game {

IBaseAI::IBaseAI(GameManager& match, Team team) : match_(&match), team_(team) {}

Titan* IBaseAI::OwnTitan() const {
  GameManager* match = Match();
  return match ? match->GetTitan(team_) : nullptr;
}

ArenaLogic* IBaseAI::Arena() const {
  GameManager* match = Match();
  return match ? match->Arena() : nullptr;
}

// Cleared before the match is checked, so a lost match leaves an empty list and not the previous
// call's pointers.
void IBaseAI::CollectControllers(std::vector<MonsterController*>& out) const {
  out.clear();
  if (GameManager* match = Match())
    for (MonsterController* c : match->MonsterControllers(team_)) out.push_back(c);
}

MonsterController* IBaseAI::FirstReadyController() const {
  GameManager* match = Match();
  if (!match) return nullptr;
  for (MonsterController* c : match->MonsterControllers(team_))
    if (c->CurrentStatus() == MonsterController::Status::Ready) return c;
  return nullptr;
}

SpawnLocator* IBaseAI::OwnSpawn(SpawnLocator::SpawnSide side) const {
  ArenaLogic* arena = Arena();
  return arena ? arena->GetSpawnLocator(side, team_) : nullptr;
}

bool IBaseAI::Launch(MonsterController* controller, SpawnLocator* spawn) const {
  GameManager* match = Match();
  // All refusals come before AllocateViewId, so a launch that cannot happen uses up no id.
  if (!match || !controller || !spawn || !spawn->CanSpawn()) return false;
  if (team_ == Team::Blue)
    match->SpawnMonster(controller, spawn);
  else
    controller->Spawn(spawn, RelayEngineService::Client().AllocateViewId(), 0.0f);
  return true;
}

}  // namespace game
