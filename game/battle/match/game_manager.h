#pragma once
// The match controller: a loader of the start-up scene that loads once per match (never at
// start-up), holds the match's live state while it is played and tears it down afterwards.
//
// Loading runs five stages of weight 1: the match assets (with the first ready barrier), the
// contents, the arena and the monster controllers, the second ready barrier, and the titans.
// Then the get-ready wait, timed on the relay's network time, starts play; play ends when the
// clock runs out, a titan is defeated or the opponent leaves, and the finish barrier precedes
// the result.
//
// Every action that changes the match travels as a remote call on the controller's view 1
// through the relay server (match_calls.h holds the table and the checks), so both devices run
// them in one order; offline the relay's offline mode runs them inside the send.
//
// Beyond the plain flow:
// - Ready barriers count readies per sender: the n-th ready of a device belongs to its n-th
//   barrier, so a ready that arrives before the other device's reset is neither lost nor
//   counted twice, whatever the order.
// - The titans stage completes when both titans exist.
// - An invalid asset answer, or an opponent who leaves before play, ends the load with an
//   error (OnLoadError) instead of waiting forever.
// - Unloading walks a copy of the unit list; the controllers' tweens and the controller's
//   routines end at unload, so nothing fires into a torn-down match.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/match/base_ai.h"
#include "game/battle/match/end_game_info.h"
#include "game/battle/match/game_player.h"
#include "game/battle/match/match_services.h"
#include "game/battle/match/team_utils.h"
#include "game/battle/units/monster_controller.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/replaying_event.h"
#include "game/services/title_data.h"

namespace relay {
class RelayView;
struct CallInfo;
}  // namespace relay

namespace game {

class ArenaLogic;
class BattleUnit;
class Monster;
class SightFogEffect;
class SpawnLocator;
class Titan;
class UIGame;

// A live, filtered view of the match's unit registry (no copy is made). The registry holds a
// unit from its creation until its disposal, which every destruction raises before the unit
// goes, so the addresses it lists are always live.
class UnitRange {
 public:
  class iterator {
   public:
    iterator(const std::vector<BattleUnit*>* units, std::size_t i, Team mask, bool alive);
    BattleUnit* operator*() const;
    iterator& operator++();
    bool operator!=(const iterator& o) const { return i_ != o.i_; }

   private:
    void Skip();
    const std::vector<BattleUnit*>* units_;
    std::size_t i_;
    Team mask_;
    bool alive_;
  };
  UnitRange(const std::vector<BattleUnit*>& units, Team mask, bool alive)
      : units_(&units), mask_(mask), alive_(alive) {}
  iterator begin() const { return iterator(units_, 0, mask_, alive_); }
  iterator end() const { return iterator(units_, units_->size(), mask_, alive_); }

 private:
  const std::vector<BattleUnit*>* units_;
  Team mask_;
  bool alive_;
};

class GameManager : public GameController<GameManager> {
 public:
  using InstanceDelegate = std::function<void(GameManager* sender)>;
  using GameResultDelegate = std::function<void(GameManager* sender, const EndGameInfo& info)>;
  // Makes the computer opponent of a match when it has loaded.
  using OpponentFactory = std::function<std::unique_ptr<IBaseAI>(GameManager& match)>;
  static constexpr int MATCH_VIEW_ID = 1;
  static constexpr double SPAWN_DELAY = 0.3;
  // The backend's answer while the other device's result is not in yet, and how often and how
  // far apart the rewards are asked for then (real seconds).
  static constexpr const char* REWARDS_PENDING = "ResultPending";
  static constexpr int REWARDS_ROUNDS = 8;
  static constexpr float REWARDS_ROUND_DELAY = 1.0f;

  GameManager();
  ~GameManager() override;

  // The controller of the current engine (cached per engine; null when the scene has none).
  static GameManager* GetInstance();

  // The services the match talks to; set before Load (tests hand in their own).
  void SetServices(std::unique_ptr<MatchServices> services) { services_ = std::move(services); }
  MatchServices* Services() const { return services_.get(); }
  // Who makes the computer opponent of the next matches (tests and tools bring a seeded or an
  // idle one); empty: the game's own choice (MakeOpponent).
  void SetOpponentFactory(OpponentFactory factory) { opponentFactory_ = std::move(factory); }
  // The game's own choice: the tutorial opponent in the first tutorial match, otherwise the
  // competitive one, drawing from the system's entropy.
  std::unique_ptr<IBaseAI> MakeOpponent();
  // The computer opponent of the current match (null between matches).
  IBaseAI* AI() const { return ai_.get(); }

  // [SECTION] events
  engine::Event<GameManager*> OnGameLoaded;
  // A handler added while the match is playing is also called at once.
  ReplayingEvent<GameManager*> OnGameStarted;
  engine::Event<GameManager*, const EndGameInfo&> OnGameResult;
  engine::Event<GameManager*> OnGameFinished;
  engine::Event<GameManager*> OnGameUnloaded;

  // [SECTION] match control
  void Init() override;
  void Load() override;
  void Unload() override;
  // Offline against the computer: offline mode, an offline room, then Load.
  void LoadRegularAIGame();
  // The local player launches a monster at a spawn point.
  void SpawnMonster(MonsterController* controller, SpawnLocator* locator);
  // Leaves the match: OnGameFinished, then the unload 2 s later in real time.
  void FinishGame();
  // A further minion wave loop.
  void StartMinionWaves();
  // The match-making manager reports the opponent gone.
  void OpponentDisconnected();

  // [SECTION] lookups
  ArenaLogic* Arena() const;
  // The fog of sight on the controller's own object.
  SightFogEffect* SightFog() const;
  bool Playing() const { return playing_; }
  float BlueTeamEnergy() const { return blueTeamEnergy_; }
  float RedTeamEnergy() const { return redTeamEnergy_; }
  void SetBlueTeamEnergy(float e) { blueTeamEnergy_ = e; }
  void SetRedTeamEnergy(float e) { redTeamEnergy_ = e; }
  float TimeLeft() const { return timeLeft_; }
  float MaxEnergy() const { return battleParams_.MaxEnergy; }
  const BattleParams& Params() const { return battleParams_; }
  void SetBattleParams(const BattleParams& params) { battleParams_ = params; }
  UnitRange GetUnits(bool onlyAlive) const {
    return UnitRange(units_, static_cast<Team>(~0), onlyAlive);
  }
  UnitRange GetUnits(Team team, bool onlyAlive) const { return UnitRange(units_, team, onlyAlive); }
  // The registered units whose team lies within `mask`, alive or not, in registration order:
  // one list per mask, rebuilt only when the registry changes (the units' target search reads
  // it every frame).
  const std::vector<BattleUnit*>& UnitsWithin(Team mask) const;
  // A unit changed its team: the lists by mask are rebuilt.
  void UnitsChanged() { ++registryVersion_; }
  std::vector<Titan*> GetTitans() const;
  Titan* GetTitan(Team team) const;
  MonsterController* GetMonsterController(Team team, const std::string& monsterCode) const;
  std::vector<MonsterController*> MonsterControllers(Team team) const;
  std::vector<MonsterController*> LocalPlayerMonsterControllers() const {
    return MonsterControllers(Team::Blue);
  }
  // Readies received this match (both devices together).
  int PlayersReady() const;
  const EndGameInfo& Result() const { return result_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // [SECTION] stages
  void GetGameAssets(LoadStage& stage);
  void LoadGameContents(LoadStage& stage);
  void LoadGame(LoadStage& stage);
  void WaitPlayersReady(LoadStage& stage);
  void InitGame(LoadStage& stage);
  void GameLoaded(ILoader* sender);
  void StartGame();
  void EndPlay(bool opponentDisconnected);
  void SelectWinner(bool opponentDisconnected);
  int PointsAgainst(Team titanTeam) const;
  void AskRewards(int round);
  engine::Routine AskRewardsLater(int round);
  void RewardsAnswered(const CalculateRewardResult& answer);
  void FailLoad(const std::string& error);
  void SubscribeContinue();
  engine::Routine BarrierA(LoadStage* stage);
  engine::Routine BarrierB(LoadStage* stage);
  engine::Routine FinishBarrier();
  engine::Routine CreateTitans(LoadStage* stage);
  engine::Routine GetReady();
  engine::Routine MinionWaves();
  engine::Routine UnloadLater();

  // [SECTION] barriers
  // Announces this device at its next barrier; `extra` readies stand in for a missing opponent.
  void SendReady(int count);
  bool BarrierPassed() const;

  // [SECTION] remote calls
  void RegisterCalls(relay::RelayView& view);
  bool SenderTeam(int actorId, Team& team) const;
  void MakeTitan(Team team, int syncId);
  int LocalActor() const;
  std::vector<int> AllocateIds(std::size_t count) const;
  std::size_t MinionSpawnCount(Team team) const;
  relay::RelayView* View() const;

  // [SECTION] registry
  void OnUnitCreated(BattleUnit* unit);
  void OnUnitDispose(BattleUnit* unit);
  void OnTitanDefeated(BattleUnit* titan, BattleUnit* attacker);
  void OnCastSkill(Monster* caster, float cost);
  // Every frame of play: the fog from the Blue units, then the others shown by it.
  void RefreshVisibility();

  std::unique_ptr<MatchServices> services_;
  OpponentFactory opponentFactory_;
  std::unique_ptr<IBaseAI> ai_;
  BattleParams battleParams_;
  engine::RefBase arena_;
  std::map<Team, std::vector<std::unique_ptr<MonsterController>>> monsterControllers_;
  std::vector<BattleUnit*> units_;
  std::uint64_t registryVersion_ = 0;
  struct MaskList {
    Team mask;
    std::uint64_t version;
    std::vector<BattleUnit*> units;
  };
  mutable std::vector<MaskList> byMask_;
  struct UnitTokens {
    engine::Ref<BattleUnit> unit;
    engine::EventToken dispose = 0, defeated = 0, cast = 0;
  };
  std::vector<UnitTokens> unitTokens_;
  std::map<Team, engine::Ref<Titan>> titans_;
  bool playing_ = false;
  bool loading_ = false;
  bool resultPending_ = false;
  float blueTeamEnergy_ = 0.0f;
  float redTeamEnergy_ = 0.0f;
  float timeLeft_ = 0.0f;
  // Readies received per sender actor, and the barriers this device has announced.
  std::map<int, int> readies_;
  int barriersReached_ = 0;
  int readiesSent_ = 0;
  bool opponentGone_ = false;
  EndGameInfo result_;
  // The opponent's backend id, taken when the match loads (an opponent who leaves is no longer
  // in the room when the result is sent); empty against the computer.
  std::string opponentId_;
  // Advances at every load and unload: answers of an earlier match are dropped.
  int matchSerial_ = 0;
  engine::EventToken createdToken_ = 0;
  engine::EventToken disconnectToken_ = 0;
  engine::EventToken buffToken_ = 0;
  engine::Ref<UIGame> continueScreen_;
  engine::EventToken continueToken_ = 0;
};

}  // namespace game
