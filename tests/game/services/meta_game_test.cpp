// The meta-game path from a fresh account against the embedded backend, on engine time: the
// tutorial's first steps, the first egg waited for and opened, a second egg opened early for
// crystals, an incubator bought, gold bought, a store egg, a real-money pack (reported twice,
// granted once), a titan unlocked and chosen, army moves saved, a monster level-up. The balances
// and the collection are printed after each step.
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/assets/scene_manager.h"
#include "engine/runtime/time.h"
#include "game/battle/match/game_manager.h"
#include "game/foundation/loader_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/cloud_script_records.h"
#include "game/services/currency_manager.h"
#include "game/services/egg_manager.h"
#include "game/services/monster_manager.h"
#include "game/services/platform_services.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/store_manager.h"
#include "game/services/titan_manager.h"
#include "game/services/title_manager.h"
#include "game/services/tutorial_manager.h"
#include "platform/backend/embedded_backend.h"
#include "tests/game/services/services_test_support.h"

namespace {

using services_test::ServicesFixture;

// The embedded backend on a clock that follows the engine's: the server's "now" is the test's
// start plus the engine time stepped so far.
class MetaGameTest : public ServicesFixture {
 protected:
  ~MetaGameTest() override { engine_.reset(); }

  bool Start() {
    NewEngine();
    const double base =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto session = game::DefaultBackendSessionDef();
    backend::EmbeddedBackendDef def;
    def.dataDir = session.dataDir;
    def.contentDir = session.contentDir;
    def.clock = [this, base] { return base + elapsed_.load(); };
    embedded_ = std::make_unique<backend::EmbeddedBackend>(def);
    game::BackendSession::Current().StartWith(embedded_->transport(),
                                              embedded_->baseUrl() + "/health");
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    return Pump([] {
      auto* manager = game::LoaderManager::GetInstance();
      return manager && manager->Loaded();
    });
  }

  void Step(float dt) {
    engine_->Step(dt);
    elapsed_ = engine::Time::realtimeSinceStartup();
  }
  bool Pump(const std::function<bool()>& done, int maxFrames = 6000) {
    return test_support::PumpFramesUntil([this] { Step(1.0f / 60.0f); }, done,
                                         {.maxFrames = maxFrames,
                                          .wall = std::chrono::seconds(20),
                                          .pause = std::chrono::microseconds(100)});
  }
  // Engine time in steps no longer than the engine's largest frame, so that scaled and
  // unscaled time (and the server clock) advance together.
  void Advance(double seconds) {
    const float dt = 1.0f / 3.0f;
    for (double t = 0; t < seconds; t += dt) Step(dt);
  }
  // Waits for every call in flight (and a few frames of follow-ups) to finish.
  bool Settle() {
    int quiet = 0;
    return Pump([&] {
      quiet = game::BackendSession::Current().Client().pendingCalls() == 0 ? quiet + 1 : 0;
      return quiet > 30;
    });
  }

  static void Print(const std::string& step) {
    auto& currency = game::CurrencyManager::GetInstance();
    auto& monsters = game::MonsterManager::GetInstance();
    std::ostringstream line;
    line << "[meta] " << step << ": gold " << currency.Gold() << ", crystals "
         << currency.Crystals() << ", army";
    for (const auto& [slot, m] : monsters.battleArmyMonsters)
      line << " " << slot << ":" << m->Code();
    line << ", owned";
    if (auto* data = game::PlayerDataManager::GetInstance())
      for (const auto& m : data->MonstersData().Monsters)
        line << " " << m.Code << "x" << m.Count << "@" << m.Level;
    if (auto* titan = game::TitanManager::GetInstance().CurrentTitan)
      line << ", titan " << titan->ItemId();
    std::cout << line.str() << std::endl;
  }

  int Gold() { return game::CurrencyManager::GetInstance().Gold(); }
  int Crystals() { return game::CurrencyManager::GetInstance().Crystals(); }

  bool ReloadPlayerData() {
    bool loaded = false;
    auto* data = game::PlayerDataManager::GetInstance();
    auto token = data->OnDataLoaded.Add([&] { loaded = true; });
    data->LoadData();
    const bool ok = Pump([&] { return loaded; });
    data->OnDataLoaded.Remove(token);
    return ok && Settle();
  }

  std::atomic<double> elapsed_{0.0};
  std::unique_ptr<backend::EmbeddedBackend> embedded_;
};

TEST_F(MetaGameTest, FreshAccountPlaysTheMetaGamePath) {
  ASSERT_TRUE(Start()) << console_.Dump();
  ASSERT_TRUE(Settle());
  auto* backendConnection = game::PlayFabManager::GetInstance();
  auto& monsters = game::MonsterManager::GetInstance();
  auto& eggs = game::EggManager::GetInstance();
  auto& titans = game::TitanManager::GetInstance();
  auto& store = game::StoreManager::GetInstance();
  auto* tutorial = game::TutorialManager::GetInstance();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(monsters.battleArmyMonsters.size(), 5u);
  EXPECT_EQ(monsters.battleArmyMonsters.at(0)->state, game::MonsterData::STATE::LEADER);
  EXPECT_EQ(monsters.collectionMonsters.size(), monsters.Monsters().size() - 5);
  EXPECT_EQ(tutorial->TutorialStep, game::TutorialSteps::STEP::INIT);
  Print("fresh account");
  const int startGold = Gold();
  const int startCrystals = Crystals();

  // The tutorial match: played, then its end screen left -> the egg tutorial starts.
  tutorial->StartTutorialStep(game::TutorialSteps::STEP::GAME_1);
  tutorial->CompleteTutorialStep(game::TutorialSteps::STEP::GAME_1);
  ASSERT_TRUE(Settle());
  game::GameManager::GetInstance()->FinishGame();
  EXPECT_EQ(tutorial->TutorialStep, game::TutorialSteps::STEP::EGG_CREATION);
  ASSERT_NE(tutorial->eggScreen, nullptr);
  Print("tutorial match done");

  // The first egg ("CreateFirstEgg" at this step), from two owned parents.
  std::shared_ptr<game::EggData> created;
  eggs.OnEggCreated.Add([&](game::EggData* egg) {
    for (const auto& e : eggs.Eggs())
      if (e.get() == egg) created = e;
  });
  eggs.CreateEgg(0, {monsters.GetMonster("01-000"), monsters.GetMonster("01-001")}, 0);
  ASSERT_TRUE(Pump([&] { return created != nullptr; })) << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(created->Data.Rank, 1);
  EXPECT_NEAR(std::chrono::duration<double>(created->RemainingIncubationTime()).count(), 1800, 5);
  EXPECT_FALSE(created->IsReadyToHatch());
  Print("first egg created");

  // Its overlay completes: step 2 stored, the level-up tutorial opens.
  tutorial->eggScreen->OnTutorialCompleted.Raise();
  EXPECT_EQ(tutorial->TutorialStep, game::TutorialSteps::STEP::MONSTER_LEVELUP);
  ASSERT_TRUE(Settle());

  // Waiting on engine time: ticks every 59 s, then ready.
  int ticks = 0;
  bool ready = false;
  created->OnTimeUpdate.Add([&](const game::TimeSpan&) { ++ticks; });
  eggs.OnEggReadyToHatch.Add([&](game::EggData* egg) { ready = ready || egg == created.get(); });
  Advance(1800 + 60);
  EXPECT_TRUE(ready);
  EXPECT_TRUE(created->IsReadyToHatch());
  EXPECT_GE(ticks, 30);

  game::MonsterData* hatched = nullptr;
  eggs.OpenEgg(created, 0, [&](const game::OpenEggResult& r) { hatched = r.GetMonsterData(); });
  ASSERT_TRUE(Pump([&] { return hatched != nullptr; })) << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(eggs.Eggs().empty());
  EXPECT_TRUE(hatched->IsAvailable());
  Print("first egg opened when ready (" + hatched->Code() + ")");

  // A second egg, opened early for crystals at the price the server asks.
  ASSERT_TRUE(ReloadPlayerData());
  created.reset();
  eggs.CreateEgg(0, {monsters.GetMonster("02-000"), monsters.GetMonster("03-000")}, 0);
  ASSERT_TRUE(Pump([&] { return created != nullptr; })) << console_.Dump();
  ASSERT_TRUE(Settle());
  Print("second egg created (rank " + std::to_string(created->Data.Rank) + ")");
  Advance(60);
  const game::TitleData* title = game::TitleManager::GetInstance().Data();
  ASSERT_NE(title, nullptr);
  const double remaining =
      std::chrono::duration<double>(created->RemainingIncubationTime()).count();
  const double total = std::chrono::duration<double>(created->TotalIncubationTime()).count();
  const int price = static_cast<int>(
      std::ceil(std::min(1.0, remaining / total) * *title->EggCosts.Rank.Find(created->Data.Rank)));
  const int crystalsBefore = Crystals();
  hatched = nullptr;
  eggs.OpenEgg(created, price, [&](const game::OpenEggResult& r) { hatched = r.GetMonsterData(); });
  ASSERT_TRUE(Pump([&] { return hatched != nullptr; })) << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Crystals(), crystalsBefore - price);
  Print("second egg opened early for " + std::to_string(price) + " crystals");

  // An incubator slot bought with gold.
  const int goldBeforeSlot = Gold();
  const int slotCost = title->IncubatorCosts.Find(1) ? *title->IncubatorCosts.Find(1) : 0;
  bool slotAnswered = false;
  game::BuyIncubatorSlotQuery slot;
  slot.ID = 1;
  slot.Cost = slotCost;
  backendConnection->CallCloudScript<game::BuyIncubatorSlotQuery>(
      slot, [&](const game::BuyIncubatorSlotResult& r) { slotAnswered = r.HasValidResponse(); },
      true, true);
  ASSERT_TRUE(Pump([&] { return slotAnswered; })) << console_.Dump();
  ASSERT_TRUE(ReloadPlayerData());
  EXPECT_EQ(Gold(), goldBeforeSlot - slotCost);
  EXPECT_EQ(game::PlayerDataManager::GetInstance()->IncubatorData().Incubators.at(1).State, 2);
  Print("incubator 1 bought");

  // Gold bought with crystals, and a gold bundle from the store.
  bool goldBought = false;
  game::BuyGoldWithGemsQuery gold;
  gold.gold = 100;
  const int goldBefore = Gold();
  backendConnection->CallCloudScript<game::BuyGoldWithGemsQuery>(
      gold, [&](const game::BuyGoldWithGemsResult& r) { goldBought = r.IsSuccessful; }, true, true);
  ASSERT_TRUE(Pump([&] { return goldBought; })) << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Gold(), goldBefore + 100);
  Print("100 gold bought");

  // A store egg: the container bought with crystals and consumed, then its monster drawn.
  ASSERT_FALSE(store.eggItems.empty());
  std::vector<std::string> purchased;
  store.OnSuccessfulVirtualPurchase.Add(
      [&](const std::string& id, const std::string& cls) { purchased.push_back(id + "/" + cls); });
  game::MonsterData* storeMonster = nullptr;
  store.OnSuccessfulEggPurchase.Add([&](game::MonsterData* m) { storeMonster = m; });
  const auto egg = store.eggItems.front();
  store.StartVirtualPurchase(egg);
  ASSERT_TRUE(Pump([&] { return !purchased.empty(); })) << console_.Dump();
  EXPECT_EQ(purchased.back(), egg.itemId + "/EggContainer");
  store.StartEggPurchase(egg.containerResultTables.front());
  ASSERT_TRUE(Pump([&] { return storeMonster != nullptr; })) << console_.Dump();
  monsters.OnEggHatch(storeMonster);
  ASSERT_TRUE(Settle());
  Print("store egg bought (" + storeMonster->Code() + ")");

  // A real-money pack: the store reports the purchase twice, the backend grants it once.
  ASSERT_FALSE(store.energyItems.empty());
  const auto& pack = store.energyItems.front();
  EXPECT_EQ(pack.itemPriceValue, 199);
  const int crystalsBeforePack = Crystals();
  const auto granted = pack.catalogItem.bundledVirtualCurrencies.at("EC");
  purchased.clear();
  store.StartRealPurchase(pack);
  ASSERT_TRUE(Pump([&] { return !purchased.empty(); })) << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Crystals(), crystalsBeforePack + static_cast<int>(granted));
  ASSERT_TRUE(game::PlatformServices::Current().Store().RedeliverLast());
  ASSERT_TRUE(Settle());
  backendConnection->UpdateCurrencies();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Crystals(), crystalsBeforePack + static_cast<int>(granted)) << "granted once";
  EXPECT_EQ(purchased.size(), 1u);
  Print("crystal pack bought");

  // A titan unlocked for crystals, then chosen for matches.
  game::TitanData* locked = nullptr;
  for (auto* t : titans.Titans())
    if (!t->IsAvailable()) locked = t;
  ASSERT_NE(locked, nullptr);
  const int titanPrice = game::TitleManager::GetInstance().GetNextTitanCrystalCost();
  EXPECT_EQ(titanPrice, 300);
  if (Crystals() < titanPrice) {
    // Top up with packs until the titan is affordable.
    while (Crystals() < titanPrice) {
      purchased.clear();
      store.StartRealPurchase(store.energyItems.back());
      ASSERT_TRUE(Pump([&] { return !purchased.empty(); }));
      ASSERT_TRUE(Settle());
    }
  }
  const int crystalsBeforeTitan = Crystals();
  game::TitanData* unlocked = nullptr;
  titans.OnTitanUnlocked.Add([&](game::TitanData* t) { unlocked = t; });
  titans.UnlockTitan(locked);
  ASSERT_TRUE(Pump([&] { return unlocked != nullptr; })) << console_.Dump();
  EXPECT_EQ(Crystals(), crystalsBeforeTitan - titanPrice);
  EXPECT_EQ(game::TitleManager::GetInstance().GetNextTitanCrystalCost(), 600);
  titans.SelectTitan(locked);
  ASSERT_TRUE(Pump([&] { return titans.CurrentTitan == locked; })) << console_.Dump();
  ASSERT_TRUE(Settle());
  Print("titan " + locked->ItemId() + " unlocked and chosen");

  // Army moves: an owned collection monster replaces the leader; then another becomes leader.
  // The hatches draw at random: store eggs are bought (crystal packs paying for them) until the
  // collection holds an owned monster to move into the army (bounded).
  for (int i = 0; i < 8 && !monsters.collectionMonsters.front()->IsAvailable(); ++i) {
    purchased.clear();
    store.StartRealPurchase(store.energyItems.back());
    ASSERT_TRUE(Pump([&] { return !purchased.empty(); }));
    storeMonster = nullptr;
    purchased.clear();
    store.StartVirtualPurchase(egg);
    ASSERT_TRUE(Pump([&] { return !purchased.empty(); })) << console_.Dump();
    store.StartEggPurchase(egg.containerResultTables.front());
    ASSERT_TRUE(Pump([&] { return storeMonster != nullptr; })) << console_.Dump();
    monsters.OnEggHatch(storeMonster);
    ASSERT_TRUE(Settle());
  }
  game::MonsterData* incoming = monsters.collectionMonsters.front();
  ASSERT_TRUE(incoming->IsAvailable());
  game::MonsterData* oldLeader = monsters.battleArmyMonsters.at(0);
  monsters.UseMonster(incoming, oldLeader);
  EXPECT_EQ(monsters.battleArmyMonsters.at(0), incoming);
  EXPECT_EQ(incoming->state, game::MonsterData::STATE::LEADER);
  EXPECT_EQ(oldLeader->state, game::MonsterData::STATE::COLLECTION);
  game::MonsterData* second = monsters.battleArmyMonsters.at(2);
  monsters.MakeLeaderMonster(second);
  EXPECT_EQ(monsters.battleArmyMonsters.at(0), second);
  EXPECT_EQ(monsters.battleArmyMonsters.at(2), incoming);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(ReloadPlayerData());
  const auto& stored = game::PlayerDataManager::GetInstance()->SelectionData().Monsters;
  ASSERT_EQ(stored.size(), 5u);
  for (const auto& entry : stored)
    EXPECT_EQ(monsters.battleArmyMonsters.at(entry.slotIndex)->Code(), entry.code);
  Print("army saved");

  // A monster level-up: accepted when the monster has the copies its next level needs.
  const auto& collection = game::PlayerDataManager::GetInstance()->MonstersData().Monsters;
  const game::PlayerData::MonstersStateData* candidate = &collection.front();
  for (const auto& m : collection)
    if (m.Count > candidate->Count) candidate = &m;
  const int needed = *title->MonsterLevel.Find(candidate->Level + 1);
  std::optional<bool> levelled;
  game::LevelUpMonsterQuery levelUp;
  levelUp.monsterID = candidate->Code;
  backendConnection->CallCloudScript<game::LevelUpMonsterQuery>(
      levelUp,
      [&](const game::LevelUpMonsterResult& r) {
        if (r.HasValidResponse()) levelled = r.Success;
      },
      true, true);
  ASSERT_TRUE(Pump([&] { return levelled.has_value(); })) << console_.Dump();
  EXPECT_EQ(*levelled, candidate->Count >= needed);
  ASSERT_TRUE(ReloadPlayerData());
  Print(std::string("level-up of ") + levelUp.monsterID + (*levelled ? " accepted" : " refused"));

  // Tutorial: the level-up overlay completes; step 3 is stored.
  tutorial->monsterScreen->OnTutorialCompleted.Raise();
  ASSERT_TRUE(Settle());

  // The analytics record holds the sinks of the path.
  std::ifstream events(persistent_ / "analytics" / "events.jsonl");
  std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("\"itemId\":\"CreateEggGold\""), std::string::npos);
  EXPECT_NE(all.find("\"itemId\":\"OpenEgg\""), std::string::npos);
  EXPECT_NE(all.find("Tutorial:Step02:Start"), std::string::npos);
  EXPECT_NE(all.find("Tutorial:Step03:Complete"), std::string::npos);
  EXPECT_NE(startGold + startCrystals, 0);

  // A new run of the same account: the tutorial resumes from the stored step.
  const std::string leader = second->Code();
  engine_.reset();
  embedded_.reset();
  ASSERT_TRUE(Start()) << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game::TutorialManager::GetInstance()->TutorialStep,
            game::TutorialSteps::STEP::MONSTER_LEVELUP);
  EXPECT_EQ(game::MonsterManager::GetInstance().battleArmyMonsters.at(0)->Code(), leader);
  Print("second run");
}

}  // namespace
