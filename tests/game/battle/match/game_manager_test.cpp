#include "game/battle/match/game_manager.h"

#include <gtest/gtest.h>

#include "engine/runtime/time.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/units/titan.h"
#include "tests/common/match_harness.h"

namespace {

using game::Team;
using match_harness::MatchWorld;

TEST(GameManager, OfflineMatchLoadsThroughItsStagesAndPlaysOnNetworkTime) {
  MatchWorld world;
  auto& d = world.AddOffline();
  int loaded = 0, started = 0;
  d.manager->OnGameLoaded.Add([&](game::GameManager*) { ++loaded; });
  d.manager->OnGameStarted.Add([&](game::GameManager*) { ++started; });
  d.manager->Load();
  ASSERT_TRUE(world.RunUntil([&] { return loaded == 1; }));
  // Offline one "CreateTitan" makes both titans; the stage waited for them.
  EXPECT_NE(d.manager->GetTitan(Team::Blue), nullptr);
  EXPECT_NE(d.manager->GetTitan(Team::Red), nullptr);
  EXPECT_EQ(d.manager->MonsterControllers(Team::Blue).size(), 2u);
  EXPECT_EQ(d.manager->MonsterControllers(Team::Red).size(), 2u);
  EXPECT_FALSE(d.manager->Playing());
  world.Run(0.9);
  EXPECT_EQ(started, 0) << "the get-ready wait lasts GetReadyTime of network time";
  ASSERT_TRUE(world.RunUntil([&] { return started == 1; }, 0.3));
  EXPECT_FLOAT_EQ(d.manager->BlueTeamEnergy(), 2.0f);
  // A late handler is greeted at once while playing.
  int late = 0;
  d.manager->OnGameStarted.Add([&](game::GameManager*) { ++late; });
  EXPECT_EQ(late, 1);
}

TEST(GameManager, TwoDevicesOverTheLoopbackRelayPassTheBarriersAndStart) {
  MatchWorld world;
  ASSERT_TRUE(world.AddPair());
  ASSERT_TRUE(world.LoadAndPlay());
  for (int i = 0; i < 2; ++i) {
    auto& d = world.device(i);
    d.Use();
    EXPECT_NE(d.manager->GetTitan(Team::Blue), nullptr);
    EXPECT_NE(d.manager->GetTitan(Team::Red), nullptr);
    // Two barriers, one ready each per device.
    EXPECT_EQ(d.manager->PlayersReady(), 4);
  }
}

TEST(GameManager, AnInvalidAssetAnswerEndsTheLoadWithAnError) {
  MatchWorld world;
  auto& d = world.AddOffline();
  d.services->assetError = "GetGameAssets: no valid answer";
  std::string error;
  d.manager->OnLoadError().Add([&](game::ILoader*, const std::string& e) { error = e; });
  d.manager->Load();
  world.Run(0.5);
  EXPECT_EQ(error, "GetGameAssets: no valid answer");
  EXPECT_FALSE(d.manager->IsLoaded());
}

}  // namespace

namespace {

TEST(GameManager, ReadyBarriersHoldWhateverOrderTheReadiesAndResetsArriveIn) {
  // Each device holds its final assets until the test lets it go: the device let go first sends
  // its reset and its next ready before the other has even passed the first barrier.
  struct Case {
    const char* name;
    int first;     // device let go first (-1: both in the same frame)
    double pause;  // seconds before the other one
  };
  const Case cases[] = {{"alice first", 0, 0.5},
                        {"bob first", 1, 0.5},
                        {"same frame", -1, 0.0},
                        {"alice just before", 0, 1.0 / 60.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchWorld world;
    ASSERT_TRUE(world.AddPair());
    for (int i = 0; i < 2; ++i) world.device(i).services->holdFinalAssets = true;
    for (int i = 0; i < 2; ++i) {
      world.device(i).Use();
      world.device(i).manager->Load();
    }
    ASSERT_TRUE(world.RunUntil([&] {
      return world.device(0).services->pendingFinal && world.device(1).services->pendingFinal;
    }));
    auto release = [&](int i) {
      world.device(i).Use();
      auto done = std::move(world.device(i).services->pendingFinal);
      world.device(i).services->holdFinalAssets = false;
      done("");
    };
    if (c.first < 0) {
      release(0);
      release(1);
    } else {
      release(c.first);
      world.Run(c.pause);
      EXPECT_FALSE(world.device(c.first).manager->IsLoaded()) << "the second barrier waits";
      release(1 - c.first);
    }
    ASSERT_TRUE(world.RunUntil(
        [&] { return world.device(0).manager->Playing() && world.device(1).manager->Playing(); }));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(world.device(i).manager->PlayersReady(), 4);
  }
}

TEST(GameManager, AnOpponentWhoLeavesDuringTheLoadEndsItWithAnError) {
  MatchWorld world;
  ASSERT_TRUE(world.AddPair());
  auto& a = world.device(0);
  a.services->holdFinalAssets = true;
  std::string error;
  a.manager->OnLoadError().Add([&](game::ILoader*, const std::string& e) { error = e; });
  a.Use();
  a.manager->Load();
  world.Run(0.5);
  a.manager->OpponentDisconnected();
  EXPECT_EQ(error, "The opponent left before the match began");
  a.services->pendingFinal = nullptr;
  world.Run(2.0);
  EXPECT_FALSE(a.manager->IsLoaded());
}

TEST(GameManager, PlayEndsOnceAndTheOfflineFinishBarrierPassesOnTheDevicesOwnReadies) {
  MatchWorld world;
  auto& d = world.AddOffline();
  ASSERT_TRUE(world.LoadAndPlay());
  std::vector<game::EndGameInfo> results;
  d.manager->OnGameResult.Add(
      [&](game::GameManager*, const game::EndGameInfo& info) { results.push_back(info); });
  game::Titan* red = d.manager->GetTitan(Team::Red);
  red->ReceiveDamage(nullptr, 700.0f, false);  // a third left: two points
  red->ReceiveDamage(nullptr, 400.0f, false);  // defeated: play ends
  EXPECT_FALSE(d.manager->Playing());
  world.Frame();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].winner, Team::Blue);
  EXPECT_EQ(results[0].p1Points, 3);
  EXPECT_TRUE(results[0].isBot);
  // A late defeat (the other titan) selects no second winner.
  d.manager->GetTitan(Team::Blue)->DoReceiveDamage(-1, 1e6f, false);
  world.Run(1.0);
  EXPECT_EQ(results.size(), 1u);
}

TEST(GameManager, FinishingUnloadsTwoSecondsLaterAndNothingOfTheMatchIsLeft) {
  MatchWorld world;
  auto& d = world.AddOffline();
  ASSERT_TRUE(world.LoadAndPlay());
  auto* controller = d.manager->GetMonsterController(Team::Blue, "01-000");
  d.manager->SpawnMonster(
      controller, d.Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Center, Team::Blue));
  world.Run(0.4);
  ASSERT_NE(controller->GetMonster(), nullptr);
  // A revive and a spawn still running when the match goes must not fire into the torn-down
  // match.
  controller->GetMonster()->ReceiveDamage(nullptr, 1e6f, false);
  d.manager->GetMonsterController(Team::Blue, "01-001")
      ->Spawn(d.Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Left, Team::Blue),
              d.client->AllocateViewId(), 3.0f);
  int finished = 0, unloaded = 0;
  d.manager->OnGameFinished.Add([&](game::GameManager*) { ++finished; });
  d.manager->OnGameUnloaded.Add([&](game::GameManager*) { ++unloaded; });
  d.manager->FinishGame();
  EXPECT_EQ(finished, 1);
  engine::Time::SetTimeScale(0.0f);  // the unload waits in real time
  world.Run(1.9);
  EXPECT_EQ(unloaded, 0);
  world.Run(0.2);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(unloaded, 1);
  world.Run(0.1);
  EXPECT_EQ(d.manager->Arena(), nullptr);
  EXPECT_TRUE(d.manager->MonsterControllers(Team::Blue).empty());
  EXPECT_EQ(game::BattleUnit::RegisteredCount(), 0u);
  EXPECT_FALSE(d.manager->IsLoaded());
  world.Run(12.0);
  EXPECT_EQ(game::BattleUnit::RegisteredCount(), 0u);
  // A new match loads again from the start; loading a loaded match unloads it first.
  ASSERT_TRUE(world.LoadAndPlay());
  EXPECT_NE(d.manager->GetTitan(Team::Red), nullptr);
  EXPECT_EQ(game::BattleUnit::RegisteredCount(), 2u);
  d.manager->Load();
  ASSERT_TRUE(world.RunUntil([&] { return d.manager->Playing(); }));
  world.Frame();
  EXPECT_EQ(game::BattleUnit::RegisteredCount(), 2u) << "the first match's titans are gone";
}

}  // namespace
