#include "game/battle/match/game_manager.h"

#include <gtest/gtest.h>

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
