#include "game/battle/arena/forest_arena.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/battle/arena/fight_group.h"
#include "game/battle/units/gem_guardian.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/titan.h"
#include "tests/common/match_harness.h"
#include "tests/game/battle/units/unit_models.h"

namespace {

using game::ForestArena;
using game::SpawnLocator;
using game::Team;
using match_harness::MatchWorld;
using Side = SpawnLocator::SpawnSide;

ForestArena* Forest(match_harness::Device& d) {
  return dynamic_cast<ForestArena*>(d.manager->Arena());
}

// An offline match on the forest arena of the default contents, in play.
class ForestArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = &world_.AddOffline();
    d_->services->arena = "forest";
    ASSERT_TRUE(world_.LoadAndPlay()) << d_->services->arenaError;
    arena_ = Forest(*d_);
    ASSERT_NE(arena_, nullptr);
  }
  SpawnLocator* Spawn(Side side, Team team) const { return arena_->GetSpawnLocator(side, team); }
  game::Minion* March(Team team, Side side, int hitPoints = 100000) {
    if (!model_) model_ = unit_models::UnitModel("Minion Model");
    return game::Minion::Spawn(model_, Spawn(side, team), d_->client->AllocateViewId(),
                               unit_models::MinionProfile(hitPoints, 0));
  }
  game::GemGuardian* Guardian(Team side) const {
    auto* point = arena_->GetLocator<game::GemGuardianLocator>(side);
    return point->transform()->GetChild(0)->gameObject()->GetComponent<game::GemGuardian>();
  }

  MatchWorld world_;
  match_harness::Device* d_ = nullptr;
  ForestArena* arena_ = nullptr;
  engine::GameObject* model_ = nullptr;
};

TEST_F(ForestArenaTest, LanesLeadToTheOwnGemOrTheEnemyTitanAndShareFightGroupsCrosswise) {
  for (Team team : {Team::Blue, Team::Red}) {
    SCOPED_TRACE(static_cast<int>(team));
    const Team other = team == Team::Blue ? Team::Red : Team::Blue;
    EXPECT_EQ(Spawn(Side::Left, team)->Target(), arena_->GetLocator<game::GemstoneLocator>(team));
    EXPECT_FALSE(Spawn(Side::Left, team)->CanSpawnMinion());
    for (Side side : {Side::Center, Side::Right}) {
      EXPECT_EQ(Spawn(side, team)->Target(), arena_->GetLocator<game::TitanLocator>(other));
      EXPECT_TRUE(Spawn(side, team)->CanSpawnMinion());
    }
  }
  const auto groups = arena_->GetFightGroups();
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_TRUE(groups[0]->Contains(Spawn(Side::Left, Team::Blue)));
  EXPECT_EQ(groups[0]->Locators().size(), 1u);
  EXPECT_TRUE(groups[1]->Contains(Spawn(Side::Left, Team::Red)));
  EXPECT_EQ(groups[1]->Locators().size(), 1u);
  EXPECT_EQ(groups[2]->GetSpawn(Team::Blue), Spawn(Side::Center, Team::Blue));
  EXPECT_EQ(groups[2]->GetSpawn(Team::Red), Spawn(Side::Right, Team::Red));
  EXPECT_EQ(groups[3]->GetSpawn(Team::Blue), Spawn(Side::Right, Team::Blue));
  EXPECT_EQ(groups[3]->GetSpawn(Team::Red), Spawn(Side::Center, Team::Red));
  EXPECT_FALSE(arena_->GemAchieved(Team::Blue));
  EXPECT_FALSE(arena_->GemAchieved(Team::Red));
}

TEST_F(ForestArenaTest, UnitsOfCrossedLanesMeetAndTitanLanesReachTheTitan) {
  // The Blue centre lane is the Red right lane: their units meet and fight.
  game::Minion* blue = March(Team::Blue, Side::Center);
  game::Minion* red = March(Team::Red, Side::Right);
  ASSERT_TRUE(world_.RunUntil([&] { return blue->TargetUnit() == red; }, 15.0));
  engine::Object::Destroy(red->gameObject());
  // With the way clear, the unit goes as far as its lane leads and fights the enemy titan.
  game::Titan* titan = d_->manager->GetTitan(Team::Red);
  const bool reached = world_.RunUntil([&] { return blue->TargetInAttackRange(); }, 20.0);
  ASSERT_TRUE(reached) << blue->Position().x << " " << blue->Position().z << " target "
                       << blue->TargetUnit() << " path " << blue->Agent()->hasPath() << " dist "
                       << (blue->TargetUnit() ? blue->DistanceTo(*blue->TargetUnit()) : -1.0f);
  EXPECT_EQ(blue->TargetUnit(), titan);
}

TEST_F(ForestArenaTest, PointerPickingFindsTheLaneUnderThePointer) {
  // A camera looking straight down: screen (x, y) is the arena point (x, z).
  arena_->pointerToRay = [](glm::vec2 p) {
    return engine::Ray(glm::vec3(p.x, 30.0f, p.y), glm::vec3(0.0f, -1.0f, 0.0f));
  };
  struct Case {
    const char* name;
    glm::vec2 pointer;
    Side lane;
    bool allowed;
  };
  const Case cases[] = {
      {"the Blue centre lane", {-5, -10}, Side::Center, true},
      {"the Blue centre lane far ahead", {-5, 15}, Side::Center, true},
      {"the Blue right lane", {5, -10}, Side::Right, true},
      {"the gem lane", {-14, -12}, Side::Left, true},
      {"between the lanes, snapped to the nearer one", {-9.5f, 0}, Side::Center, true},
      {"far outside the arena", {40, 40}, Side::Left, false},
      {"by the Blue titan", {0, -21}, Side::Left, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnLocator* spawn = nullptr;
    const bool allowed = arena_->GetSpawnLocator(c.pointer, spawn);
    EXPECT_EQ(allowed, c.allowed);
    if (c.allowed) {
      EXPECT_EQ(spawn, Spawn(c.lane, Team::Blue));
    }
  }
}

TEST_F(ForestArenaTest, TheBlueRegistrationMakesBothGuardiansOfflineInTheirGemLanes) {
  for (Team side : {Team::Blue, Team::Red}) {
    SCOPED_TRACE(static_cast<int>(side));
    game::GemGuardian* guardian = Guardian(side);
    ASSERT_NE(guardian, nullptr);
    EXPECT_EQ(guardian->Team(), Team::Neutral);
    EXPECT_TRUE(guardian->IsAlive());
    EXPECT_EQ(guardian->GetFightGroup(), arena_->GetFightGroup(Spawn(Side::Left, side)));
    EXPECT_EQ(guardian->TotalHitPoints(), 2500.0f);
  }
  EXPECT_NE(Guardian(Team::Blue)->SyncID(), Guardian(Team::Red)->SyncID());
  // A repeated registration makes no second guardian.
  match_harness::LogCapture log;
  arena_->RegisterArenaUnit(Team::Red, d_->client->AllocateViewId());
  EXPECT_EQ(log.Count("exists already"), 1);
}

TEST_F(ForestArenaTest, TheFirstArrivalAtTheGemClosesTheLaneAndWinsTheBuffsOnce) {
  int buffsAdded = 0;
  arena_->OnBuffAdded.Add([&](Team team, const game::BuffPtr&) {
    EXPECT_EQ(team, Team::Blue);
    ++buffsAdded;
  });
  // Blue's guardian is gone: the gem lane is open to walk.
  Guardian(Team::Blue)->DoReceiveDamage(-1, 1e6f, false);
  game::Minion* bystander = March(Team::Blue, Side::Center);
  game::Minion* first = March(Team::Blue, Side::Left);
  world_.Run(1.0);
  game::Minion* second = March(Team::Blue, Side::Left);
  engine::Ref<game::Minion> firstRef(first), secondRef(second);
  auto* gem = arena_->GetLocator<game::GemstoneLocator>(Team::Blue);
  engine::GameObject* jewel = gem->transform()->GetChild(0)->gameObject();

  ASSERT_TRUE(world_.RunUntil([&] { return arena_->GemAchieved(Team::Blue); }, 30.0));
  EXPECT_FALSE(jewel->activeSelf()) << "the gem goes";
  EXPECT_FALSE(Spawn(Side::Left, Team::Blue)->CanSpawn()) << "the lane closes for good";
  EXPECT_TRUE(Spawn(Side::Left, Team::Red)->CanSpawn());
  EXPECT_EQ(buffsAdded, 2);
  EXPECT_NE(
      std::find(bystander->Buffs().begin(), bystander->Buffs().end(), arena_->DamageTeamBuff()),
      bystander->Buffs().end())
      << "the team's living units take the buffs";
  world_.Frame();
  EXPECT_FALSE(firstRef) << "the unit that arrived leaves the field";

  // The second one still arrives on the closed lane: it leaves too, and nothing is won again.
  ASSERT_TRUE(world_.RunUntil([&] { return !secondRef; }, 30.0));
  EXPECT_EQ(buffsAdded, 2);
  game::Minion* late = March(Team::Blue, Side::Right);
  EXPECT_EQ(late->Buffs().size(), 2u) << "units made later take the team's buffs";
  EXPECT_FALSE(arena_->GemAchieved(Team::Red));
}

TEST_F(ForestArenaTest, AMonsterAtTheGemGoesBackToItsControllerReadyToLaunch) {
  Guardian(Team::Blue)->DoReceiveDamage(-1, 1e6f, false);
  game::MonsterController* controller = d_->manager->GetMonsterController(Team::Blue, "01-000");
  controller->Spawn(Spawn(Side::Left, Team::Blue), d_->client->AllocateViewId(), 0.0f);
  world_.Frame();
  ASSERT_NE(controller->GetMonster(), nullptr);
  // The test monster has no agent: put it at the gem and report the arrival as the lane would,
  // twice (it is reported every frame it stands there).
  auto* gem = arena_->GetLocator<game::GemstoneLocator>(Team::Blue);
  gem->UnitReached(controller->GetMonster());
  gem->UnitReached(controller->GetMonster());
  EXPECT_EQ(controller->CurrentStatus(), game::MonsterController::Status::Ready);
  EXPECT_EQ(controller->GetMonster(), nullptr);
  EXPECT_TRUE(arena_->GemAchieved(Team::Blue));
  EXPECT_EQ(arena_->GetBuffs(Team::Blue).size(), 2u);
}

TEST(ForestArenaLoad, AMissingOrNonNumericPropertyFailsTheLoadWithAnError) {
  struct Case {
    const char* name;
    const char* regeneration;  // null: absent
    const char* damage;
    const char* error;  // empty: loads
  };
  const Case cases[] = {
      {"both numbers", "5", "1.2", ""},
      {"no regeneration", nullptr, "1.2", "\"regeneration\" is missing or not a number"},
      {"damage not a number", "5", "strong", "\"damage\" is missing or not a number"},
      {"damage with trailing text", "5", "1.2x", "\"damage\" is missing or not a number"},
      {"empty regeneration", "", "1.2", "\"regeneration\" is missing or not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchWorld world;
    auto& d = world.AddOffline();
    d.services->arena = "forest";
    d.services->arenaParams = content_bundles::ArenaParams("forest");
    auto& props = d.services->arenaParams.Properties;
    props = {};
    if (c.regeneration) props.Set("regeneration", c.regeneration);
    if (c.damage) props.Set("damage", c.damage);
    const bool played = world.LoadAndPlay(5.0);
    if (*c.error == 0) {
      EXPECT_TRUE(played) << d.services->arenaError;
      EXPECT_EQ(d.manager->Arena()->GetBuffs(Team::Blue).size(), 0u);
    } else {
      EXPECT_FALSE(played);
      EXPECT_NE(d.services->arenaError.find(c.error), std::string::npos) << d.services->arenaError;
      EXPECT_EQ(d.manager->Arena(), nullptr);
    }
  }
}

TEST(ForestArenaOnline, AnArrivalIsDecidedByTheUnitsOwnerAndAppliedOnBothDevices) {
  MatchWorld world;
  ASSERT_TRUE(world.AddPair());
  auto& a = world.device(0);
  auto& b = world.device(1);
  a.services->arena = b.services->arena = "forest";
  ASSERT_TRUE(world.LoadAndPlay()) << a.services->arenaError << b.services->arenaError;
  ForestArena* onA = Forest(a);
  ForestArena* onB = Forest(b);
  // Each device made its own side's guardian and got the other's from the other's call.
  for (auto* d : {&a, &b}) {
    d->Use();
    for (Team side : {Team::Blue, Team::Red}) {
      auto* point = Forest(*d)->GetLocator<game::GemGuardianLocator>(side);
      EXPECT_NE(point->transform()->GetChild(0)->gameObject()->GetComponent<game::GemGuardian>(),
                nullptr);
    }
  }

  // A's monster at A's gem, owned by A. B sees it as a Red unit; B's own report is ignored.
  a.Use();
  game::MonsterController* ca = a.manager->GetMonsterController(Team::Blue, "01-000");
  a.manager->SpawnMonster(ca, onA->GetSpawnLocator(Side::Left, Team::Blue));
  ASSERT_TRUE(world.RunUntil([&] {
    b.Use();
    auto* cb = b.manager->GetMonsterController(Team::Red, "01-000");
    return ca->GetMonster() && cb->GetMonster();
  }));
  b.Use();
  game::Monster* onBsSide = b.manager->GetMonsterController(Team::Red, "01-000")->GetMonster();
  onB->GetLocator<game::GemstoneLocator>(Team::Red)->UnitReached(onBsSide);
  world.Run(0.5);
  EXPECT_FALSE(onB->GemAchieved(Team::Red))
      << "the device that does not own the unit decides nothing";

  a.Use();
  auto* gemA = onA->GetLocator<game::GemstoneLocator>(Team::Blue);
  for (int i = 0; i < 5; ++i) {  // every frame at the gem
    gemA->UnitReached(ca->GetMonster());
    world.Frame();
    a.Use();
  }
  ASSERT_TRUE(
      world.RunUntil([&] { return onA->GemAchieved(Team::Blue) && onB->GemAchieved(Team::Red); }));
  a.Use();
  EXPECT_FALSE(onA->GetSpawnLocator(Side::Left, Team::Blue)->CanSpawn());
  EXPECT_EQ(onA->GetBuffs(Team::Blue).size(), 2u);
  EXPECT_EQ(ca->CurrentStatus(), game::MonsterController::Status::Ready);
  b.Use();
  EXPECT_FALSE(onB->GetSpawnLocator(Side::Left, Team::Red)->CanSpawn());
  EXPECT_EQ(onB->GetBuffs(Team::Red).size(), 2u);
  EXPECT_TRUE(onB->GetSpawnLocator(Side::Left, Team::Blue)->CanSpawn());
  EXPECT_EQ(b.manager->GetMonsterController(Team::Red, "01-000")->CurrentStatus(),
            game::MonsterController::Status::Ready);
}

}  // namespace
