/*
 * Checks an arena's locators, spawn lanes, drop points, mirrored positions, team buffs and fight
 * groups. The locator test needs only a bare engine, while the ArenaTest fixture plays an offline
 * match on one device and works on that device's arena and manager. Units enter in two steps: a
 * controller's Spawn with a newly allocated view id, then a world frame, after which GetMonster
 * returns the unit.
 */
#include "game/battle/arena/arena_logic.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/runtime/engine.h"
#include "game/battle/units/monster.h"
#include "tests/common/match_harness.h"

namespace {

using game::Team;
using match_harness::MatchWorld;
using Side = game::SpawnLocator::SpawnSide;

// Names are compared in lower case and without their braces. A name can fit two kinds:
// {spawntitan} contains both spawn and titan, and must become a spawn locator.
TEST(ArenaLocator, TheNameChoosesTheClassAndTheSide) {
  engine::Engine engine(match_harness::HarnessEngineDef("locators"));
  // GameObject::Create takes no engine argument, so this engine has to be the current one before
  // objects are made.
  engine.MakeCurrent();
  struct Case {
    const char* object;
    const char* kind;  // null: no locator
    const char* name;
    Side side;
  };
  const Case cases[] = {
      {"{TitanBlue}", "titan", "titanblue", Side::Center},
      {"{GemGuardian}", "gemguardian", "gemguardian", Side::Center},
      {"{Gemstone}", "gemstone", "gemstone", Side::Center},
      {"{spawntitan}", "spawn", "spawntitan", Side::Center},
      {"{SpawnLeft}", "spawn", "spawnleft", Side::Left},
      {"spawn center", "spawn", "spawn center", Side::Center},
      {"{SPAWNRIGHT}", "spawn", "spawnright", Side::Right},
      {"{Tree}", nullptr, "", Side::Center},
  };
  match_harness::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    auto* go = engine::GameObject::Create(c.object);
    game::ArenaLocator* l = game::ArenaLocator::Create(go, Team::Red);
    if (!c.kind) {
      EXPECT_EQ(l, nullptr);
      // The message carries the normalised name, so {Tree} is logged as tree.
      EXPECT_EQ(log.Count("No custom ArenaLocator class for the object \"tree\""), 1);
      continue;
    }
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Name(), c.name);
    EXPECT_EQ(l->Team(), Team::Red);
    const std::string kind = c.kind;
    if (kind == "spawn") {
      auto* s = dynamic_cast<game::SpawnLocator*>(l);
      ASSERT_NE(s, nullptr);
      // This name holds none of left, center or right, so its side is left unchecked.
      if (std::string(c.name) != "spawntitan") {
        EXPECT_EQ(s->Side(), c.side);
      }
    } else if (kind == "titan") {
      EXPECT_NE(dynamic_cast<game::TitanLocator*>(l), nullptr);
    } else if (kind == "gemstone") {
      EXPECT_NE(dynamic_cast<game::GemstoneLocator*>(l), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<game::GemGuardianLocator*>(l), nullptr);
    }
  }
}

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = &world_.AddOffline();
    // The device has to be added before the match loads, and its arena is fetched only once the
    // match plays.
    ASSERT_TRUE(world_.LoadAndPlay());
    arena_ = d_->Arena();
    // A fatal failure in SetUp keeps the test body from running, so the tests use arena_ without
    // checking it again.
    ASSERT_NE(arena_, nullptr);
  }
  MatchWorld world_;
  match_harness::Device* d_ = nullptr;
  match_harness::TestArena* arena_ = nullptr;
};

TEST_F(ArenaTest, TheArenaClassIsChosenByItsExactLabel) {
  // An unknown label gives null, not some default arena.
  EXPECT_EQ(game::ArenaLogic::Create("Test", {}, d_->manager->gameObject()), nullptr);
}

TEST_F(ArenaTest, LocatorsAnswerTeamMasksAndLanesLeadToTheEnemyTitan) {
  // Three lanes with one spawn for each team make six.
  EXPECT_EQ(arena_->GetLocators<game::SpawnLocator>().size(), 6u);
  for (auto* s : arena_->GetLocators<game::SpawnLocator>(Team::Blue))
    EXPECT_EQ(s->Team(), Team::Blue);
  const auto enemies =
      arena_->GetLocators<game::SpawnLocator>(game::TeamUtils::Enemies(Team::Blue));
  ASSERT_EQ(enemies.size(), 3u);
  for (auto* s : enemies) EXPECT_EQ(s->Team(), Team::Red);
  game::SpawnLocator* blueLeft = arena_->GetSpawnLocator(Side::Left, Team::Blue);
  ASSERT_NE(blueLeft, nullptr);
  EXPECT_EQ(blueLeft->Target(), arena_->GetLocator<game::TitanLocator>(Team::Red));
  EXPECT_TRUE(blueLeft->CanSpawnMinion());
  // A lane that leads to a gemstone sends no minions.
  arena_->LinkSpawnTarget<game::GemstoneLocator>(Side::Right, false);
  EXPECT_FALSE(arena_->GetSpawnLocator(Side::Right, Team::Blue)->CanSpawnMinion());
  EXPECT_EQ(arena_->GetFightGroups().size(), 3u);
  // The teams face each other, so Blue's left and Red's right are the two ends of one lane and
  // share its group. That is why six spawns make only three groups.
  EXPECT_EQ(arena_->GetFightGroup(blueLeft),
            arena_->GetFightGroup(arena_->GetSpawnLocator(Side::Right, Team::Red)));
}

// The limit itself is allowed: with the titan at z = -21, a drop at -19.01 is 1.99 away and
// refused, while one at -19 is exactly 2 away and accepted.
TEST_F(ArenaTest, DropPointsKeepTheirDistanceFromTheTitansAndFindTheirLane) {
  struct Case {
    const char* name;
    glm::vec3 at;
    bool allowed;
    Side side;
  };
  // The Blue titan marker stands at (0, 0, -21) on the centre lane.
  const Case cases[] = {
      {"1.99 from the titan", {0, 0, -19.01f}, false, Side::Center},
      {"exactly 2 from the titan", {0, 0, -19}, true, Side::Center},
      {"on the right lane", {8, 0, 0}, true, Side::Right},
      {"on the left lane", {-8, 0, 5}, true, Side::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::SpawnLocator* spawn = nullptr;
    EXPECT_EQ(arena_->GetSpawnLocatorAt(c.at, spawn), c.allowed);
    if (c.allowed) {
      ASSERT_NE(spawn, nullptr);
      EXPECT_EQ(spawn->Side(), c.side);
    }
  }
  // Under a pointer: the ray meets the plane through the titans and snaps to the lane.
  arena_->pointerToRay = [](glm::vec2 p) {
    // The pointer's x and y become world x and z, with the ray falling straight down from height
    // 30. Pointer (8.5, -4) therefore meets the ground at (8.5, 0, -4), half a unit beside the
    // right lane's x = 8.
    return engine::Ray({p.x, 30.0f, p.y}, {0.0f, -1.0f, 0.0f});
  };
  game::SpawnLocator* spawn = nullptr;
  EXPECT_TRUE(arena_->GetSpawnLocator(glm::vec2(8.5f, -4.0f), spawn));
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->Side(), Side::Right);
  EXPECT_FALSE(arena_->GetSpawnLocator(glm::vec2(100.0f, 0.0f), spawn)) << "far off the mesh";
}

TEST_F(ArenaTest, PositionsMirrorThroughTheMidpointOntoTheOtherDevicesView) {
  EXPECT_EQ(arena_->MidPoint(), glm::vec3(0.0f));
  // The mirror image is twice the midpoint minus the position, so with the midpoint at zero (-8,
  // 0, -16) becomes (8, 0, 16). The tolerances leave room for moving the result onto the walkable
  // ground.
  const glm::vec3 w = arena_->TransformPosition({-8, 0, -16});
  EXPECT_NEAR(w.x, 8.0f, 0.05f);
  EXPECT_NEAR(w.z, 16.0f, 0.05f);
  EXPECT_NEAR(w.y, 0.0f, 0.5f);
  // With no ground to move to, the plain mirrored point comes back, so this comparison can be
  // exact.
  const glm::vec3 off = arena_->TransformPosition({-100, 0, 0});  // nothing walkable near
  EXPECT_EQ(off, glm::vec3(100, 0, 0));
}

TEST_F(ArenaTest, TeamBuffsAreAddedOnceAndReachLivingAndLaterUnits) {
  auto* controller = d_->manager->GetMonsterController(Team::Blue, "01-000");
  controller->Spawn(arena_->GetSpawnLocator(Side::Left, Team::Blue), d_->client->AllocateViewId(),
                    0.0f);
  world_.Frame();
  game::Monster* early = controller->GetMonster();
  ASSERT_NE(early, nullptr);
  int added = 0;
  arena_->OnBuffAdded.Add([&](Team, const game::BuffPtr&) { ++added; });
  auto buff = std::make_shared<game::DamageBuff>(1.5f);
  arena_->AddBuff(Team::Blue, buff);
  // Adding the same buff object again must change nothing: no second event and no second entry on
  // the unit.
  arena_->AddBuff(Team::Blue, buff);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(early->Buffs().size(), 1u);
  EXPECT_TRUE(d_->manager->GetTitan(Team::Red)->Buffs().empty());
  // This unit spawns after the buff was added, so it has to pick the buff up from its team on
  // entering.
  auto* later = d_->manager->GetMonsterController(Team::Blue, "01-001");
  later->Spawn(arena_->GetSpawnLocator(Side::Right, Team::Blue), d_->client->AllocateViewId(),
               0.0f);
  world_.Frame();
  ASSERT_NE(later->GetMonster(), nullptr);
  EXPECT_EQ(later->GetMonster()->Buffs().size(), 1u);
  // Destroying the buff takes it off the team's list and off the living unit at once; no frame
  // runs before the checks.
  buff->Destroy();
  EXPECT_TRUE(arena_->GetBuffs(Team::Blue).empty());
  EXPECT_TRUE(early->Buffs().empty());
}

TEST_F(ArenaTest, FightGroupsListTheirUnitsByMaskAndLoseThemAtDisposal) {
  game::FightGroup* lane = arena_->GetFightGroup(arena_->GetSpawnLocator(Side::Left, Team::Blue));
  ASSERT_NE(lane, nullptr);
  EXPECT_EQ(lane->GetUnits(Team::Red, false).size(), 1u) << "the titans are in every group";
  auto spawn = [&](Team team, const char* code) {
    auto* c = d_->manager->GetMonsterController(team, code);
    c->Spawn(arena_->GetSpawnLocator(Side::Left, team), d_->client->AllocateViewId(), 0.0f);
    world_.Frame();
    // The test puts the unit into the group itself, so the counts below do not depend on the unit
    // finding its lane.
    lane->AddUnit(c->GetMonster());
    return c->GetMonster();
  };
  game::Monster* blue = spawn(Team::Blue, "01-000");
  game::Monster* red = spawn(Team::Red, "01-000");
  EXPECT_EQ(lane->GetSpawn(Team::Blue), arena_->GetSpawnLocator(Side::Left, Team::Blue));
  const auto enemies = lane->GetUnits(game::TeamUtils::Enemies(Team::Blue), true);
  // The Red titan and the Red monster.
  EXPECT_EQ(enemies.size(), 2u);
  EXPECT_EQ(std::count(enemies.begin(), enemies.end(), blue), 0);
  // Damage large enough to defeat the monster in one hit.
  red->ReceiveDamage(nullptr, 1e6f, false);
  EXPECT_EQ(lane->GetUnits(Team::Red, true).size(), 1u) << "a defeated unit is left out";
  // With false as the second argument the defeated monster still counts beside the titan; being
  // defeated does not remove it from the group.
  EXPECT_EQ(lane->GetUnits(Team::Red, false).size(), 2u);
  // Unlike a defeat, a return disposes of the unit and so takes it out of the group. The count is
  // read after a further frame, and blue is not used again from here on.
  blue->Controller()->Return();
  world_.Frame();
  EXPECT_TRUE(lane->GetUnits(Team::Blue, false).size() == 1u) << "only the titan is left";
}

}  // namespace
