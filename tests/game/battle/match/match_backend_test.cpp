// Two devices play a match over the loopback relay and report it into one embedded backend:
// the backend opens the match for both from their asset requests, pairs the two reports and
// pays each player once, and each device's end of match carries its own paid rewards.
#include <gtest/gtest.h>

#include "game/battle/match/game_manager.h"
#include "game/battle/units/titan.h"
#include "tests/common/match_backend.h"

namespace {

using game::Team;
using match_backend::BackendWorld;
using match_backend::ReportingServices;
using match_harness::Device;

TEST(MatchBackend, TwoDevicesReportAMatchThatTheBackendPairsAndPaysOnce) {
  BackendWorld world;
  const std::string alice = world.NewPlayer("alice-device");
  const std::string bob = world.NewPlayer("bob-device");
  ASSERT_FALSE(alice.empty());
  ASSERT_FALSE(bob.empty());
  ASSERT_TRUE(world.Pair(alice, bob));
  std::vector<std::vector<game::EndGameInfo>> ends(2);
  std::vector<ReportingServices*> services;
  for (std::size_t i = 0; i < 2; ++i) {
    Device& d = world.device(i);
    d.Use();
    ReportingServices& reporting = world.Report(i);
    reporting.titanHitPoints = 300;
    auto params = match_harness::TestBattleParams();
    params.GameTime = 4;
    d.manager->SetBattleParams(params);
    services.push_back(&reporting);
    d.manager->OnGameResult.Add(
        [&ends, i](game::GameManager*, const game::EndGameInfo& info) { ends[i].push_back(info); });
  }
  const int aliceGold = world.Gold(alice);
  const int bobGold = world.Gold(bob);
  ASSERT_TRUE(world.LoadAndPlay());

  // Alice defeats Bob's titan.
  Device& a = world.device(0);
  a.Use();
  a.manager->GetTitan(Team::Red)->ReceiveDamage(nullptr, 300.0f, false);
  ASSERT_TRUE(world.RunUntil([&] { return !ends[0].empty() && !ends[1].empty(); }, 15.0));

  ASSERT_EQ(services[0]->resultQueries.size(), 1u);
  ASSERT_EQ(services[1]->resultQueries.size(), 1u);
  EXPECT_EQ(services[0]->resultQueries[0].result, "Blue");
  EXPECT_EQ(services[0]->resultQueries[0].scoreDifference, 3);
  EXPECT_EQ(services[1]->resultQueries[0].result, "Red");
  EXPECT_EQ(services[1]->resultQueries[0].scoreDifference, -3);
  const game::CalculateRewardResult& won = ends[0][0].rewardsResult;
  const game::CalculateRewardResult& lost = ends[1][0].rewardsResult;
  ASSERT_TRUE(won.HasValidResponse()) << won.Error();
  ASSERT_TRUE(lost.HasValidResponse()) << lost.Error();
  EXPECT_EQ(ends[0][0].winner, Team::Blue);
  EXPECT_EQ(ends[1][0].winner, Team::Red);
  EXPECT_GT(won.Gold, lost.Gold);
  EXPECT_GT(won.LeaguePoints, lost.LeaguePoints);
  // Each was paid what its device shows, once: asking again pays nothing more.
  EXPECT_EQ(world.Gold(alice), aliceGold + won.Gold);
  EXPECT_EQ(world.Gold(bob), bobGold + lost.Gold);
  bool answered = false;
  a.Use();
  services[0]->CalculateRewards([&](const game::CalculateRewardResult&) { answered = true; });
  ASSERT_TRUE(world.RunUntil([&] { return answered; }, 1.0));
  EXPECT_EQ(world.Gold(alice), aliceGold + won.Gold);
}

}  // namespace
