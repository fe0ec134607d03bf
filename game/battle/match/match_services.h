#pragma once
// What a match needs from outside the match controller: the players of the room, the match
// assets from the backend and the discard choice, the contents, and the makers of the units
// that the match contents describe (titans, minion waves). The game's own implementation talks
// to the backend and the content catalogue; tests hand in their own.
//
// Every asynchronous step calls its `done` exactly once, later or at once, on the main thread;
// a non-empty error ends the match load with that error.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/match/game_player.h"
#include "game/battle/units/monster_controller.h"

namespace game {

class ArenaLogic;
class GameManager;
class LoadStage;

class MatchServices {
 public:
  using Done = std::function<void(const std::string& error)>;

  virtual ~MatchServices() = default;

  // The players of the match, local player first; none offline but the local one.
  virtual std::vector<GamePlayer> Players() = 0;
  // The player of that room actor, or null (logged) when there is none. Offline every actor
  // is the local player.
  virtual const GamePlayer* GetPlayerByActorID(int actorId) = 0;

  // First stage, up to the first ready barrier: the match assets ("GetGameAssets"), the
  // player's discard choice and "SetFinalOpponentMonsters".
  virtual void PrepareAssets(const std::vector<std::string>& playerIds, Done done) = 0;
  // First stage, after the barrier: "GetFinalGameAssets" and the match contents built from it.
  virtual void FinishAssets(const std::vector<std::string>& playerIds, Done done) = 0;
  // Second stage: loads the contents not yet loaded; drives and completes `stage`.
  virtual void LoadContents(LoadStage& stage) = 0;
  // Third stage: the arena logic made on `manager`'s object, or null with `error` set.
  virtual ArenaLogic* CreateArena(GameManager& manager, std::string& error) = 0;
  // Third stage: the monster controllers of a team, in army order.
  virtual std::vector<MonsterControllerData> MonsterControllers(Team team) = 0;
  // "CreateTitan": makes the team's titan with that sync id.
  virtual void CreateTitan(Team team, int syncId) = 0;
  // "SpawnMinionWave": makes a team's minions at its minion spawn points, one id each.
  virtual void SpawnMinionWave(Team team, const std::vector<int>& syncIds) = 0;
  // Unload: the match contents go.
  virtual void UnloadContents() = 0;
};

}  // namespace game
