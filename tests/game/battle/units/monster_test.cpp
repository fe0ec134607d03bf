/*
 * Drives a MonsterController through spawning, defeat, revival and return, and checks the skill of
 * the monster it makes, in an offline match at level 3. Spawn() only starts the cycle: the monster
 * appears as the world is stepped, so the tests run frames before using it. A defeat leads through
 * Death, with a revive time of 10 seconds, to Ready, while Return() goes to Ready at once. A cast
 * takes energy from the team's store in the manager and then starts a cooldown of 8 seconds.
 */
#include "game/battle/units/monster.h"

#include <gtest/gtest.h>

#include "game/battle/arena/arena_logic.h"
#include "game/battle/units/monster_controller.h"
#include "tests/common/match_harness.h"

namespace {

using game::MonsterController;
using game::Team;
using match_harness::MatchWorld;
using Side = game::SpawnLocator::SpawnSide;
using Status = MonsterController::Status;

class MonsterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = &world_.AddOffline();
    // The level is set before the match is loaded; the monsters then come out at level 3, which
    // the test of the match level relies on.
    d_->services->level = 3;
    ASSERT_TRUE(world_.LoadAndPlay());
    controller_ = d_->manager->GetMonsterController(Team::Blue, "01-000");
    locator_ = d_->Arena()->GetSpawnLocator(Side::Left, Team::Blue);
  }
  MatchWorld world_;
  match_harness::Device* d_ = nullptr;
  MonsterController* controller_ = nullptr;
  game::SpawnLocator* locator_ = nullptr;
};

TEST_F(MonsterTest, ControllerCycleWithDelayZeroDeathAndRevive) {
  std::vector<Status> statuses;
  std::vector<float> revive;
  controller_->OnStatusChanged.Add([&](MonsterController*, Status s) { statuses.push_back(s); });
  // Progress is kept only while the status is Death, so the last entry is the one raised just
  // before the change to Ready.
  controller_->OnReviveProgress.Add([&](MonsterController* c, float p) {
    if (c->CurrentStatus() == Status::Death) revive.push_back(p);
  });
  controller_->Spawn(locator_, d_->client->AllocateViewId(), 0.0f);
  EXPECT_EQ(controller_->GetMonster(), nullptr);
  world_.Frame();
  ASSERT_NE(controller_->GetMonster(), nullptr) << "made on the next tween step";
  EXPECT_EQ(statuses, (std::vector<Status>{Status::Spawning, Status::Alive}));
  // A second spawn while alive is ignored.
  controller_->Spawn(locator_, d_->client->AllocateViewId(), 0.0f);
  EXPECT_EQ(statuses.size(), 2u);

  controller_->GetMonster()->ReceiveDamage(nullptr, 1e6f, false);
  EXPECT_EQ(controller_->CurrentStatus(), Status::Death);
  // 9.9 seconds is just short of the revive time and 0.2 more is just past it, so the two runs pin
  // the change between 9.9 and 10.1.
  world_.Run(9.9);
  EXPECT_EQ(controller_->CurrentStatus(), Status::Death);
  world_.Run(0.2);
  EXPECT_EQ(controller_->CurrentStatus(), Status::Ready);
  ASSERT_FALSE(revive.empty());
  EXPECT_FLOAT_EQ(revive.back(), 1.0f) << "revive progress reaches 1 before Ready";
}

TEST_F(MonsterTest, ReturnIsReadyAtOnceAndTheMatchLevelStaysInTheMatch) {
  controller_->Spawn(locator_, d_->client->AllocateViewId(), 0.5f);
  world_.Run(0.6);
  game::Monster* m = controller_->GetMonster();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Profile().Level, 3);
  EXPECT_EQ(m->Profile().HitPoints, 242);  // 200 x 1.1^2
  EXPECT_EQ(controller_->Data()->Profile.Level, 1) << "the menus' record keeps its level";
  // Counting starts just before Return(), and the frame after it gives revive progress a chance to
  // be raised; the count of 0 shows that a returned monster has none.
  int revive = 0;
  controller_->OnReviveProgress.Add([&](MonsterController*, float) { ++revive; });
  controller_->Return();
  EXPECT_EQ(controller_->CurrentStatus(), Status::Ready);
  world_.Frame();
  EXPECT_EQ(revive, 0);
  controller_->Return();  // nothing on the field: nothing happens
  EXPECT_EQ(controller_->CurrentStatus(), Status::Ready);
}

TEST_F(MonsterTest, ASpawnWithoutAProfileTemplateOrClassIsRefusedAndTheControllerIsReadyAgain) {
  auto data = match_harness::TestMonsterData("01-000");
  struct Case {
    const char* name;
    const char* code;
    bool profile, model;
  };
  // Each case lacks exactly one of the three things a spawn needs.
  const Case cases[] = {{"no profile", "01-000", false, true},
                        {"no model template", "01-000", true, false},
                        {"no class for the code", "09-999", true, true}};
  // A model that carries no monster of its own: the code alone picks the class.
  auto* bareModel = engine::GameObject::Create("Bare Model");
  bareModel->SetActive(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::MonsterControllerData d;
    d.team = Team::Blue;
    d.code = c.code;
    if (c.model) d.model = engine::Ref<engine::GameObject>(bareModel);
    // The controller data takes a plain pointer, so the record is made outside the loop and
    // outlives each controller.
    if (c.profile) d.data = data.get();
    MonsterController bare(d);
    // The count is taken before the spawn, so a unit made half way and left in the registry would
    // show.
    const std::size_t units = game::BattleUnit::RegisteredCount();
    bare.Spawn(locator_, d_->client->AllocateViewId(), 0.0f);
    world_.Frame();
    EXPECT_EQ(bare.GetMonster(), nullptr);
    EXPECT_EQ(bare.CurrentStatus(), Status::Ready);
    EXPECT_EQ(game::BattleUnit::RegisteredCount(), units);
  }
}

TEST_F(MonsterTest, CastNeedsTheFullCostAndWaitsOutItsCooldown) {
  controller_->Spawn(locator_, d_->client->AllocateViewId(), 0.0f);
  world_.Frame();
  auto* m = static_cast<match_harness::TestMonster*>(controller_->GetMonster());
  ASSERT_NE(m, nullptr);
  d_->manager->SetBlueTeamEnergy(2.9f);
  // The skill costs 3: an energy of 2.9 gives 2.9 / 3 = 0.9667 and is refused, while exactly 3 is
  // enough.
  EXPECT_NEAR(m->SkillProgress(), 0.9667f, 1e-3f);
  EXPECT_FALSE(m->SkillReadyToCast());
  m->CastSkill(true);
  EXPECT_EQ(m->casts, 0);

  d_->manager->SetBlueTeamEnergy(3.0f);
  EXPECT_TRUE(m->SkillReadyToCast());
  std::vector<std::pair<float, float>> progress;
  int ready = 0;
  m->OnSkillCooldownProgress.Add(
      [&](game::Monster*, float p, float left) { progress.emplace_back(p, left); });
  m->OnSkillReady.Add([&](game::Monster*) { ++ready; });
  m->CastSkill(true);
  EXPECT_EQ(m->casts, 1) << "offline the call runs inside the send";
  EXPECT_LT(d_->manager->BlueTeamEnergy(), 0.1f) << "the cost is spent";
  // With the energy at 10 the cost is no obstacle, so the refusal can come only from the cooldown.
  d_->manager->SetBlueTeamEnergy(10.0f);
  m->CastSkill(true);  // cooling down: nothing
  EXPECT_EQ(m->casts, 1);
  // Half of the 8 seconds has passed: progress is 4 / 8 = 0.5 with 4 seconds left. The run of 4.05
  // below brings the total to 8.05, just past the end, and ready is raised once.
  world_.Run(4.0);
  ASSERT_FALSE(progress.empty());
  EXPECT_NEAR(progress.back().first, 0.5f, 0.01f);
  EXPECT_NEAR(progress.back().second, 4.0f, 0.1f);
  EXPECT_EQ(ready, 0);
  world_.Run(4.05);
  EXPECT_EQ(ready, 1);
  m->CastSkill(false);  // the computer's cast skips the energy test
  EXPECT_EQ(m->casts, 2);
}

}  // namespace
