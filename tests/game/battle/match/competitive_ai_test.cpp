// The competitive computer opponent on the offline test match: which monster it launches and
// where, which skill it casts, when it decides, and a whole match of two of them played again
// from the same seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "engine/runtime/time.h"
#include "game/battle/arena/fight_group.h"
#include "game/battle/match/competitive_ai.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "tests/common/match_harness.h"
#include "tests/game/battle/units/unit_models.h"

namespace {

using game::CompetitiveAI;
using game::MonsterController;
using game::SpawnLocator;
using game::Team;
using match_harness::Device;
using match_harness::MatchWorld;
using Side = SpawnLocator::SpawnSide;
using Status = MonsterController::Status;

// A test monster whose skill potential the test sets.
class PotentialMonster : public match_harness::TestMonster {
 public:
  PotentialMonster() = default;
  PotentialMonster(const PotentialMonster& o) : TestMonster(o) {}
  float potential = 0.0f;
  float GetSkillPotential() override { return potential; }
};

void RegisterTypes() {
  static bool done = [] {
    match_harness::RegisterHarnessTypes();
    for (const char* code : {"ai-1", "ai-2", "ai-3"})
      game::Monster::RegisterClass<PotentialMonster>(code);
    return true;
  }();
  (void)done;
}

// The draws a test scripts, in order; the last one repeats.
game::AIRandom Draws(std::vector<float> values) {
  auto at = std::make_shared<std::size_t>(0);
  return game::AIRandom([values, at] {
    const float v = values[std::min(*at, values.size() - 1)];
    ++*at;
    return v;
  });
}

// An offline match whose armies are "ai-1", "ai-2", "ai-3" of the given hit points; the match
// controller's opponent is the harness's idle one, so the test plays its own. With `walking`
// the monsters are built like content models (animator, navigation agent): they march down
// their lane and fight; without, they stand where they are put.
Device& OfflineMatch(MatchWorld& world, std::initializer_list<int> hitPoints = {200, 500, 300},
                     int gameTime = 180, bool walking = false) {
  RegisterTypes();
  Device& d = world.AddOffline();
  if (walking) {
    engine::GameObject* model = unit_models::UnitModel("Walking Monster Model");
    engine::GameObject::Create("{skill}", model->transform());
    d.services->monsterTemplate = engine::Ref<engine::GameObject>(model);
  }
  // The army's monsters are the PotentialMonster classes registered for their codes.
  d.services->skillClasses = true;
  d.services->army = {"ai-1", "ai-2", "ai-3"};
  int i = 0;
  for (int hp : hitPoints) {
    const std::string code = d.services->army[static_cast<std::size_t>(i++)];
    for (Team team : {Team::Blue, Team::Red}) {
      auto data = match_harness::TestMonsterData(code);
      data->Profile.combat.BaseHitPoints = hp;
      data->Profile.Init(1);
      d.services->monsters[std::to_string(static_cast<int>(team)) + code] = std::move(data);
    }
  }
  auto params = match_harness::TestBattleParams();
  params.GameTime = gameTime;
  d.manager->SetBattleParams(params);
  return d;
}

MonsterController* Controller(Device& d, Team team, const std::string& code) {
  return d.manager->GetMonsterController(team, code);
}

// The local player's monster of `code` launched on `side`, once it stands on the field.
game::Monster* LaunchBlue(MatchWorld& world, Device& d, const std::string& code, Side side) {
  MonsterController* c = Controller(d, Team::Blue, code);
  d.manager->SpawnMonster(c, d.Arena()->GetSpawnLocator(side, Team::Blue));
  world.RunUntil([&] { return c->CurrentStatus() == Status::Alive; }, 2.0);
  return c->GetMonster();
}

// The side of the spawn point the Red monster that launched came from; empty when none did.
std::vector<std::pair<std::string, Side>> RedLaunches(MatchWorld& world, Device& d) {
  world.Run(0.1);
  std::vector<std::pair<std::string, Side>> out;
  for (MonsterController* c : d.manager->MonsterControllers(Team::Red))
    if (c->CurrentStatus() == Status::Alive)
      out.emplace_back(c->Code(), c->GetMonster()->GetSpawnLocator()->Side());
  return out;
}

TEST(CompetitiveAI, RandomDrawsReachBothEndsAndRepeatFromASeed) {
  game::AIRandom a(7), b(7);
  for (int i = 0; i < 2000; ++i) {
    const float x = a.Range(2.0f, 5.0f);
    ASSERT_EQ(x, b.Range(2.0f, 5.0f));
    ASSERT_GE(x, 2.0f);
    ASSERT_LE(x, 5.0f);
  }
  game::AIRandom ends{
      game::AIRandom::UnitDraw([n = 0]() mutable { return (n++ % 2) ? 1.0f : 0.0f; })};
  EXPECT_EQ(ends.Range(2.0f, 5.0f), 2.0f);
  EXPECT_EQ(ends.Range(2.0f, 5.0f), 5.0f);
}

TEST(CompetitiveAI, LaunchesTheHeaviestReadyMonsterOrARandomOne) {
  struct Case {
    const char* name;
    std::vector<float> draws;
    std::initializer_list<int> hitPoints;
    const char* expected;
  };
  const Case cases[] = {
      {"below 0.8: the heaviest", {0.79f, 0.0f}, {200, 500, 300}, "ai-2"},
      {"a tie of weights keeps the army order", {0.0f}, {500, 200, 500}, "ai-1"},
      // From 0.8 each candidate draws its key: 0.1, 0.2, 0.9.
      {"from 0.8: the largest random key", {0.8f, 0.1f, 0.2f, 0.9f, 0.0f}, {200, 500, 300}, "ai-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchWorld world;
    Device& d = OfflineMatch(world, c.hitPoints);
    ASSERT_TRUE(world.LoadAndPlay());
    CompetitiveAI ai(*d.manager, Draws(c.draws));
    MonsterController* chosen = ai.ChooseMonster();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Code(), c.expected);
  }
}

TEST(CompetitiveAI, SendsTheMonsterToTheLaneItsTitanIsAttackedFrom) {
  // The test arena's lanes in order: Blue left with Red right, the centres, Blue right with Red
  // left.
  struct Case {
    const char* name;
    std::vector<Side> attackersFrom;  // Blue launches registered as the Red titan's attackers
    Side expected;
  };
  const Case cases[] = {
      {"more attackers on one lane", {Side::Left, Side::Right, Side::Right}, Side::Left},
      {"a tie keeps the arena's lane order", {Side::Right, Side::Left}, Side::Right},
      {"one attacker in the centre", {Side::Center}, Side::Center},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchWorld world;
    Device& d = OfflineMatch(world);
    ASSERT_TRUE(world.LoadAndPlay());
    game::Titan* titan = d.manager->GetTitan(Team::Red);
    const char* codes[] = {"ai-1", "ai-2", "ai-3"};
    for (std::size_t i = 0; i < c.attackersFrom.size(); ++i) {
      game::Monster* m = LaunchBlue(world, d, codes[i], c.attackersFrom[i]);
      ASSERT_NE(m, nullptr);
      titan->RegisterAttacker(m);
    }
    CompetitiveAI ai(*d.manager, game::AIRandom(11));
    ai.CastMonster();
    const auto launched = RedLaunches(world, d);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].second, c.expected);
  }
}

TEST(CompetitiveAI, WithoutAttackersWeighsTheEnemyMonstersNearItsTitanThenLaneStrength) {
  MatchWorld world;
  Device& d = OfflineMatch(world);
  ASSERT_TRUE(world.LoadAndPlay());
  game::Titan* titan = d.manager->GetTitan(Team::Red);
  game::Monster* far = LaunchBlue(world, d, "ai-2", Side::Left);  // 500 hit points
  game::Monster* near = LaunchBlue(world, d, "ai-1", Side::Right);
  ASSERT_TRUE(far && near);
  // The Blue right lane's monster stands in the Red titan's sight, beside it but not at it.
  near->transform()->SetPosition(titan->Position() + glm::vec3(-6.0f, 0.0f, -1.0f));
  ASSERT_LT(near->DistanceTo(*titan), titan->SightRange());
  ASSERT_GE(far->DistanceTo(*titan), titan->SightRange());
  ASSERT_FALSE(titan->UnderAttack());
  {
    CompetitiveAI ai(*d.manager, game::AIRandom(3));
    game::FightGroup* lane = ai.ChooseLane();
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->GetSpawn(Team::Red)->Side(), Side::Left) << "the lane of the close monster";
  }
  // Nobody near the titan: the lane with the most enemy monster hit points, below 0.7.
  near->transform()->SetPosition(d.Arena()->GetSpawnLocator(Side::Right, Team::Blue)->Position());
  {
    CompetitiveAI ai(*d.manager, Draws({0.69f}));
    EXPECT_EQ(ai.ChooseLane()->GetSpawn(Team::Red)->Side(), Side::Right);
  }
  {
    // From 0.7 each lane draws its key.
    CompetitiveAI ai(*d.manager, Draws({0.7f, 0.1f, 0.9f, 0.2f}));
    EXPECT_EQ(ai.ChooseLane()->GetSpawn(Team::Red)->Side(), Side::Center);
  }
}

TEST(CompetitiveAI, LaunchesNothingWhenTheChosenLaneCannotSpawnOrNoMonsterIsReady) {
  MatchWorld world;
  Device& d = OfflineMatch(world);
  ASSERT_TRUE(world.LoadAndPlay());
  game::Titan* titan = d.manager->GetTitan(Team::Red);
  titan->RegisterAttacker(LaunchBlue(world, d, "ai-1", Side::Center));
  d.Arena()->GetSpawnLocator(Side::Center, Team::Red)->Disable();
  CompetitiveAI ai(*d.manager, game::AIRandom(5));
  ai.CastMonster();
  EXPECT_TRUE(RedLaunches(world, d).empty());
  for (MonsterController* c : d.manager->MonsterControllers(Team::Red))
    EXPECT_EQ(c->CurrentStatus(), Status::Ready);
}

TEST(CompetitiveAI, ADecisionWithoutAReadyMonsterStillCastsTheBestSkill) {
  MatchWorld world;
  Device& d = OfflineMatch(world);
  ASSERT_TRUE(world.LoadAndPlay());
  // The whole Red army is on the field.
  for (const char* code : {"ai-1", "ai-2", "ai-3"})
    Controller(d, Team::Red, code)
        ->Spawn(d.Arena()->GetSpawnLocator(Side::Center, Team::Red), d.client->AllocateViewId(),
                0.0f);
  world.Run(0.1);
  auto monster = [&](const char* code) {
    return static_cast<PotentialMonster*>(Controller(d, Team::Red, code)->GetMonster());
  };
  monster("ai-1")->potential = 0.5f;
  monster("ai-2")->potential = 0.9f;
  monster("ai-3")->potential = 0.9f;
  d.manager->SetRedTeamEnergy(10.0f);
  // A titan nearly gone decides (nearly) always.
  game::Titan* titan = d.manager->GetTitan(Team::Red);
  titan->SetCurrentHitPoints(1.0f);
  CompetitiveAI ai(*d.manager, game::AIRandom(2024));
  ai.UpdateLogic();
  EXPECT_GT(ai.NextDecision(), 0.0);
  EXPECT_EQ(monster("ai-1")->casts, 0);
  EXPECT_EQ(monster("ai-2")->casts, 1) << "a tie of potentials keeps the army order";
  EXPECT_EQ(monster("ai-3")->casts, 0);
  EXPECT_FLOAT_EQ(d.manager->RedTeamEnergy(), 7.0f);
}

TEST(CompetitiveAI, CastsNoSkillAtOrBelowTheThresholdOrWithoutTheEnergy) {
  struct Case {
    const char* name;
    float potential1, potential2, energy;
    int casts1, casts2;
  };
  const Case cases[] = {
      {"every potential at or below 0.2", 0.2f, 0.1f, 10.0f, 0, 0},
      {"just above 0.2", 0.2f, 0.21f, 10.0f, 0, 1},
      {"the best caster lacks the energy", 0.3f, 0.8f, 2.9f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchWorld world;
    Device& d = OfflineMatch(world);
    ASSERT_TRUE(world.LoadAndPlay());
    for (const char* code : {"ai-1", "ai-2"})
      Controller(d, Team::Red, code)
          ->Spawn(d.Arena()->GetSpawnLocator(Side::Left, Team::Red), d.client->AllocateViewId(),
                  0.0f);
    world.Run(0.1);
    auto* m1 = static_cast<PotentialMonster*>(Controller(d, Team::Red, "ai-1")->GetMonster());
    auto* m2 = static_cast<PotentialMonster*>(Controller(d, Team::Red, "ai-2")->GetMonster());
    m1->potential = c.potential1;
    m2->potential = c.potential2;
    d.manager->SetRedTeamEnergy(c.energy);
    CompetitiveAI ai(*d.manager, game::AIRandom(99));
    ai.CastSkill();
    EXPECT_EQ(m1->casts, c.casts1);
    EXPECT_EQ(m2->casts, c.casts2);
  }
}

TEST(CompetitiveAI, DecidesAtTheFirstFrameOfPlayThenAfterPausesOfTwoToFiveSeconds) {
  MatchWorld world;
  Device& d = OfflineMatch(world);
  CompetitiveAI* ai = nullptr;
  d.manager->SetOpponentFactory([&ai](game::GameManager& m) {
    auto made = std::make_unique<CompetitiveAI>(m, game::AIRandom(42));
    ai = made.get();
    return made;
  });
  ASSERT_TRUE(world.LoadAndPlay());
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(d.manager->AI(), ai);
  if (ai->NextDecision() == 0.0) world.Frame();
  const double start = engine::Time::time();
  ASSERT_GE(ai->NextDecision(), start + 2.0 - MatchWorld::kFrame) << "the first frame decided";
  // Every pause is drawn, whether the decision then acted or not (an unharmed titan acts at
  // 0.7): the decisions come 2 to 5 s apart.
  std::vector<double> decisions{ai->NextDecision()};
  for (int frame = 0; frame < 70 * 60 && decisions.size() < 12; ++frame) {
    world.Frame();
    if (ai->NextDecision() != decisions.back()) {
      const double gap = ai->NextDecision() - decisions.back();
      EXPECT_GE(gap, 2.0 - 1e-4);
      EXPECT_LE(gap, 5.0 + MatchWorld::kFrame + 1e-4);
      decisions.push_back(ai->NextDecision());
    }
  }
  EXPECT_EQ(decisions.size(), 12u);
  int launched = 0;
  for (MonsterController* c : d.manager->MonsterControllers(Team::Red))
    launched += c->CurrentStatus() != Status::Ready ? 1 : 0;
  EXPECT_GT(launched, 0);
}

// A whole match of two competitive opponents (the Blue one drives the local side through the
// match calls), from fixed seeds: the same result and the same titans every time.
struct MatchOutcome {
  game::EndGameInfo info;
  float blueTitan = 0, redTitan = 0;
  // Every unit left at the end and its hit points: a fingerprint of the whole fight.
  std::vector<std::pair<int, float>> units;
  int blueLaunches = 0, redLaunches = 0;
  int monsterHitsOnMonsters = 0;  // the armies met and fought
};

MatchOutcome PlayComputerAgainstComputer(unsigned seed) {
  MatchWorld world(seed);
  Device& d = OfflineMatch(world, {200, 500, 300}, 60, true);
  d.manager->SetOpponentFactory([seed](game::GameManager& m) {
    return std::make_unique<CompetitiveAI>(m, game::AIRandom(seed + 1));
  });
  MatchOutcome out;
  std::optional<game::EndGameInfo> result;
  d.manager->OnGameResult.Add(
      [&](game::GameManager*, const game::EndGameInfo& info) { result = info; });
  if (!world.LoadAndPlay()) return out;
  for (Team team : {Team::Blue, Team::Red})
    for (MonsterController* c : d.manager->MonsterControllers(team))
      c->OnStatusChanged.Add([&out, team](MonsterController* self, Status s) {
        if (s == Status::Spawning) ++(team == Team::Blue ? out.blueLaunches : out.redLaunches);
        if (s != Status::Alive) return;
        self->GetMonster()->OnDamageReceived.Add(
            [&out](game::BattleUnit*, game::BattleUnit* attacker, float, bool) {
              if (dynamic_cast<game::Monster*>(attacker)) ++out.monsterHitsOnMonsters;
            });
      });
  CompetitiveAI blue(*d.manager, game::AIRandom(seed + 2), Team::Blue);
  while (d.manager->Playing()) {
    d.Use();
    blue.UpdateLogic();
    for (Team team : {Team::Blue, Team::Red})
      for (MonsterController* c : d.manager->MonsterControllers(team))
        if (auto* m = dynamic_cast<PotentialMonster*>(c->GetMonster())) m->potential = 0.5f;
    world.Frame();
  }
  out.blueTitan = d.manager->GetTitan(Team::Blue)->CurrentHitPoints();
  out.redTitan = d.manager->GetTitan(Team::Red)->CurrentHitPoints();
  for (game::BattleUnit* u : d.manager->GetUnits(false))
    out.units.emplace_back(u->SyncID(), u->CurrentHitPoints());
  world.RunUntil([&] { return result.has_value(); }, 5.0);
  if (result) out.info = *result;
  return out;
}

TEST(CompetitiveAI, ALaunchedMonsterMarchesDownItsLaneAndAttacksTheEnemyTitan) {
  MatchWorld world;
  Device& d = OfflineMatch(world, {200, 500, 300}, 180, true);
  ASSERT_TRUE(world.LoadAndPlay());
  game::Monster* blue = LaunchBlue(world, d, "ai-2", Side::Center);
  ASSERT_NE(blue, nullptr);
  game::Titan* red = d.manager->GetTitan(Team::Red);
  const float full = red->CurrentHitPoints();
  ASSERT_TRUE(world.RunUntil(
      [&] { return blue->TargetUnit() == red && blue->TargetInAttackRange(); }, 30.0))
      << "still at " << blue->Position().x << ", " << blue->Position().z;
  ASSERT_TRUE(world.RunUntil([&] { return red->CurrentHitPoints() < full; }, 5.0));
}

TEST(CompetitiveAI, ASeededComputerAgainstComputerMatchEndsTheSameEveryRun) {
  const MatchOutcome first = PlayComputerAgainstComputer(77);
  EXPECT_GT(first.blueLaunches, 0);
  EXPECT_GT(first.redLaunches, 0);
  EXPECT_GT(first.blueLaunches + first.redLaunches, 4);
  EXPECT_GT(first.monsterHitsOnMonsters, 0) << "the launched monsters march and fight";
  for (int run = 0; run < 2; ++run) {
    const MatchOutcome again = PlayComputerAgainstComputer(77);
    EXPECT_EQ(again.info.winner, first.info.winner);
    EXPECT_EQ(again.info.p1Points, first.info.p1Points);
    EXPECT_EQ(again.info.p2Points, first.info.p2Points);
    EXPECT_EQ(again.blueTitan, first.blueTitan);
    EXPECT_EQ(again.redTitan, first.redTitan);
    EXPECT_EQ(again.units, first.units);
    EXPECT_EQ(again.blueLaunches, first.blueLaunches);
    EXPECT_EQ(again.redLaunches, first.redLaunches);
    EXPECT_EQ(again.monsterHitsOnMonsters, first.monsterHitsOnMonsters);
  }
}

}  // namespace

namespace {

TEST(CompetitiveAI, TheGamePlaysEachOfflineMatchAgainstANewOne) {
  MatchWorld world;
  Device& d = OfflineMatch(world);
  d.manager->SetOpponentFactory({});
  ASSERT_TRUE(world.LoadAndPlay());
  auto* ai = dynamic_cast<CompetitiveAI*>(d.manager->AI());
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->PlayedTeam(), Team::Red);
  EXPECT_TRUE(world.RunUntil(
      [&] {
        for (MonsterController* c : d.manager->MonsterControllers(Team::Red))
          if (c->CurrentStatus() != Status::Ready) return true;
        return false;
      },
      60.0))
      << "the opponent launched";
  d.manager->FinishGame();
  world.Run(2.5);
  EXPECT_EQ(d.manager->AI(), nullptr) << "the opponent goes with the match";
}

}  // namespace
