#pragma once
// The match harness: devices that each run an engine with a match controller, either two over
// the in-process loopback relay or one offline, on one manual clock stepped at a fixed 1/60 s.
// The match's outside services are stand-ins: asset answers at once (or the error a test
// sets), the small test arena ("scenes/TestArena" in the built-in assets) with its navigation
// baked at load, one test monster class (or the monsters' own skill classes), and titans made
// at the titan markers.
//
// Random draws come from a seeded source, so a run is the same every time. The computer
// opponent of an offline match stays idle unless a test brings one (SetOpponentFactory).
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/runtime/engine.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/match_services.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/game_types.h"
#include "game/services/unit_profile.h"
#include "tests/common/content_bundles.h"
#include "tests/common/loopback_frames.h"
#include "tests/platform/relay/relay_test_support.h"

namespace match_harness {

// The test arena's rules: each spawn point leads to the enemy titan; one fight group a lane.
class TestArena : public game::ArenaLogic {
 public:
  std::vector<std::pair<game::Team, int>> arenaUnits;
  void Load(const std::vector<engine::GameObject*>& roots) override {
    ArenaLogic::Load(roots);
    using Side = game::SpawnLocator::SpawnSide;
    for (Side s : {Side::Left, Side::Center, Side::Right})
      LinkSpawnTarget<game::TitanLocator>(s, false);
    CreateFightGroup(Side::Left, Side::Right);
    CreateFightGroup(Side::Center, Side::Center);
    CreateFightGroup(Side::Right, Side::Left);
  }
  void RegisterArenaUnit(game::Team team, int syncId) override {
    arenaUnits.emplace_back(team, syncId);
  }
};

// The monster class of the test army: it records its casts.
class TestMonster : public game::Monster {
 public:
  TestMonster() = default;
  TestMonster(const TestMonster& o) : Monster(o) {}
  int casts = 0;
  float CalculateHeight() const override { return 2.0f; }
  // The stream callback, for tests that feed it by hand.
  void Serialize(relay::StateStream& stream) { OnSerializeView(stream); }
  void DoCastSkill(const relay::ValueList& parameters) override {
    Monster::DoCastSkill(parameters);
    ++casts;
  }
};

// A computer opponent that does nothing: offline matches of the harness play only what the
// test plays.
class IdleOpponent : public game::IBaseAI {
 public:
  void Init() override {}
  void UpdateLogic() override {}
};

class TestTitan : public game::Titan {
 public:
  TestTitan() = default;
  TestTitan(const TestTitan& o) : Titan(o) {}
  float CalculateHeight() const override { return 4.0f; }
};

// Makes the engine's, the game's and the harness's classes known (once per process).
inline void RegisterHarnessTypes() {
  static bool registered = [] {
    game::RegisterAllTypes();
    game::ArenaLogic::RegisterArena<TestArena>("test");
    return true;
  }();
  (void)registered;
}

// A monster record of the test army.
inline std::unique_ptr<game::MonsterData> TestMonsterData(const std::string& code) {
  auto data = std::make_unique<game::MonsterData>();
  auto& p = data->Profile;
  p.Properties.Code = code;
  p.Properties.ReviveTime = 10.0f;
  p.combat.BaseHitPoints = 200;
  p.combat.BaseMinDamage = 10;
  p.combat.BaseMaxDamage = 10;
  p.combat.AttackRange = 1.5f;
  p.combat.SightRange = 8.0f;
  p.combat.MoveSpeed = 3.0f;
  p.combat.AttackSpeed = 1.0f;
  p.levelUp.HitPointsFactor = 1.1f;
  p.levelUp.DamageFactor = 1.1f;
  p.levelUp.SkillFactor = 1.1f;
  p.Skill.Cost = 3;
  p.Skill.Cooldown = 8.0f;
  p.Skill.BaseDamage = 20;
  p.Init(1);
  return data;
}

inline game::TitanData::TitanProfile TestTitanProfile(int hitPoints = 1000) {
  game::TitanData::TitanProfile p;
  p.combat.BaseHitPoints = hitPoints;
  p.combat.BaseMinDamage = 20;
  p.combat.BaseMaxDamage = 20;
  p.combat.AttackRange = 3.0f;
  p.combat.SightRange = 6.0f;
  p.Init(1);
  return p;
}

inline game::BattleParams TestBattleParams() {
  game::BattleParams b;
  b.GetReadyTime = 1.0f;
  b.GameTime = 180;
  b.MinionWave = 30.0f;
  b.InitEnergy = 2.0f;
  b.EnergyFill = 0.5f;
  b.MaxEnergy = 10.0f;
  return b;
}

class TestServices : public game::MatchServices {
 public:
  explicit TestServices(relay::RelayClient& client) : client_(client) {}

  std::string assetError;        // non-empty: the asset answer is invalid
  bool holdFinalAssets = false;  // the final assets wait in `pendingFinal`
  Done pendingFinal;
  std::vector<std::string> army = {"01-000", "01-001"};
  // "test": the small test arena; "forest": the forest arena of the default contents, with its
  // record from the seed title data (`arenaParams`, which a test may change first).
  std::string arena = "test";
  game::ArenaParams arenaParams;
  std::string arenaError;  // why the last arena could not be made
  int level = 1;
  std::map<std::string, std::unique_ptr<game::MonsterData>> monsters;
  std::vector<std::pair<game::Team, std::vector<int>>> waves;
  // Set: each wave also makes its minions from this model, as the game does.
  engine::Ref<engine::GameObject> minionModel;
  game::TitanData::MinionProfile minionProfile;
  engine::Ref<engine::GameObject> monsterTemplate;
  // False: the army's monsters are TestMonsters (the template carries one); true: each is of
  // its code's own skill class.
  bool skillClasses = false;
  // The model template of a code (the others use `monsterTemplate`).
  std::map<std::string, engine::Ref<engine::GameObject>> models;
  int titanHitPoints = 1000;

  // The result report: the queries sent, the rewards answered (after `pendingRewards` answers
  // that the other device's result is not in yet), and what the tutorial and analytics heard.
  std::vector<game::SetGameResultQuery> resultQueries;
  int rewardQueries = 0;
  int pendingRewards = 0;
  std::string rewardsError;  // non-empty: the rewards answer is an error record
  std::string resultError;   // non-empty: the "SetGameResult" answer is an error record
  game::CalculateRewardResult rewards = [] {
    game::CalculateRewardResult r;
    r.Reward = 12;
    r.Gold = 50;
    return r;
  }();
  game::TutorialSteps::STEP tutorialStep = game::TutorialSteps::STEP::END;
  std::vector<std::string> tutorial;  // "start GAME_1", "complete GAME_1" ...
  std::vector<std::pair<std::string, float>> analytics;
  std::vector<std::string> usedMonsters;

  std::vector<game::GamePlayer> Players() override {
    std::vector<game::GamePlayer> out;
    if (const relay::Room* room = client_.currentRoom()) {
      for (const relay::Player& p : room->players)
        if (p.isLocal)
          out.insert(out.begin(), game::GamePlayer(p));
        else
          out.emplace_back(p);
    }
    return out;
  }
  const game::GamePlayer* GetPlayerByActorID(int actorId) override {
    players_ = Players();
    for (const game::GamePlayer& p : players_)
      if (client_.offlineMode() ? p.IsLocal() : p.ActorID() == actorId) return &p;
    return nullptr;
  }
  void PrepareAssets(const std::vector<std::string>&, Done done) override { done(assetError); }
  void FinishAssets(const std::vector<std::string>&, Done done) override {
    if (holdFinalAssets) {
      pendingFinal = std::move(done);
      return;
    }
    done("");
  }
  void LoadContents(game::LoadStage& stage, Done) override { stage.Complete(); }
  game::ArenaLogic* CreateArena(game::GameManager& manager, std::string& error) override {
    const bool forest = arena == "forest";
    if (forest && !bundle_) {
      bundle_ = content_bundles::Open("bundles/linux/arenas/forest", &error);
      if (!bundle_) return nullptr;
      if (arenaParams.Properties.empty()) arenaParams = content_bundles::ArenaParams("forest");
    }
    const char* sceneName = forest ? "forest" : "TestArena";
    engine::Scene* scene =
        engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Additive);
    if (!scene) {
      error = std::string("The arena scene ") + sceneName + " did not load";
      return nullptr;
    }
    roots_.clear();
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      roots_.emplace_back(root);
      if (auto* surface = root->GetComponent<engine::NavMeshSurface>())
        if (!surface->hasData()) surface->BuildNavMesh();
    }
    game::ArenaLogic::Source source{forest ? "forest" : "test", scene->GetRootGameObjects(),
                                    nullptr, forest ? &arenaParams : nullptr};
    game::ArenaLogic* logic = game::ArenaLogic::Create(source, manager.gameObject(), &error);
    arenaError = error;
    return logic;
  }
  std::vector<game::MonsterControllerData> MonsterControllers(game::Team team) override {
    if (!monsterTemplate) {
      auto* model = engine::GameObject::Create("Monster Model");
      engine::GameObject::Create("{skill}", model->transform());
      if (!skillClasses) model->AddComponent<TestMonster>();
      model->SetActive(false);
      monsterTemplate = engine::Ref<engine::GameObject>(model);
    }
    std::vector<game::MonsterControllerData> out;
    for (const std::string& code : army) {
      auto& data = monsters[std::to_string(static_cast<int>(team)) + code];
      if (!data) data = TestMonsterData(code);
      auto model = models.find(code);
      out.push_back(
          {team, code, model != models.end() ? model->second : monsterTemplate, data.get(), level});
    }
    return out;
  }
  void CreateTitan(game::Team team, int syncId) override {
    game::GameManager* manager = game::GameManager::GetInstance();
    auto* locator = manager->Arena()->GetLocator<game::TitanLocator>(team);
    auto* go = engine::GameObject::Create(team == game::Team::Blue ? "Titan Blue" : "Titan Red");
    go->transform()->SetPosition(locator->Position());
    go->AddComponent<TestTitan>()->Init(team, TestTitanProfile(titanHitPoints), locator, syncId);
  }
  void SpawnMinionWave(game::Team team, const std::vector<int>& syncIds) override {
    waves.emplace_back(team, syncIds);
    if (!minionModel) return;
    // As the game does: one minion a lane, in lane order.
    game::GameManager* manager = game::GameManager::GetInstance();
    std::size_t next = 0;
    using Side = game::SpawnLocator::SpawnSide;
    for (Side side : {Side::Left, Side::Center, Side::Right}) {
      game::SpawnLocator* point = manager->Arena()->GetSpawnLocator(side, team);
      if (!point || !point->CanSpawnMinion() || next >= syncIds.size()) continue;
      SpawnMinion(team, point, syncIds[next++]);
    }
  }
  // A minion portal's minions: the waves' model and profile.
  game::Minion* SpawnMinion(game::Team, game::SpawnLocator* point, int syncId) override {
    if (!minionModel) return nullptr;
    return game::Minion::Spawn(minionModel.Get(), point, syncId, minionProfile);
  }
  void UnloadContents() override {
    for (auto& r : roots_)
      if (r) engine::Object::Destroy(r.Get());
    roots_.clear();
  }
  void SetGameResult(const game::SetGameResultQuery& query,
                     std::function<void(const game::CloudScriptResult&)> done) override {
    resultQueries.push_back(query);
    if (!resultError.empty())
      return done(game::CloudScriptResult::BuildError<game::CloudScriptResult>(resultError));
    done(game::CloudScriptResult::BuildEmpty<game::CloudScriptResult>());
  }
  void CalculateRewards(std::function<void(const game::CalculateRewardResult&)> done) override {
    ++rewardQueries;
    if (pendingRewards > 0) {
      --pendingRewards;
      return done(game::CloudScriptResult::BuildError<game::CalculateRewardResult>(
          game::GameManager::REWARDS_PENDING));
    }
    if (!rewardsError.empty())
      return done(game::CloudScriptResult::BuildError<game::CalculateRewardResult>(rewardsError));
    done(rewards);
  }
  bool IsBot() override { return client_.offlineMode(); }
  int leaguePoints = 40;
  int LeaguePoints() override { return leaguePoints; }
  game::TutorialSteps::STEP TutorialStep() override { return tutorialStep; }
  void StartTutorialStep(game::TutorialSteps::STEP step) override {
    tutorial.push_back(std::string("start ") + game::TutorialSteps::Name(step));
    tutorialStep = step;
  }
  void CompleteTutorialStep(game::TutorialSteps::STEP step) override {
    tutorial.push_back(std::string("complete ") + game::TutorialSteps::Name(step));
  }
  void AnalyticsEvent(const std::string& name, float value) override {
    analytics.emplace_back(name, value);
  }
  void UsedMonsterEvent(const std::string& code) override { usedMonsters.push_back(code); }

 private:
  relay::RelayClient& client_;
  std::shared_ptr<engine::AssetBundle> bundle_;
  std::vector<game::GamePlayer> players_;
  std::vector<engine::Ref<engine::GameObject>> roots_;
};

inline engine::EngineDef HarnessEngineDef(const std::string& name) {
  engine::EngineDef def;
  def.persistentDataPath = (std::filesystem::temp_directory_path() /
                            ("match_harness_" + std::to_string(::getpid()) + "_" + name))
                               .string();
  return def;
}

// One device: an engine, its relay client and its match controller.
class Device {
 public:
  // `clock`: the relay client's clock (a manual one on the loopback relay; empty: the machine's).
  Device(relay::RelayClient::ClockFn clock, const std::string& user, bool offline)
      : engine(HarnessEngineDef(user)), user_(user) {
    engine.MakeCurrent();
    client = std::make_shared<relay::RelayClient>(relay::DefaultRelayClientDef(), std::move(clock));
    client->SetLog([](relay::LogLevel, const std::string&) {});
    client->SetAuthValues(relay::testing::AuthFor(user));
    client->SetUserId(user);
    engine.Service<game::RelayEngineService>().UseClient(client);
    if (offline) {
      client->SetOfflineMode(true);
      client->CreateRoom("", relay::RoomOptions{});
    }
    auto* go = engine::GameObject::Create("GameManager");
    manager = go->AddComponent<game::GameManager>();
    auto owned = std::make_unique<TestServices>(*client);
    services = owned.get();
    manager->SetServices(std::move(owned));
    manager->SetBattleParams(TestBattleParams());
    manager->SetOpponentFactory(
        [](game::GameManager&) { return std::make_unique<IdleOpponent>(); });
  }

  void Step(float dt) { engine.Step(dt); }
  // Makes this device's engine the one static calls act on (between steps).
  void Use() { engine.MakeCurrent(); }
  TestArena* Arena() const { return static_cast<TestArena*>(manager->Arena()); }

  engine::Engine engine;
  std::shared_ptr<relay::RelayClient> client;
  game::GameManager* manager = nullptr;
  TestServices* services = nullptr;

 private:
  std::string user_;
};

// The relay and the devices, stepped together frame by frame.
class MatchWorld : public test_common::LoopbackFrames {
 public:
  explicit MatchWorld(unsigned seed = 1234) : LoopbackFrames(10.0), random_(seed) {
    RegisterHarnessTypes();
    game::UnitProfile::Random() = [this] {
      return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
    };
  }
  ~MatchWorld() {
    devices_.clear();
    game::UnitProfile::Random() = &game::UnitProfile::DefaultRandom;
  }

  Device& AddOffline(const std::string& user = "solo") {
    devices_.push_back(std::make_unique<Device>(relay.clock.Fn(), user, true));
    return *devices_.back();
  }
  // A device that has not joined the relay yet (its match-making connects it).
  Device& AddUnconnected(const std::string& user) {
    devices_.push_back(std::make_unique<Device>(relay.clock.Fn(), user, false));
    return *devices_.back();
  }
  // Two devices in one room of the loopback relay: the first made it.
  bool AddPair(const std::string& a = "alice", const std::string& b = "bob") {
    devices_.push_back(std::make_unique<Device>(relay.clock.Fn(), a, false));
    devices_.push_back(std::make_unique<Device>(relay.clock.Fn(), b, false));
    Device& da = *devices_[devices_.size() - 2];
    Device& db = *devices_.back();
    da.client->Connect(relay.Transport(), "1.0");
    db.client->Connect(relay.Transport(), "1.0");
    if (!RunUntil([&] { return da.client->inLobby() && db.client->inLobby(); })) return false;
    da.client->CreateRoom("", relay::RoomOptions{});
    Run(0.05);
    db.client->JoinRandomRoom();
    return RunUntil([&] {
      return da.client->inRoom() && db.client->inRoom() &&
             da.client->currentRoom()->playerCount() == 2 && da.client->timeSynchronized() &&
             db.client->timeSynchronized();
    });
  }
  Device& device(std::size_t i) { return *devices_[i]; }

  // Loads the match on every device and runs until all are playing.
  bool LoadAndPlay(double maxSeconds = 20.0) {
    for (auto& d : devices_) {
      d->Use();
      d->manager->Load();
    }
    return RunUntil(
        [&] {
          for (auto& d : devices_)
            if (!d->manager->Playing()) return false;
          return true;
        },
        maxSeconds);
  }

 protected:
  void StepDevices(float dt) override {
    for (auto& d : devices_) d->Step(dt);
  }

 private:
  std::mt19937 random_;
  std::vector<std::unique_ptr<Device>> devices_;
};

using test_common::LogCapture;

}  // namespace match_harness
