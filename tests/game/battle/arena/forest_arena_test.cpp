#include "game/battle/arena/forest_arena.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/renderer.h"
#include "game/battle/arena/fight_group.h"
#include "game/battle/units/gem_guardian.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/titan.h"
#include "tests/common/glm_expect.h"
#include "tests/common/match_harness.h"
#include "tests/common/unit_watch.h"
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

// The ground is what a player sees of the arena and what the fog of sight shades: its box is the
// walkable surface's own extent (lanes, approaches, gem lanes, titan stands), its top where the
// units stand.
TEST_F(ForestArenaTest, TheGroundSpansTheWalkableSurface) {
  engine::GameObject* ground = engine::GameObject::Find("Ground");
  ASSERT_NE(ground, nullptr);
  auto* renderer = ground->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  const engine::Bounds box = renderer->bounds();

  engine::Bounds walkable;
  bool first = true;
  for (const auto* source : ground->GetComponentsInChildren<engine::NavMeshSource>()) {
    engine::NavMeshBuildSource geometry;
    std::string error;
    ASSERT_TRUE(source->Collect(geometry, &error)) << error;
    for (const glm::vec3& v : geometry.vertices) {
      if (first) walkable = engine::Bounds(v, glm::vec3(0.0f));
      walkable.Encapsulate(v);
      first = false;
    }
  }
  ASSERT_FALSE(first) << "the ground holds the navigation sources";
  test_support::ExpectNear(box.min(), walkable.min(), 1e-3f);
  test_support::ExpectNear(box.max(), walkable.max(), 1e-3f);
  EXPECT_NEAR(box.max().y, 0.0f, 1e-3f) << "units stand on the ground's top";
  for (Team team : {Team::Blue, Team::Red}) {
    EXPECT_TRUE(box.Contains(arena_->GetLocator<game::TitanLocator>(team)->Position()));
    for (Side side : {Side::Left, Side::Center, Side::Right})
      EXPECT_TRUE(box.Contains(Spawn(side, team)->Position()));
  }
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

// Each lane leads its units from its middle to its far end, and towards its target as far as a
// melee unit then reaches it: the titans stand on islands of their own, beyond the lanes' ends.
TEST_F(ForestArenaTest, EveryLaneLeadsFromItsMiddleToItsEndAndWithinReachOfItsTarget) {
  // A melee monster's reach: its attack range plus its radius and the titan's, less the agent's
  // stopping distance (its radius) short of the path's end.
  constexpr float kMeleeReach = 1.5f + 1.0f;
  for (Team team : {Team::Blue, Team::Red})
    for (Side side : {Side::Left, Side::Center, Side::Right}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(team)) + " lane " +
                   std::to_string(static_cast<int>(side)));
      const glm::vec3 from = Spawn(side, team)->Position();
      const glm::vec3 to = Spawn(side, team)->Target()->Position();
      const glm::vec3 middle(from.x, 0.0f, (from.z + to.z) * 0.5f);
      const glm::vec3 end(from.x, 0.0f, from.z + (to.z - from.z) * 0.95f);
      engine::NavMeshPath path;
      ASSERT_TRUE(engine::NavMesh::CalculatePath(middle, end, engine::NavMesh::AllAreas, path));
      EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
      ASSERT_TRUE(engine::NavMesh::CalculatePath(middle, to, engine::NavMesh::AllAreas, path));
      ASSERT_FALSE(path.corners.empty());
      const glm::vec3 last = path.corners.back();
      EXPECT_LT(glm::distance(glm::vec2(last.x, last.z), glm::vec2(to.x, to.z)), kMeleeReach);
    }
}

// Ways a unit could stand still for good while its target lives: the target pushed away after
// the chase began (a skill's knock, a stream correction), or left in the air above the
// walkable surface (a dash onto a titan).
TEST_F(ForestArenaTest, AChaseReachesATargetMovedAwayOrLeftAboveTheSurface) {
  struct Case {
    const char* name;
    glm::vec3 placed;  // where the target stands when the chase begins
    glm::vec3 moved;   // where it is put once chased
  };
  const Case cases[] = {
      {"pushed along the lane", {5, 0, -6}, {5, 0, 4}},
      {"pushed across the lane", {5, 0, -6}, {7.5f, 0, -1}},
      {"in the air", {5, 3, -4}, {5, 3, -4}},
  };
  engine::GameObject* still = unit_models::UnitModel("Still Model", {.agent = false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::Minion* red =
        game::Minion::Spawn(still, Spawn(Side::Center, Team::Red), d_->client->AllocateViewId(),
                            unit_models::MinionProfile(100000, 0));
    red->transform()->SetPosition(c.placed);
    game::Minion* blue = March(Team::Blue, Side::Right);
    ASSERT_TRUE(world_.RunUntil([&] { return blue->TargetUnit() == red; }, 10.0));
    red->transform()->SetPosition(c.moved);
    EXPECT_TRUE(world_.RunUntil([&] { return blue->TargetInAttackRange(); }, 10.0))
        << test_support::DescribeUnit(*blue);
    EXPECT_EQ(blue->TargetUnit(), red);
    engine::Object::Destroy(blue->gameObject());
    engine::Object::Destroy(red->gameObject());
    world_.Frame();
  }
}

// A unit taken off the walkable surface with its agent off (a dash) and set down beside or
// above it comes back onto the surface and marches on to the enemy titan.
TEST_F(ForestArenaTest, AUnitSetDownOffTheSurfaceReturnsToItAndMarchesOnToTheTitan) {
  const glm::vec3 drops[] = {{-5, 3.5f, 0}, {-9, 0, 0}, {0, 3.5f, 21}};
  for (const glm::vec3& drop : drops) {
    SCOPED_TRACE(std::to_string(drop.x) + " " + std::to_string(drop.y) + " " +
                 std::to_string(drop.z));
    game::Minion* blue = March(Team::Blue, Side::Center);
    world_.Run(0.5);
    blue->Agent()->SetEnabled(false);
    blue->transform()->SetPosition(drop);
    blue->Agent()->SetEnabled(true);
    ASSERT_TRUE(world_.RunUntil([&] { return blue->Agent()->isOnNavMesh(); }, 1.0));
    EXPECT_TRUE(world_.RunUntil([&] { return blue->TargetInAttackRange(); }, 25.0))
        << test_support::DescribeUnit(*blue);
    EXPECT_EQ(blue->TargetUnit(), d_->manager->GetTitan(Team::Red));
    engine::Object::Destroy(blue->gameObject());
    world_.Frame();
  }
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
