/*
 * Runs a match from loading to unloading. Load drives five stages in the order Init adds them;
 * GameLoaded then sets up energy, clock and opponent, StartGame opens play, and EndPlay leads
 * through SelectWinner, the rewards answer and FinishBarrier to OnGameResult. Actions such as a
 * spawn are sent as calls on the relay view, and the handlers from RegisterCalls carry them out.
 * Units enter the registry through their creation event. matchSerial_ marks the current match: a
 * service answer that carries an older number is dropped.
 */
#include "game/battle/match/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/same_world.h"
#include "engine/core/world.h"
#include "engine/runtime/time.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/arena/fog_of_sight.h"
#include "game/battle/match/basic_tutorial_ai.h"
#include "game/battle/match/competitive_ai.h"
#include "game/battle/match/game_match_services.h"
#include "game/battle/match/match_calls.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/battle/projectiles/projectile.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/foundation/world_cached_instance.h"
#include "game/screens/match/ui_game.h"
#include "game/screens/overlays/ui_load_screen.h"
#include "platform/relay/relay_client.h"

namespace game {

namespace {

relay::RelayClient& Client() {
  return RelayEngineService::Client();
}

std::vector<std::string> PlayerIds(MatchServices& services) {
  std::vector<std::string> ids;
  for (const GamePlayer& p : services.Players()) ids.push_back(p.ID());
  return ids;
}

}  // namespace

// [SECTION] unit range

UnitRange::iterator::iterator(const std::vector<BattleUnit*>* units, std::size_t i, Team mask,
                              bool alive)
    : units_(units), i_(i), mask_(mask), alive_(alive) {
  // Moves to the first matching unit at once, so a fresh iterator does not yield a filtered one; a
  // start at the list's size stays there.
  Skip();
}

BattleUnit* UnitRange::iterator::operator*() const {
  return (*units_)[i_];
}

UnitRange::iterator& UnitRange::iterator::operator++() {
  ++i_;
  Skip();
  return *this;
}

void UnitRange::iterator::Skip() {
  while (i_ < units_->size()) {
    const BattleUnit* u = (*units_)[i_];
    // The mask may cover several teams. A unit that fits it is still passed over when living ones
    // are asked for and it is not alive. Without a match the index stops at the list's size, the
    // end position.
    if (TeamUtils::Contains(mask_, u->Team()) && (!alive_ || u->IsAlive())) return;
    ++i_;
  }
}

// [SECTION] creation

GameManager::GameManager()
    : OnGameStarted(ReplayingEvent<GameManager*>::Replay::AfterAdding,
                    [this](const ReplayingEvent<GameManager*>::Handler& h) {
                      // A handler added during play hears of the start at once; one added before
                      // play waits for the Raise in StartGame, and one added after the end gets no
                      // replay.
                      if (playing_) h(this);
                    }) {}

GameManager::~GameManager() = default;

GameManager* GameManager::GetInstance() {
  return WorldCachedInstance<GameManager>();  // two devices of a test run one each
}

void GameManager::Init() {
  // The order carries dependencies: the contents come from the merged assets, the arena from the
  // contents, and the titans join an arena that must exist. The stages are added here and not in
  // Load, so a second match does not get them twice.
  AddLoadStage([this](LoadStage& s) { GetGameAssets(s); });
  AddLoadStage([this](LoadStage& s) { LoadGameContents(s); });
  AddLoadStage([this](LoadStage& s) { LoadGame(s); });
  AddLoadStage([this](LoadStage& s) { WaitPlayersReady(s); });
  AddLoadStage([this](LoadStage& s) { InitGame(s); });
  RegisterCalls(Client().AddView(MATCH_VIEW_ID));
  OnLoadCompleted().Add(this, [this](ILoader* sender) { GameLoaded(sender); });
  // Creation is a class-wide event, as is the opponent's disconnection: both handlers filter by
  // world, and OnDestroy has to take them off again.
  createdToken_ = BattleUnit::OnCreated().Add(this, [this](BattleUnit* u) { OnUnitCreated(u); });
  SubscribeContinue();
  disconnectToken_ = PhotonManager::OnOpponentDisconnected().Add(this, [this](PhotonManager* p) {
    if (engine::SameWorld(p, this)) OpponentDisconnected();
  });
  // The scene puts the fog beside the controller; a controller made without one gets its own.
  if (!gameObject()->GetComponent<SightFogEffect>()) gameObject()->AddComponent<SightFogEffect>();
  SightFog()->Load();
  InitCompleted();
}

// Continue on the match screen's end panel leaves the match. The screen may wake after the
// controller: a controller that found none at its creation looks again at each match load.
void GameManager::SubscribeContinue() {
  // A screen still referenced is left alone, which keeps one click on Continue from calling
  // FinishGame twice.
  if (continueScreen_) return;
  auto screens = engine::FindObjectsOfType<UIGame>(true);
  if (screens.empty()) return;
  continueScreen_ = engine::Ref<UIGame>(screens.front());
  continueToken_ = screens.front()->OnContinueClicked.Add(this, [this] { FinishGame(); });
}

void GameManager::OnDestroy() {
  // The class-wide events outlast this object, so their handlers, which capture it, must go here.
  // The opponent is released before the controllers because it may hold pointers to them.
  BattleUnit::OnCreated().Remove(createdToken_);
  if (UIGame* screen = continueScreen_.Get()) screen->OnContinueClicked.Remove(continueToken_);
  PhotonManager::OnOpponentDisconnected().Remove(disconnectToken_);
  ai_.reset();
  monsterControllers_.clear();
  if (engine::Engine::Current()) Client().RemoveView(MATCH_VIEW_ID);
  Loader::OnDestroy();
}

relay::RelayView* GameManager::View() const {
  return Client().GetView(MATCH_VIEW_ID);
}

ArenaLogic* GameManager::Arena() const {
  return static_cast<ArenaLogic*>(arena_.GetObject());
}

// [SECTION] loading

void GameManager::Load() {
  if (!services_) services_ = MakeGameMatchServices();
  SubscribeContinue();
  // A new number turns away answers still due to the previous load. It has to change before
  // Loader::Load starts the stages that capture it.
  ++matchSerial_;
  opponentId_.clear();
  if (services_)
    for (const GamePlayer& p : services_->Players())
      if (!p.IsLocal()) opponentId_ = p.ID();
  // BarrierPassed compares these totals with each other, so they restart together.
  readies_.clear();
  barriersReached_ = readiesSent_ = 0;
  opponentGone_ = false;
  resultPending_ = false;
  loading_ = true;
  // SendReady sends nothing without a view, and a barrier would then never count this device's own
  // readies.
  if (!View()) RegisterCalls(Client().AddView(MATCH_VIEW_ID));
  // Every match load shows its progress, whichever path started it (the search, the
  // computer fall-back, the home page's test button).
  if (UILoadScreen* loading = UILoadScreen::Existing()) loading->LinkToLoader(this);
  Loader::Load();
}

void GameManager::LoadRegularAIGame() {
  relay::RelayClient& client = Client();
  // Offline mode is set before the room is made. It lets the two load barriers pass without a
  // wait, has Red's titan and minion waves made on this device, and makes Update run the computer
  // opponent.
  client.SetOfflineMode(true);
  client.CreateRoom("", relay::RoomOptions{});
  Load();
}

void GameManager::FailLoad(const std::string& error) {
  loading_ = false;
  // Answers still on their way belong to the failed load.
  ++matchSerial_;
  // Ends a barrier or titan wait that is still running; otherwise it could complete a stage of the
  // failed load.
  StopAllCoroutines();
  LoadError("{0}", error);
}

void GameManager::GetGameAssets(LoadStage& stage) {
  if (!services_) return FailLoad("The match has no services to load from");
  if (const BattleParams* params = services_->TitleBattleParams()) battleParams_ = *params;
  // The answer may come after this object is destroyed, so the callback keeps a reference it can
  // test.
  engine::Ref<GameManager> self(this);
  LoadStage* s = &stage;
  const int match = matchSerial_;
  services_->PrepareAssets(PlayerIds(*services_), [self, s, match](const std::string& error) {
    // A load that failed or was replaced meanwhile goes no further.
    if (!self || self->matchSerial_ != match) return;
    if (!error.empty()) return self->FailLoad(error);
    self->StartCoroutine(self->BarrierA(s));
  });
}

engine::Routine GameManager::BarrierA(LoadStage* stage) {
  // Online, both devices must have prepared their assets before either asks to finish them.
  // Offline there is nobody to wait for.
  if (!Client().offlineMode()) {
    SendReady(1);
    co_await engine::WaitUntil{[this] { return BarrierPassed(); }};
    if (relay::RelayView* view = View()) MatchCalls::Send(*view, "ResetPlayersReady", {});
  }
  engine::Ref<GameManager> self(this);
  const int match = matchSerial_;
  services_->FinishAssets(PlayerIds(*services_), [self, stage, match](const std::string& error) {
    if (!self || self->matchSerial_ != match) return;
    if (!error.empty()) return self->FailLoad(error);
    stage->Complete();
  });
}

void GameManager::LoadGameContents(LoadStage& stage) {
  engine::Ref<GameManager> self(this);
  const int match = matchSerial_;
  // Completing the stage is left to LoadContents; the callback acts on an error alone.
  services_->LoadContents(stage, [self, match](const std::string& error) {
    if (self && self->matchSerial_ == match && !error.empty()) self->FailLoad(error);
  });
}

void GameManager::LoadGame(LoadStage& stage) {
  std::string error;
  ArenaLogic* arena = services_->CreateArena(*this, error);
  if (!arena) return FailLoad(error.empty() ? "The arena could not be made" : error);
  // From here on Arena() finds the new arena; until then, SpawnMonster and RegisterArenaUnit calls
  // are dropped.
  arena_ = engine::RefBase(arena);
  SightFog()->Init(*arena);
  for (Team team : {Team::Blue, Team::Red}) {
    auto& list = monsterControllers_[team];
    list.clear();
    for (MonsterControllerData& data : services_->MonsterControllers(team))
      list.push_back(std::make_unique<MonsterController>(std::move(data)));
  }
  stage.Complete();
}

void GameManager::WaitPlayersReady(LoadStage& stage) {
  if (Client().offlineMode()) return stage.Complete();
  StartCoroutine(BarrierB(&stage));
}

engine::Routine GameManager::BarrierB(LoadStage* stage) {
  SendReady(1);
  co_await engine::WaitUntil{[this] { return BarrierPassed(); }};
  stage->Complete();
}

void GameManager::InitGame(LoadStage& stage) {
  StartCoroutine(CreateTitans(&stage));
}

engine::Routine GameManager::CreateTitans(LoadStage* stage) {
  // The call carries a view id allocated here, so the titan gets the same sync id on both devices.
  // The wait ends once OnUnitCreated has entered both titans in titans_, which needs the other
  // player's call too when online.
  if (relay::RelayView* view = View())
    MatchCalls::Send(*view, "CreateTitan", {LocalActor(), Client().AllocateViewId()});
  co_await engine::WaitUntil{[this] { return GetTitan(Team::Blue) && GetTitan(Team::Red); }};
  stage->Complete();
}

void GameManager::GameLoaded(ILoader*) {
  loading_ = false;
  blueTeamEnergy_ = redTeamEnergy_ = battleParams_.InitEnergy;
  timeLeft_ = static_cast<float>(battleParams_.GameTime);
  // Reaches the units alive now; units created later pick up the arena's buffs in OnUnitCreated.
  if (ArenaLogic* arena = Arena())
    buffToken_ = arena->OnBuffAdded.Add(this, [this](Team team, const BuffPtr& buff) {
      for (BattleUnit* unit : GetUnits(team, true)) unit->AddBuff(buff);
    });
  if (services_) {
    // Must run before MakeOpponent, which reads the step to choose between the tutorial opponent
    // and the regular one.
    const TutorialSteps::STEP step = services_->TutorialStep();
    if (step == TutorialSteps::STEP::INIT)
      services_->StartTutorialStep(TutorialSteps::STEP::GAME_1);
    else if (step == TutorialSteps::STEP::MONSTER_LEVELUP)
      services_->StartTutorialStep(TutorialSteps::STEP::GAME_2);
    for (MonsterController* controller : LocalPlayerMonsterControllers())
      services_->UsedMonsterEvent(controller->Code());
  }
  // Made once controllers and titans exist, since an opponent may look them up. A factory that was
  // set takes the place of the regular choice. The opponent's Init waits for StartGame.
  ai_ = opponentFactory_ ? opponentFactory_(*this) : MakeOpponent();
  StartCoroutine(GetReady());
  OnGameLoaded.Raise(this);
}

engine::Routine GameManager::GetReady() {
  // The pause is measured on the relay's network time rather than on game time, from the moment
  // this device finished loading.
  const double start = Client().networkTime() + battleParams_.GetReadyTime;
  co_await engine::WaitUntil{[start] { return Client().networkTime() >= start; }};
  StartGame();
}

std::unique_ptr<IBaseAI> GameManager::MakeOpponent() {
  if (services_ && services_->TutorialStep() == TutorialSteps::STEP::GAME_1)
    return std::make_unique<BasicTutorialAI>(*this);
  return std::make_unique<CompetitiveAI>(*this, AIRandom());
}

void GameManager::StartGame() {
  // Set before the waves start: MinionWaves loops while it is true and would otherwise end without
  // a wave. The opponent is initialised before listeners hear of the start.
  playing_ = true;
  StartMinionWaves();
  if (ai_) ai_->Init();
  OnGameStarted.Raise(this);
}

void GameManager::StartMinionWaves() {
  StartCoroutine(MinionWaves());
}

// The first wave leaves at the start of play, then one every MinionWave seconds of game time;
// the count of the local player's minion spawn points is taken once.
engine::Routine GameManager::MinionWaves() {
  const std::size_t count = MinionSpawnCount(Team::Blue);
  while (playing_) {
    // One id per spawn point is sent, since the receiver drops a wave whose count differs from its
    // own. Without spawn points the loop keeps running but sends nothing.
    if (count > 0)
      if (relay::RelayView* view = View())
        MatchCalls::Send(*view, "SpawnMinionWave", {LocalActor(), AllocateIds(count)});
    co_await engine::WaitForSeconds{battleParams_.MinionWave};
  }
}

// [SECTION] play

void GameManager::Update() {
  if (!playing_) return;
  RefreshVisibility();
  // Online the other device plays Red, so the computer opponent gets its updates in offline
  // matches only.
  if (ai_ && Client().offlineMode()) ai_->UpdateLogic();
  const float dt = engine::Time::deltaTime();
  // Both sides fill at the same rate up to MaxEnergy: with a maximum of 10, 9.9 plus 0.2 becomes
  // 10.
  const float fill = battleParams_.EnergyFill * dt;
  blueTeamEnergy_ = std::min(blueTeamEnergy_ + fill, battleParams_.MaxEnergy);
  redTeamEnergy_ = std::min(redTeamEnergy_ + fill, battleParams_.MaxEnergy);
  // The first tutorial match has no clock: it ends by a titan's defeat.
  if (services_ && services_->TutorialStep() == TutorialSteps::STEP::GAME_1) return;
  timeLeft_ = std::max(timeLeft_ - dt, 0.0f);
  // The floor at zero makes the exact comparison work: 0.01 s left minus a frame of 0.016 s gives
  // exactly 0 and ends play.
  if (timeLeft_ == 0.0f) EndPlay(false);
}

SightFogEffect* GameManager::SightFog() const {
  return gameObject()->GetComponent<SightFogEffect>();
}

// Living Blue units are always shown; a titan under attack, and a unit made visible through the
// fog, are shown whatever the fog says.
void GameManager::RefreshVisibility() {
  SightFogEffect* fog = SightFog();
  // The fog takes in Blue's units first, so that the queries below answer for this frame.
  fog->Refresh(GetUnits(Team::Blue, false));
  for (BattleUnit* unit : GetUnits(false)) {
    // A Blue unit that is no longer alive falls through and is tested like an enemy.
    if (unit->Team() == Team::Blue && unit->IsAlive()) continue;
    const bool titanUnderAttack = unit->UnderAttack() && dynamic_cast<Titan*>(unit);
    unit->SetVisible(unit->FoggyVisible() || titanUnderAttack || fog->QueryVisibility(*unit));
  }
}

void GameManager::OnTitanDefeated(BattleUnit*, BattleUnit*) {
  // Either titan's fall ends play. The arguments are not needed, because SelectWinner reads the
  // score from the titans' hit points.
  EndPlay(false);
}

void GameManager::OpponentDisconnected() {
  // Set first, whatever the phase: after play has ended EndPlay returns early, and this flag alone
  // lets FinishBarrier stop waiting for the missing player.
  opponentGone_ = true;
  if (loading_) return FailLoad("The opponent left before the match began");
  EndPlay(true);
}

void GameManager::EndPlay(bool opponentDisconnected) {
  // Lets a match end once: a titan's fall, the clock and a disconnection may come close together,
  // and the later ones return here.
  if (!playing_) return;
  playing_ = false;
  // Stops the minion waves. It must come before SelectWinner, which starts FinishBarrier within
  // the call when there are no services.
  StopAllCoroutines();
  SelectWinner(opponentDisconnected);
}

// Thirds of a titan's hit points taken. The arithmetic stays in single precision, as the
// scores have always been counted: with two thirds left (1 - 2/3) * 3 falls just short of 1 and
// scores 0, with one third left it falls just short of 2 and scores 1.
int GameManager::PointsAgainst(Team titanTeam) const {
  const Titan* titan = GetTitan(titanTeam);
  // A missing titan counts as unhurt and yields 0 points. A fallen one gives (1 - 0) * 3 = 3, and
  // one at half health 1.5, rounded down to 1.
  const float fraction = titan ? titan->HitPointsPercentage() : 1.0f;
  const float taken = (1.0f - fraction) * 3.0f;
  return std::clamp(static_cast<int>(std::floor(taken)), 0, 3);
}

void GameManager::SelectWinner(bool opponentDisconnected) {
  playing_ = false;
  // Each side scores by the other's titan. With Red's at 0.25 and Blue's at 0.5 the raw values are
  // 2.25 and 1.5, so Blue wins 2 to 1.
  int p1 = PointsAgainst(Team::Red);
  int p2 = PointsAgainst(Team::Blue);
  Team winner = p1 > p2 ? Team::Blue : p2 > p1 ? Team::Red : Team::Neutral;
  // A player whose opponent left wins, by the smallest margin unless already leading.
  if (opponentDisconnected && p1 <= p2) {
    winner = Team::Blue;
    p1 = 1;
    p2 = 0;
  }
  result_ = EndGameInfo(winner, p1, p2, opponentDisconnected, services_ && services_->IsBot(), {});
  resultPending_ = true;
  if (!services_) return RewardsAnswered(CalculateRewardResult{});
  SetGameResultQuery query;
  if (!opponentId_.empty()) query.opponentID = opponentId_;
  query.result = TeamUtils::Name(winner);
  // Seen from this device, whose player is Blue: a 1 to 2 loss is sent as -1.
  query.scoreDifference = p1 - p2;
  engine::Ref<GameManager> self(this);
  const int match = matchSerial_;
  services_->SetGameResult(query, [self, match](const CloudScriptResult& answer) {
    if (!self || self->matchSerial_ != match) return;
    if (!answer.IsValid())
      self->LogWarning("SetGameResult: {0}; the rewards are asked for anyway", answer.Error());
    self->AskRewards(0);
  });
}

void GameManager::AskRewards(int round) {
  engine::Ref<GameManager> self(this);
  const int match = matchSerial_;
  services_->CalculateRewards([self, match, round](const CalculateRewardResult& answer) {
    if (!self || self->matchSerial_ != match) return;
    // The backend pays a match between two players once both results are in: it says so
    // while the other device's report is on its way, and is asked again.
    if (answer.Error() == REWARDS_PENDING && round + 1 < REWARDS_ROUNDS) {
      self->StartCoroutine(self->AskRewardsLater(round + 1));
      return;
    }
    self->RewardsAnswered(answer);
  });
}

engine::Routine GameManager::AskRewardsLater(int round) {
  co_await engine::WaitForSecondsRealtime{REWARDS_ROUND_DELAY};
  AskRewards(round);
}

void GameManager::RewardsAnswered(const CalculateRewardResult& answer) {
  result_.rewardsResult = answer;
  // Without a valid answer nothing was paid: the league points stay what they were, rather
  // than the zero of an empty record.
  if (!answer.IsValid() && services_)
    result_.rewardsResult.LeaguePoints = services_->LeaguePoints();
  if (services_) {
    // The tutorial moves on whatever the outcome of the match and even when the rewards answer is
    // invalid.
    const TutorialSteps::STEP step = services_->TutorialStep();
    if (step == TutorialSteps::STEP::GAME_1) {
      services_->CompleteTutorialStep(TutorialSteps::STEP::GAME_1);
    } else if (step == TutorialSteps::STEP::GAME_2) {
      services_->CompleteTutorialStep(TutorialSteps::STEP::GAME_2);
      services_->StartTutorialStep(TutorialSteps::STEP::END);
    }
    // A win of the local player reports 1, a loss -1 and a tie 0.
    const float value = result_.winner == Team::Blue  ? 1.0f
                        : result_.winner == Team::Red ? -1.0f
                                                      : 0.0f;
    services_->AnalyticsEvent(std::string("Game:Results:") + (result_.isBot ? "Bot" : "Human"),
                              value);
  }
  StartCoroutine(FinishBarrier());
}

engine::Routine GameManager::FinishBarrier() {
  const bool alone = Client().offlineMode() || opponentGone_;
  // Two readies at one barrier push readiesSent_ above barriersReached_, which BarrierPassed takes
  // as being alone. Offline, where the load barriers send nothing, that gives 2 sent for 1
  // reached; online, after two shared barriers, 4 for 3.
  SendReady(alone ? 2 : 1);
  // The second condition covers an opponent who leaves after this device sent its single ready:
  // the other ready would not come any more.
  co_await engine::WaitUntil{
      [this] { return BarrierPassed() || (opponentGone_ && resultPending_); }};
  resultPending_ = false;
  OnGameResult.Raise(this, result_);
}

void GameManager::FinishGame() {
  // Play stops at once, but units and arena stay in place until UnloadLater has waited two
  // seconds.
  playing_ = false;
  OnGameFinished.Raise(this);
  StartCoroutine(UnloadLater());
}

engine::Routine GameManager::UnloadLater() {
  co_await engine::WaitForSecondsRealtime{2.0f};
  Unload();
  OnGameUnloaded.Raise(this);
}

void GameManager::Unload() {
  // The opponent first: it lets go of the units and controllers it follows while they exist.
  ai_.reset();
  Loader::Unload();
  // Turns away load, result and reward answers that arrive after the unload.
  ++matchSerial_;
  loading_ = false;
  playing_ = false;
  StopAllCoroutines();
  // Destroying a unit raises its disposal at the end of the frame, after the lists are gone.
  const std::vector<BattleUnit*> units = units_;
  for (BattleUnit* u : units) engine::Object::Destroy(u->gameObject());
  // The handlers come off now, so the disposal at the end of the frame no longer reaches
  // OnUnitDispose. A zero token means the event was not subscribed for that unit: defeat is
  // followed for titans, casts for monsters.
  for (UnitTokens& t : unitTokens_) {
    if (!t.unit) continue;
    t.unit->OnDispose.Remove(t.dispose);
    if (t.defeated) t.unit->OnDefeated.Remove(t.defeated);
    if (auto* m = dynamic_cast<Monster*>(t.unit.Get()); m && t.cast) m->OnCastSkill.Remove(t.cast);
  }
  unitTokens_.clear();
  monsterControllers_.clear();
  units_.clear();
  // The lists cached by UnitsWithin hold raw pointers; a new version forces a rebuild before they
  // are used again.
  ++registryVersion_;
  titans_.clear();
  readies_.clear();
  barriersReached_ = readiesSent_ = 0;
  Projectile::DestroyAll();
  if (services_) services_->UnloadContents();
  if (ArenaLogic* arena = Arena()) {
    arena->OnBuffAdded.Remove(buffToken_);
    engine::Object::Destroy(arena);
  }
  // Makes Arena() null, so spawn calls that arrive between two matches return early.
  arena_ = engine::RefBase();
}

// [SECTION] barriers

void GameManager::SendReady(int count) {
  // Both totals rise before the sending, so they are already right if a ready is handled within
  // the call.
  ++barriersReached_;
  readiesSent_ += count;
  for (int i = 0; i < count; ++i)
    if (relay::RelayView* view = View()) MatchCalls::Send(*view, "PlayerReady", {});
}

bool GameManager::BarrierPassed() const {
  // Totals since the load are compared, not a flag per barrier: an opponent already at barrier 2
  // when this device reaches barrier 1 has a count of 2, which satisfies 1. This device's own
  // readies are counted on arrival as well, and the barrier waits for them first.
  const int local = LocalActor();
  auto count = [this](int actor) {
    auto it = readies_.find(actor);
    return it != readies_.end() ? it->second : 0;
  };
  if (count(local) < readiesSent_) return false;
  // Readies sent in place of the opponent: this device is alone at this barrier.
  if (readiesSent_ > barriersReached_) return true;
  for (const GamePlayer& p : services_->Players())
    if (p.ActorID() != local && count(p.ActorID()) < barriersReached_) return false;
  return true;
}

int GameManager::PlayersReady() const {
  int n = 0;
  for (const auto& [actor, count] : readies_) n += count;
  return n;
}

// [SECTION] remote calls

int GameManager::LocalActor() const {
  return Client().localActorNumber();
}

std::vector<int> GameManager::AllocateIds(std::size_t count) const {
  std::vector<int> ids;
  for (std::size_t i = 0; i < count; ++i) ids.push_back(Client().AllocateViewId());
  return ids;
}

std::size_t GameManager::MinionSpawnCount(Team team) const {
  // The sender takes the number of ids from this count and the receiver checks it by the same
  // count, so a changed condition has to reach both devices.
  ArenaLogic* arena = Arena();
  if (!arena) return 0;
  std::size_t n = 0;
  for (SpawnLocator* s : arena->GetLocators<SpawnLocator>(team))
    n += s->Team() == team && s->CanSpawnMinion() ? 1 : 0;
  return n;
}

bool GameManager::SenderTeam(int actorId, Team& team) const {
  // Calls carry an actor number rather than a team because teams are relative: a player is Blue on
  // their own device and Red on the opponent's. On failure the team is left unset, so a caller
  // must return.
  const GamePlayer* player = services_ ? services_->GetPlayerByActorID(actorId) : nullptr;
  if (!player) {
    GameDebug::LogError(GameDebug::Tag::Photon,
                        "No player of the match has the actor number " + std::to_string(actorId));
    return false;
  }
  team = player->Team();
  return true;
}

void GameManager::RegisterCalls(relay::RelayView& view) {
  // The view may keep these handlers after the manager is gone, so the wrapper tests the reference
  // at each call. The handlers capture nothing and get the manager passed in.
  engine::Ref<GameManager> self(this);
  auto bind = [&](const char* name,
                  void (*run)(GameManager&, const relay::CallInfo&, const relay::ValueList&)) {
    MatchCalls::Register(view, name,
                         [self, run](const relay::CallInfo& info, const relay::ValueList& p) {
                           if (self) run(*self, info, p);
                         });
  };
  bind("PlayerReady", [](GameManager& m, const relay::CallInfo& info, const relay::ValueList&) {
    // Keyed by the sender number the relay reports, not by a parameter; a player's first ready
    // counts up from 0.
    ++m.readies_[info.senderActor];
  });
  // Readies are counted per sender and barrier, so the reset closes nothing any more; it is
  // still sent and taken for the older devices' sake.
  bind("ResetPlayersReady", [](GameManager&, const relay::CallInfo&, const relay::ValueList&) {});
  // The parameters follow the order in which SpawnMonster sends them: actor, monster code, view
  // id, lane side, launch time.
  bind("SpawnMonster", [](GameManager& m, const relay::CallInfo&, const relay::ValueList& p) {
    Team team;
    if (!m.SenderTeam(p[0].GetOr<std::int32_t>(0), team) || !m.Arena()) return;
    // The launch time is shared, the delay is local: for a launch at 101.0, a call handled at
    // 100.3 waits 0.7 s and one handled at 101.2 does not wait.
    const double delay = std::max(p[4].GetOr<double>(0.0) - Client().networkTime(), 0.0);
    SpawnLocator* locator = m.Arena()->GetSpawnLocator(
        static_cast<SpawnLocator::SpawnSide>(p[3].GetOr<std::int32_t>(0)), team);
    MonsterController* controller = m.GetMonsterController(team, p[1].GetOr<std::string>(""));
    if (locator && controller)
      controller->Spawn(locator, p[2].GetOr<std::int32_t>(0), static_cast<float>(delay));
  });
  bind("CreateTitan", [](GameManager& m, const relay::CallInfo&, const relay::ValueList& p) {
    Team team;
    if (!m.SenderTeam(p[0].GetOr<std::int32_t>(0), team) || !m.services_) return;
    m.MakeTitan(team, p[1].GetOr<std::int32_t>(0));
    // Offline no second player sends this call, so Red's titan is made along with the caller's;
    // without it CreateTitans would not stop waiting.
    if (Client().offlineMode()) m.MakeTitan(Team::Red, Client().AllocateViewId());
  });
  bind("SpawnMinionWave", [](GameManager& m, const relay::CallInfo&, const relay::ValueList& p) {
    Team team;
    if (!m.SenderTeam(p[0].GetOr<std::int32_t>(0), team) || !m.services_) return;
    const auto ids = p[1].GetOr<std::vector<std::int32_t>>({});
    if (ids.size() != m.MinionSpawnCount(team)) {
      GameDebug::LogWarning(GameDebug::Tag::Battle,
                            "Dropped a minion wave whose ids do not fit the spawn points");
      return;
    }
    m.services_->SpawnMinionWave(team, std::vector<int>(ids.begin(), ids.end()));
    // Red's wave has no sender offline either, so it rides on the local player's, with ids
    // allocated here.
    if (Client().offlineMode())
      m.services_->SpawnMinionWave(Team::Red, m.AllocateIds(m.MinionSpawnCount(Team::Red)));
  });
  bind("RegisterArenaUnit", [](GameManager& m, const relay::CallInfo&, const relay::ValueList& p) {
    Team team;
    if (!m.SenderTeam(p[0].GetOr<std::int32_t>(0), team) || !m.Arena()) return;
    m.Arena()->RegisterArenaUnit(team, p[1].GetOr<std::int32_t>(0));
  });
}

// The team's titan, made by the match's services, joins every lane of the arena.
void GameManager::MakeTitan(Team team, int syncId) {
  services_->CreateTitan(team, syncId);
  // The new titan is looked up by its sync id, so the services must have made it by the time
  // CreateTitan returns.
  auto* titan = dynamic_cast<Titan*>(BattleUnit::GetUnitBySyncId(syncId));
  if (titan && Arena()) Arena()->RegisterTitan(titan);
}

void GameManager::SpawnMonster(MonsterController* controller, SpawnLocator* locator) {
  relay::RelayView* view = View();
  // Nothing is launched here: the monster comes when the call's handler runs, on this device too.
  // A launch time SPAWN_DELAY ahead leaves the call time to reach the other device.
  if (!view || !controller || !locator) return;
  MatchCalls::Send(
      *view, "SpawnMonster",
      {LocalActor(), controller->Code(), Client().AllocateViewId(),
       static_cast<std::int32_t>(locator->Side()), Client().networkTime() + SPAWN_DELAY});
}

// [SECTION] lookups

const std::vector<BattleUnit*>& GameManager::UnitsWithin(Team mask) const {
  // One list per mask is kept and rebuilt when registryVersion_ has moved, so code that changes
  // units_ must raise the version. A new list starts at ~0, which differs from the counter and
  // forces the first fill.
  auto it = std::find_if(byMask_.begin(), byMask_.end(),
                         [mask](const MaskList& l) { return l.mask == mask; });
  if (it == byMask_.end()) it = byMask_.insert(byMask_.end(), MaskList{mask, ~0ull, {}});
  if (it->version != registryVersion_) {
    it->units.clear();
    for (BattleUnit* u : units_)
      if (TeamUtils::Contains(mask, u->Team())) it->units.push_back(u);
    it->version = registryVersion_;
  }
  return it->units;
}

std::vector<Titan*> GameManager::GetTitans() const {
  std::vector<Titan*> out;
  for (const auto& [team, titan] : titans_)
    if (titan) out.push_back(titan.Get());
  return out;
}

Titan* GameManager::GetTitan(Team team) const {
  // Null until the team's titan has been created, and again after an unload.
  auto it = titans_.find(team);
  return it != titans_.end() ? it->second.Get() : nullptr;
}

MonsterController* GameManager::GetMonsterController(Team team, const std::string& code) const {
  auto it = monsterControllers_.find(team);
  if (it == monsterControllers_.end()) return nullptr;
  for (const auto& c : it->second)
    if (c->Code() == code) return c.get();
  return nullptr;
}

std::vector<MonsterController*> GameManager::MonsterControllers(Team team) const {
  std::vector<MonsterController*> out;
  auto it = monsterControllers_.find(team);
  if (it != monsterControllers_.end())
    for (const auto& c : it->second) out.push_back(c.get());
  return out;
}

// [SECTION] registry

void GameManager::OnUnitCreated(BattleUnit* unit) {
  // The event also reports units of other worlds; without this test they would enter this match's
  // registry.
  if (!engine::SameWorld(unit, this)) return;
  if (ArenaLogic* arena = Arena())
    for (const BuffPtr& buff : arena->GetBuffs(unit->Team())) unit->AddBuff(buff);
  UnitTokens tokens;
  tokens.unit = engine::Ref<BattleUnit>(unit);
  tokens.dispose = unit->OnDispose.Add(this, [this](BattleUnit* u) { OnUnitDispose(u); });
  units_.push_back(unit);
  ++registryVersion_;
  if (auto* titan = dynamic_cast<Titan*>(unit)) {
    titans_[titan->Team()] = engine::Ref<Titan>(titan);
    tokens.defeated = unit->OnDefeated.Add(
        this, [this](BattleUnit* t, BattleUnit* by) { OnTitanDefeated(t, by); });
  } else if (auto* monster = dynamic_cast<Monster*>(unit)) {
    tokens.cast =
        monster->OnCastSkill.Add(this, [this](Monster* m, float cost) { OnCastSkill(m, cost); });
  }
  unitTokens_.push_back(tokens);
}

void GameManager::OnUnitDispose(BattleUnit* unit) {
  auto t = std::find_if(unitTokens_.begin(), unitTokens_.end(),
                        [unit](const UnitTokens& x) { return x.unit.Get() == unit; });
  if (t != unitTokens_.end()) {
    if (auto* m = dynamic_cast<Monster*>(unit); m && t->cast) m->OnCastSkill.Remove(t->cast);
    unit->OnDispose.Remove(t->dispose);
    unitTokens_.erase(t);
  }
  // The registry holds raw pointers, so the unit must leave before it is gone. The new version
  // makes UnitsWithin drop it from its lists as well.
  units_.erase(std::remove_if(units_.begin(), units_.end(),
                              [unit](const BattleUnit* u) { return u == unit; }),
               units_.end());
  ++registryVersion_;
}

// No floor at zero: the cast tested the energy before it was asked for.
void GameManager::OnCastSkill(Monster* caster, float cost) {
  // Blue's energy belongs to the local player, so a cast that is not local is charged to Red.
  float& energy = caster->IsLocal() ? blueTeamEnergy_ : redTeamEnergy_;
  energy -= cost;
}

}  // namespace game
