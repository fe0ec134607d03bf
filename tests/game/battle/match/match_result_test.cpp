// Energy, clock and the result of a match: the points in thirds, the winner, the two backend
// calls, the tutorial steps and analytics of a match.
#include <gtest/gtest.h>

#include <optional>

#include "engine/tween/tween_manager.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "tests/common/match_harness.h"

namespace {

using game::Team;
using game::TutorialSteps;
using match_harness::Device;
using match_harness::MatchWorld;

// A short offline match whose titans have 300 hit points, so that thirds are exact integers.
Device& ShortMatch(MatchWorld& world, int gameTime = 3) {
  // The world owns the device, so the reference is good only as long as the world. Callers finish
  // any further setup before LoadAndPlay.
  Device& d = world.AddOffline();
  auto params = match_harness::TestBattleParams();
  params.GameTime = gameTime;
  d.manager->SetBattleParams(params);
  d.services->titanHitPoints = 300;
  return d;
}

// Collects the results a manager raises. The handler holds this object's address and is not
// removed, so a Results must stay where it was built; the two-device test keeps them behind
// unique_ptr for that reason.
struct Results {
  explicit Results(game::GameManager& manager) {
    manager.OnGameResult.Add(
        [this](game::GameManager*, const game::EndGameInfo& info) { infos.push_back(info); });
  }
  // A list and not a single value, so that a result raised twice would show.
  std::vector<game::EndGameInfo> infos;
};

TEST(MatchResult, PointsAreThirdsOfTheOtherTitanTakenInSinglePrecision) {
  struct Case {
    const char* name;
    // Damage dealt to each titan before the clock runs out. Damage to Red earns p1 its points, and
    // damage to Blue earns p2's.
    float redDamage, blueDamage;
    bool disconnect;
    Team winner;
    int p1, p2;
    const char* result;
    // 1 for a local win, 0 for a draw and -1 for a loss, whatever the margin.
    float analytics;
  };
  // Points are the lost share of hit points times three, cut to a whole number: 210 of 300 leaves
  // 90, and (1 - 90/300) * 3 = 2.1 gives 2. When the opponent leaves, the local player wins: a
  // trailing 0-2 becomes 1-0, while a leading 2-1 stands.
  const Case cases[] = {
      {"both untouched, the clock ends", 0, 0, false, Team::Neutral, 0, 0, "Neutral", 0.0f},
      // (1 - 200/300) * 3 is just short of 1 in float, and (1 - 100/300) * 3 just short of 2.
      {"two thirds left scores nothing", 100, 0, false, Team::Neutral, 0, 0, "Neutral", 0.0f},
      {"one third left scores one", 200, 0, false, Team::Blue, 1, 0, "Blue", 1.0f},
      {"the local titan nearly gone", 0, 210, false, Team::Red, 0, 2, "Red", -1.0f},
      {"a defeated titan scores three", 300, 0, false, Team::Blue, 3, 0, "Blue", 1.0f},
      {"the opponent leaves a trailing player", 0, 210, true, Team::Blue, 1, 0, "Blue", 1.0f},
      {"the opponent leaves a leading player", 210, 200, true, Team::Blue, 2, 1, "Blue", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchWorld world;
    Device& d = ShortMatch(world);
    Results results(*d.manager);
    ASSERT_TRUE(world.LoadAndPlay());
    if (c.redDamage > 0) d.manager->GetTitan(Team::Red)->ReceiveDamage(nullptr, c.redDamage, false);
    if (c.blueDamage > 0)
      d.manager->GetTitan(Team::Blue)->ReceiveDamage(nullptr, c.blueDamage, false);
    if (c.disconnect) d.manager->OpponentDisconnected();
    // Rows with neither a defeat nor a disconnect end by the 3 s clock, well inside this limit.
    ASSERT_TRUE(world.RunUntil([&] { return !results.infos.empty(); }, 5.0));
    // A match ended early by defeat or disconnect still has its clock time ahead; running past it
    // would bring out a second result.
    world.Run(4.0);
    ASSERT_EQ(results.infos.size(), 1u) << "one result a match";
    const game::EndGameInfo& info = results.infos[0];
    EXPECT_EQ(info.winner, c.winner);
    EXPECT_EQ(info.p1Points, c.p1);
    EXPECT_EQ(info.p2Points, c.p2);
    EXPECT_EQ(info.isOpponentDisconnected, c.disconnect);
    EXPECT_TRUE(info.isBot);
    EXPECT_EQ(info.rewardsResult.Gold, 50);
    ASSERT_EQ(d.services->resultQueries.size(), 1u);
    const auto& query = d.services->resultQueries[0];
    EXPECT_FALSE(query.opponentID.has_value()) << "no opponent player against the computer";
    EXPECT_EQ(query.result, c.result);
    EXPECT_EQ(query.scoreDifference, c.p1 - c.p2);
    EXPECT_EQ(d.services->rewardQueries, 1);
    ASSERT_EQ(d.services->analytics.size(), 1u);
    EXPECT_EQ(d.services->analytics[0].first, "Game:Results:Bot");
    EXPECT_EQ(d.services->analytics[0].second, c.analytics);
  }
}

TEST(MatchResult, TheRewardsAreAskedForWhateverTheResultAnswerAndAgainWhileThePairIsPending) {
  MatchWorld world;
  Device& d = ShortMatch(world);
  d.services->resultError = "SetGameResult: no valid answer";
  // Two answers say the pair is still pending and the next one carries the rewards, which makes
  // the three queries expected below. The failed result report above must not stop the asking.
  d.services->pendingRewards = 2;
  Results results(*d.manager);
  ASSERT_TRUE(world.LoadAndPlay());
  ASSERT_TRUE(world.RunUntil([&] { return d.services->rewardQueries == 1; }, 4.0));
  // Half the delay between rounds keeps this check before the second query.
  world.Run(game::GameManager::REWARDS_ROUND_DELAY * 0.5);
  EXPECT_TRUE(results.infos.empty()) << "the result waits for the rewards";
  ASSERT_TRUE(world.RunUntil([&] { return !results.infos.empty(); }, 4.0));
  EXPECT_EQ(d.services->rewardQueries, 3);
  EXPECT_EQ(results.infos[0].rewardsResult.Reward, 12);

  // An invalid rewards answer is carried with its rewards zero and the league points as they
  // were.
  MatchWorld second;
  Device& e = ShortMatch(second);
  e.services->rewardsError = "CalculateRewards: no valid answer";
  Results failed(*e.manager);
  ASSERT_TRUE(second.LoadAndPlay());
  ASSERT_TRUE(second.RunUntil([&] { return !failed.infos.empty(); }, 5.0));
  EXPECT_FALSE(failed.infos[0].rewardsResult.IsValid());
  EXPECT_EQ(failed.infos[0].rewardsResult.Gold, 0);
  EXPECT_EQ(failed.infos[0].rewardsResult.LeaguePoints, 40);
}

TEST(MatchResult, EnergiesRefillToTheirCapAndACastSpendsWithoutAFloor) {
  MatchWorld world;
  // Three minutes, so that the clock cannot end the match during the 22 s of refilling and the
  // cast.
  Device& d = ShortMatch(world, 180);
  ASSERT_TRUE(world.LoadAndPlay());
  world.Run(2.0);
  // InitEnergy 2, 0.5 a second.
  EXPECT_NEAR(d.manager->BlueTeamEnergy(), 3.0f, 0.02f);
  EXPECT_NEAR(d.manager->RedTeamEnergy(), 3.0f, 0.02f);
  // Twenty seconds at 0.5 would add 10 to the 3 already there; the exact comparisons below hold
  // only if the refill stops at the cap.
  world.Run(20.0);
  EXPECT_EQ(d.manager->BlueTeamEnergy(), d.manager->MaxEnergy());
  EXPECT_EQ(d.manager->RedTeamEnergy(), d.manager->MaxEnergy());
  EXPECT_NEAR(d.manager->TimeLeft(), 180.0f - 22.0f, 0.1f);

  auto* controller = d.manager->GetMonsterController(Team::Blue, "01-000");
  d.manager->SpawnMonster(
      controller, d.Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Center, Team::Blue));
  ASSERT_TRUE(world.RunUntil([&] { return controller->GetMonster() != nullptr; }, 2.0));
  // Set after the launch, so that neither its cost nor the refill matters. No frame runs between
  // here and the checks, so the cast is the only change.
  d.manager->SetBlueTeamEnergy(1.0f);
  controller->GetMonster()->CastSkill(false);  // a cast whose own test let it through
  // The skill costs 3, so 1 goes down to -2 and is not held at zero.
  EXPECT_NEAR(d.manager->BlueTeamEnergy(), 1.0f - 3.0f, 1e-4f);
  // Red was at its cap and stays there: a cast draws on its own side's energy only.
  EXPECT_EQ(d.manager->RedTeamEnergy(), d.manager->MaxEnergy());
}

TEST(MatchResult, TutorialMatchesMoveTheTutorialOnAndTheFirstHasNoClock) {
  struct Case {
    TutorialSteps::STEP step;
    // Compared as a whole list, so the order counts and an extra step fails; an empty list means
    // that a match after the tutorial records none.
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {TutorialSteps::STEP::INIT, {"start GAME_1", "complete GAME_1"}},
      {TutorialSteps::STEP::MONSTER_LEVELUP, {"start GAME_2", "complete GAME_2", "start END"}},
      {TutorialSteps::STEP::END, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TutorialSteps::Name(c.step));
    MatchWorld world;
    Device& d = ShortMatch(world);
    d.services->tutorialStep = c.step;
    Results results(*d.manager);
    ASSERT_TRUE(world.LoadAndPlay());
    EXPECT_EQ(d.services->usedMonsters, (std::vector<std::string>{"01-000", "01-001"}));
    world.Run(4.0);  // past the game time
    const bool firstTutorial = c.step == TutorialSteps::STEP::INIT;
    EXPECT_EQ(d.manager->Playing(), firstTutorial) << "only the first tutorial match has no clock";
    if (firstTutorial) {
      // After 4 s the time left is still exactly the 3 s it began with: the clock never started.
      EXPECT_EQ(d.manager->TimeLeft(), 3.0f);
      // Without a clock only a defeat can end this match, so the titan gets far more damage than
      // its 300 hit points.
      d.manager->GetTitan(Team::Red)->ReceiveDamage(nullptr, 1e6f, false);
    }
    ASSERT_TRUE(world.RunUntil([&] { return !results.infos.empty(); }, 5.0));
    EXPECT_EQ(d.services->tutorial, c.expected);
  }
}

// Two engines over the loopback relay: each reports its own side of the same result, so the
// backend can pair them (opposite results, differences that cancel, each naming the other).
TEST(MatchResult, TwoDevicesReportMirroredResultsByDefeatByClockAndByDisconnect) {
  enum class End { Defeat, Clock, Disconnect };
  for (End end : {End::Defeat, End::Clock, End::Disconnect}) {
    SCOPED_TRACE(static_cast<int>(end));
    MatchWorld world;
    ASSERT_TRUE(world.AddPair());
    std::vector<std::unique_ptr<Results>> results;
    for (int i = 0; i < 2; ++i) {
      // Each device works out its own result, so both get the same game time and titan hit points
      // before loading.
      Device& d = world.device(i);
      auto params = match_harness::TestBattleParams();
      params.GameTime = 4;
      d.manager->SetBattleParams(params);
      d.services->titanHitPoints = 300;
      results.push_back(std::make_unique<Results>(*d.manager));
    }
    ASSERT_TRUE(world.LoadAndPlay());
    Device& alice = world.device(0);
    Device& bob = world.device(1);
    alice.Use();
    // The Clock case has no branch: nobody is hit and the 4 s run out.
    if (end == End::Defeat) {
      // Alice's Red titan is Bob's Blue one, so the same defeat is a win by 3 for her and a loss
      // by 3 for him.
      alice.manager->GetTitan(Team::Red)->ReceiveDamage(nullptr, 300.0f, false);
    } else if (end == End::Disconnect) {
      // 20 of 300 is (1 - 280/300) * 3 = 0.2, which scores nothing. The difference of 1 expected
      // below therefore comes from the disconnect and not from the hit.
      alice.manager->GetTitan(Team::Red)->ReceiveDamage(nullptr, 20.0f, false);
      // Gives the hit time to pass through the relay before Bob leaves it.
      world.Run(0.2);
      bob.client->Disconnect();
      alice.Use();
      alice.manager->OpponentDisconnected();  // as match-making reports it
      ASSERT_TRUE(world.RunUntil([&] { return !results[0]->infos.empty(); }, 3.0));
      const auto& a = alice.services->resultQueries;
      ASSERT_EQ(a.size(), 1u);
      EXPECT_EQ(a[0].opponentID, std::optional<std::string>("bob")) << "kept from the load";
      EXPECT_EQ(a[0].result, "Blue");
      EXPECT_EQ(a[0].scoreDifference, 1);
      EXPECT_TRUE(results[0]->infos[0].isOpponentDisconnected);
      // Bob is off the relay, so only Alice's report is checked; the code below waits for both
      // results.
      continue;
    }
    ASSERT_TRUE(world.RunUntil(
        [&] { return !results[0]->infos.empty() && !results[1]->infos.empty(); }, 8.0));
    const auto& a = alice.services->resultQueries;
    const auto& b = bob.services->resultQueries;
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].opponentID, std::optional<std::string>("bob"));
    EXPECT_EQ(b[0].opponentID, std::optional<std::string>("alice"));
    EXPECT_FALSE(results[0]->infos[0].isBot);
    switch (end) {
      case End::Defeat:
        EXPECT_EQ(a[0].result, "Blue");
        EXPECT_EQ(b[0].result, "Red");
        EXPECT_EQ(a[0].scoreDifference, 3);
        EXPECT_EQ(a[0].scoreDifference + b[0].scoreDifference, 0);
        break;
      case End::Clock:
        EXPECT_EQ(a[0].result, "Neutral");
        EXPECT_EQ(b[0].result, "Neutral");
        EXPECT_EQ(a[0].scoreDifference, 0);
        EXPECT_EQ(b[0].scoreDifference, 0);
        break;
      // Left by the continue above; listed so that the switch names each value of End.
      case End::Disconnect:
        break;
    }
  }
}

// A whole offline match on the forest arena: both sides launch monsters, the clock ends it, the
// result is reported, and after Continue and the unload nothing of the match is left running.
TEST(MatchResult, AForestMatchEndsByTheClockAndLeavesNothingBehindAfterContinue) {
  MatchWorld world;
  Device& d = world.AddOffline();
  d.services->arena = "forest";
  auto params = match_harness::TestBattleParams();
  params.GameTime = 20;
  // Waves at 0, 5, 10 and 15 s make four for each side, eight in all. One more may fall at the 20
  // s end, so the check below asks for at least eight.
  params.MinionWave = 5.0f;
  d.manager->SetBattleParams(params);
  Results results(*d.manager);
  ASSERT_TRUE(world.LoadAndPlay()) << d.services->arenaError;
  using Side = game::SpawnLocator::SpawnSide;
  for (Team team : {Team::Blue, Team::Red}) {
    auto controllers = d.manager->MonsterControllers(team);
    ASSERT_FALSE(controllers.empty());
    auto* point = d.Arena()->GetSpawnLocator(Side::Center, team);
    // Blue launches through the manager, as a player does. Red is spawned directly on its
    // controller, so the test has to supply the view id itself.
    if (team == Team::Blue)
      d.manager->SpawnMonster(controllers[0], point);
    else
      controllers[0]->Spawn(point, d.client->AllocateViewId(), 0.0f);
  }
  ASSERT_TRUE(world.RunUntil([&] { return !results.infos.empty(); }, 25.0));
  EXPECT_GE(d.services->waves.size(), 8u) << "a wave of each side every 5 s from the start";
  EXPECT_EQ(d.services->resultQueries.size(), 1u);
  d.manager->FinishGame();
  // Continue does not unload at once, so the match gets time to close before IsLoaded is read.
  world.Run(2.5);
  EXPECT_FALSE(d.manager->IsLoaded());
  world.Run(15.0);  // corpses that were sinking are gone too
  // Units, tweens and routines are counted separately, since any of them could outlive the
  // unloaded match and go on running.
  EXPECT_EQ(game::BattleUnit::RegisteredCount(), 0u);
  EXPECT_EQ(engine::TweenManager::Current()->ActiveCount(), 0);
  EXPECT_EQ(d.engine.routines().runningCount(), 0u);
}

}  // namespace
