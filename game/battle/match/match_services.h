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
#include "game/services/cloud_script_records.h"
#include "game/services/title_data.h"
#include "game/services/tutorial_manager.h"

namespace game {

class ArenaLogic;
class GameManager;
class LoadStage;
class Minion;
class SpawnLocator;

class MatchServices {
 public:
  using Done = std::function<void(const std::string& error)>;

  virtual ~MatchServices() = default;

  // The players of the match, local player first; none offline but the local one.
  virtual std::vector<GamePlayer> Players() = 0;
  // The player of that room actor, or null (logged) when there is none. Offline every actor
  // is the local player.
  virtual const GamePlayer* GetPlayerByActorID(int actorId) = 0;

  // The title data's battle tuning, taken at the first stage; none keeps what the controller
  // was given (SetBattleParams).
  virtual const BattleParams* TitleBattleParams() { return nullptr; }
  // First stage, up to the first ready barrier: the match assets ("GetGameAssets"), the
  // player's discard choice and "SetFinalOpponentMonsters".
  virtual void PrepareAssets(const std::vector<std::string>& playerIds, Done done) = 0;
  // First stage, after the barrier: "GetFinalGameAssets" and the match contents built from it.
  virtual void FinishAssets(const std::vector<std::string>& playerIds, Done done) = 0;
  // Second stage: loads the contents not yet loaded, driving `stage` until it completes; a
  // content that cannot be loaded calls `failed` with why instead (the stage stays open).
  virtual void LoadContents(LoadStage& stage, Done failed) = 0;
  // Third stage: the arena logic made on `manager`'s object, or null with `error` set.
  virtual ArenaLogic* CreateArena(GameManager& manager, std::string& error) = 0;
  // Third stage: the monster controllers of a team, in army order.
  virtual std::vector<MonsterControllerData> MonsterControllers(Team team) = 0;
  // "CreateTitan": makes the team's titan with that sync id.
  virtual void CreateTitan(Team team, int syncId) = 0;
  // "SpawnMinionWave": makes a team's minions at its minion spawn points, one id each.
  virtual void SpawnMinionWave(Team team, const std::vector<int>& syncIds) = 0;
  // One of the team's minions at the spawn point with that sync id (a minion portal's); null
  // when the match has no minion model for the team.
  virtual Minion* SpawnMinion(Team /*team*/, SpawnLocator* /*point*/, int /*syncId*/) {
    return nullptr;
  }
  // Unload: the match contents go.
  virtual void UnloadContents() = 0;

  // The result, reported to the backend: "SetGameResult" (retries, no balance re-read) and
  // "CalculateRewards" (retries and a balance re-read). Each `done` runs once, on the main
  // thread, with the answer (an error record when there was no valid one).
  virtual void SetGameResult(const SetGameResultQuery& query,
                             std::function<void(const CloudScriptResult&)> done) = 0;
  virtual void CalculateRewards(std::function<void(const CalculateRewardResult&)> done) = 0;
  // The match-making manager's computer-opponent flag.
  virtual bool IsBot() = 0;
  // The player's league points as last read (what a failed rewards answer leaves them at).
  virtual int LeaguePoints() { return 0; }

  // The tutorial progress and analytics of a match; a game without them does nothing.
  virtual TutorialSteps::STEP TutorialStep() { return TutorialSteps::STEP::END; }
  virtual void StartTutorialStep(TutorialSteps::STEP) {}
  virtual void CompleteTutorialStep(TutorialSteps::STEP) {}
  // The design event `name` with a value.
  virtual void AnalyticsEvent(const std::string& /*name*/, float /*value*/) {}
  // "Game:UsedMonster:{0}" with the code.
  virtual void UsedMonsterEvent(const std::string& /*code*/) {}
};

}  // namespace game
