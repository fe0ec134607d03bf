/*
 * Tests minions, titans and gem guardians, which fight through animation clips and in part walk on
 * a navigation mesh, in a running match. The OnAttack event of a clip deals the damage, so the
 * tests either run the world and count hits or send OnAttack by hand for one exact hit. Units are
 * made at once by Spawn, or in two steps by InstantiateUnit and Init, and a model without an agent
 * stays where it is put. Bodies have a radius of 1, so units 2.5 apart have a gap of 0.5, which is
 * within attack range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/units/gem_guardian.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/titan.h"
#include "game/battle/units/unit_spawn.h"
#include "tests/common/match_harness.h"
#include "tests/game/battle/units/unit_models.h"

namespace {

using game::Minion;
using game::Team;
using match_harness::MatchWorld;
using unit_models::MinionProfile;
using unit_models::UnitModel;
using Side = game::SpawnLocator::SpawnSide;

// An offline match on the test arena, in play.
class MovingUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = &world_.AddOffline();
    ASSERT_TRUE(world_.LoadAndPlay());
    // model_ carries an agent and marches; still_ has none. Both are templates that the spawns
    // clone, so a change made to one carries into the units made from it later.
    model_ = UnitModel("Minion Model");
    still_ = UnitModel("Still Model", {.agent = false});
  }
  // Unlike a monster from its controller, a minion exists as soon as this returns. The result is
  // null if the spawn is refused.
  Minion* Spawn(Team team, Side side, const game::TitanData::MinionProfile& profile,
                engine::GameObject* model = nullptr) {
    return Minion::Spawn(model ? model : model_, d_->Arena()->GetSpawnLocator(side, team),
                         d_->client->AllocateViewId(), profile);
  }
  // A unit that does not move, put at `at`, in the centre lane's group.
  Minion* Place(Team team, glm::vec3 at, const game::TitanData::MinionProfile& profile) {
    // Without an agent nothing walks the unit off the point set next. The result is used
    // unchecked, so Place needs a spawn that succeeds.
    Minion* m = Spawn(team, Side::Center, profile, still_);
    m->transform()->SetPosition(at);
    return m;
  }
  // The handler is not removed and holds counter by reference, so counter has to live as long as
  // the unit can still be hit.
  static void Hits(game::BattleUnit* unit, int& counter) {
    unit->OnDamageReceived.Add(
        [&counter](game::BattleUnit*, game::BattleUnit*, float, bool) { ++counter; });
  }
  // Looks at layer 0 of the animator. States change as frames run, so step the world before
  // asking.
  static bool InState(game::AnimatedUnitBase* u, const char* state) {
    return u->UnitAnimator()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }

  MatchWorld world_;
  match_harness::Device* d_ = nullptr;
  engine::GameObject* model_ = nullptr;
  engine::GameObject* still_ = nullptr;
};

// MinionProfile takes hit points, then damage: red has 30 and loses 10 a hit, so it falls on the
// third. Two hits are counted in the first 2.05 seconds and the third ends the fight.
TEST_F(MovingUnitTest, MinionsMarchMeetFightOnClipEventsAndTheWinnerWalksOn) {
  Minion* blue = Spawn(Team::Blue, Side::Center, MinionProfile(1000, 10));
  Minion* red = Spawn(Team::Red, Side::Center, MinionProfile(30, 1));
  ASSERT_TRUE(blue && red);
  EXPECT_TRUE(blue->ToLocator());
  EXPECT_EQ(blue->TargetLocator(), d_->Arena()->GetLocator<game::TitanLocator>(Team::Red));
  EXPECT_EQ(blue->Agent()->stoppingDistance(), 0.5f) << "the agent stops at its radius";

  const float startZ = blue->Position().z;
  world_.Run(1.5);
  EXPECT_GT(blue->Position().z, startZ + 2.0f) << "marching towards the red titan";
  EXPECT_TRUE(blue->IsMoving());
  EXPECT_TRUE(blue->UnitAnimator()->GetBool("Move"));
  EXPECT_GT(blue->UnitAnimator()->GetFloat("MoveSpeed"), 1.0f);

  ASSERT_TRUE(world_.RunUntil([&] { return blue->TargetInAttackRange(); }, 10.0));
  EXPECT_EQ(blue->TargetUnit(), red);
  // The extra frame gives the unit time to act on the target in range: to drop its path and set
  // Attack.
  world_.Frame();
  EXPECT_FALSE(blue->Agent()->hasPath()) << "it stops to fight";
  EXPECT_TRUE(blue->UnitAnimator()->GetBool("Attack"));

  int hits = 0;
  Hits(red, hits);
  // At one swing a second the events fall near 0.5 and 1.5 seconds; the next, near 2.5, is outside
  // this run.
  world_.Run(2.05);
  EXPECT_EQ(hits, 2) << "one OnAttack a second, half a second into each swing";
  ASSERT_TRUE(world_.RunUntil([&] { return !red->IsAlive(); }, 5.0));
  world_.Frame();
  EXPECT_TRUE(blue->ToLocator()) << "back to the march the frame after the defeat";
  EXPECT_FALSE(blue->UnitAnimator()->GetBool("Attack"));
  EXPECT_TRUE(blue->Agent()->hasPath());
}

// The expected hits are speed x (1 - slow) x 10 seconds, for example 2 x 0.5 x 10 = 10. The unit
// hands the product to the animator as AttackSpeed, and the clip fires its events at that rate.
// One hit more or less is allowed, depending on where in a swing the count starts.
TEST_F(MovingUnitTest, AttackEventsFollowTheAttackSpeedThroughBuffs) {
  struct Case {
    const char* name;
    float attackSpeed;
    float slow;  // 0: no buff
    int hits;    // in 10 s of fighting
  };
  const Case cases[] = {{"speed 1", 1.0f, 0.0f, 10},
                        {"speed 2", 2.0f, 0.0f, 20},
                        {"speed 2 slowed by half", 2.0f, 0.5f, 10}};
  float x = -30.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 10.0f;  // each pair apart from the others
    Minion* hunter = Place(Team::Blue, {x, 0, 0}, MinionProfile(1000, 1, c.attackSpeed));
    // 100000 hit points outlast some 20 hits of 1, and a damage of 0 leaves the hunter unharmed,
    // so neither falls during the count.
    Minion* prey = Place(Team::Red, {x + 2.5f, 0, 0}, MinionProfile(100000, 0));
    if (c.slow > 0.0f) hunter->AddBuff(std::make_shared<game::SlowBuff>(c.slow));
    EXPECT_FLOAT_EQ(hunter->UnitAnimator()->GetFloat("AttackSpeed"),
                    c.attackSpeed * (1.0f - c.slow));
    ASSERT_TRUE(world_.RunUntil([&] { return hunter->TargetInAttackRange(); }, 1.0));
    int hits = 0;
    Hits(prey, hits);
    world_.Run(10.0);
    EXPECT_NEAR(hits, c.hits, 1);
    // The pair is destroyed and a frame is run while hits is still in scope, because the handler
    // on prey refers to it. This also keeps the pair out of the next case.
    engine::Object::Destroy(hunter->gameObject());
    engine::Object::Destroy(prey->gameObject());
    world_.Frame();
  }
}

TEST_F(MovingUnitTest, SplashHitsEveryEnemyWithinTheRadiusOfTheTarget) {
  auto profile = MinionProfile(1000, 10);
  profile.SplashRadius = 2.0f;
  Minion* hunter = Place(Team::Blue, {0, 0, 0}, profile);
  Minion* target = Place(Team::Red, {2.5f, 0, 0}, MinionProfile(1000, 0));
  // Bodies have a radius of 1: edge-to-edge distances to the target of 1.99, 2 and 0.5.
  Minion* near = Place(Team::Red, {2.5f, 0, 3.99f}, MinionProfile(1000, 0));
  Minion* edge = Place(Team::Red, {2.5f, 0, -4.0f}, MinionProfile(1000, 0));
  Minion* friendly = Place(Team::Blue, {4.0f, 0, 1.0f}, MinionProfile(1000, 0));
  ASSERT_TRUE(world_.RunUntil([&] { return hunter->TargetInAttackRange(); }, 1.0));
  ASSERT_EQ(hunter->TargetUnit(), target);
  // Swings may have landed during the wait; the reset gives these units a known start.
  for (Minion* m : {target, near, edge, friendly}) m->SetCurrentHitPoints(1000);

  // SendMessage calls the handler that the clip event calls, with the effect index as its
  // argument. No frame runs before the checks, so exactly one attack is measured.
  hunter->gameObject()->SendMessage("OnAttack", 0);
  // The target lies within its own splash radius and still loses 10 only once, from 1000 to 990:
  // the hit and the splash do not add up.
  EXPECT_EQ(target->CurrentHitPoints(), 990);
  EXPECT_EQ(near->CurrentHitPoints(), 990);
  EXPECT_EQ(edge->CurrentHitPoints(), 1000) << "exactly at the radius is outside";
  EXPECT_EQ(friendly->CurrentHitPoints(), 1000);
}

TEST_F(MovingUnitTest, BrokenTemplatesNeverCrashAnAttack) {
  // The capture is made before the units, because the missing children are reported while the
  // archer is being made.
  match_harness::LogCapture log;
  // A melee hit whose index has no effect still lands.
  Minion* melee = Place(Team::Blue, {0, 0, 0}, MinionProfile(1000, 10));
  Minion* prey = Place(Team::Red, {2.5f, 0, 0}, MinionProfile(1000, 0));
  // A ranged unit without its projectile children cannot fire, and says so.
  auto ranged = MinionProfile(1000, 10);
  ranged.HasProjectileAttack = true;
  Minion* archer = Place(Team::Blue, {0, 0, 5}, ranged);
  Minion* mark = Place(Team::Red, {2.5f, 0, 5}, MinionProfile(1000, 0));
  EXPECT_EQ(log.Count("lacks its {projectileroot} or {projectile} child"), 1);
  ASSERT_TRUE(world_.RunUntil(
      [&] { return melee->TargetInAttackRange() && archer->TargetInAttackRange(); }, 1.0));
  prey->SetCurrentHitPoints(1000);
  mark->SetCurrentHitPoints(1000);

  // Neither index has an effect in this template, and the damage does not depend on one: 1000 - 10
  // - 10 = 980.
  melee->gameObject()->SendMessage("OnAttack", 7);
  melee->gameObject()->SendMessage("OnAttack", -1);
  EXPECT_EQ(prey->CurrentHitPoints(), 980);
  // Two attempts give one message: the unit reports the missing projectile the first time and is
  // silent after that, so a long fight does not fill the log.
  archer->gameObject()->SendMessage("OnAttack", 0);
  archer->gameObject()->SendMessage("OnAttack", 0);
  EXPECT_EQ(mark->CurrentHitPoints(), 1000);
  EXPECT_EQ(log.Count("has no projectile to fire"), 1);
}

TEST_F(MovingUnitTest, ARangedShotGoesThroughTheLauncherFromTheProjectileRoot) {
  std::vector<game::TypedUnitBase::ProjectileShot> shots;
  // The launcher is one slot for all units and here refers to shots. The destructor clears it even
  // when an ASSERT returns early, and scope is declared after shots so that it is destroyed first.
  struct LauncherScope {
    ~LauncherScope() { game::TypedUnitBase::Launcher() = nullptr; }
  } scope;
  game::TypedUnitBase::Launcher() = [&](const game::TypedUnitBase::ProjectileShot& s) {
    shots.push_back(s);
  };
  auto ranged = MinionProfile(1000, 10);
  ranged.HasProjectileAttack = true;
  ranged.ProjectileSpeed = 12.0f;
  ranged.SplashRadius = 1.5f;
  engine::GameObject* model = UnitModel("Archer", {.agent = false, .projectile = true});
  Minion* archer = Spawn(Team::Blue, Side::Center, ranged, model);
  archer->transform()->SetPosition({0, 0, 0});
  Minion* mark = Place(Team::Red, {2.5f, 0, 0}, MinionProfile(1000, 0));
  EXPECT_FALSE(archer->ProjectileSource()->activeSelf()) << "the template is kept inactive";
  // The wait ends as soon as the target is in range, before a clip event has fired, so the shot
  // sent by hand is the only one.
  ASSERT_TRUE(world_.RunUntil([&] { return archer->TargetInAttackRange(); }, 1.0));
  archer->gameObject()->SendMessage("OnAttack", 0);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].target, mark);
  EXPECT_EQ(shots[0].speed, 12.0f);
  EXPECT_EQ(shots[0].damage, 10.0f);
  EXPECT_EQ(shots[0].splashRadius, 1.5f);
  // The shot carries an active projectile although the template is inactive, and the projectile
  // still hangs under the root when the launcher receives it.
  ASSERT_NE(shots[0].projectile, nullptr);
  EXPECT_TRUE(shots[0].projectile->activeSelf());
  EXPECT_EQ(shots[0].projectile->transform()->parent()->gameObject()->name(), "{projectileroot}");
}

TEST_F(MovingUnitTest, CorpsesSinkAndGoOnTimeAndTheTitanStaysWhereItFell) {
  Minion* minion = Place(Team::Red, {5, 0, 0}, MinionProfile(100, 0));
  // A Ref turns false once its object is destroyed, so it can be tested at the end, when the plain
  // pointer must no longer be used.
  engine::Ref<Minion> ref(minion);
  // The handler is called directly, with -1 for no attacker. The times below count from here: at
  // 4.9 seconds the corpse still lies at height 0, at 7.5 it is between 0 and -3, and at 10.1 it
  // is gone.
  minion->DoReceiveDamage(-1, 1000.0f, false);
  ASSERT_FALSE(minion->IsAlive());
  world_.Frame();
  EXPECT_TRUE(InState(minion, "Dead"));
  world_.Run(4.9);
  EXPECT_FLOAT_EQ(minion->Position().y, 0.0f);
  world_.Run(2.6);  // 7.5 s
  EXPECT_LT(minion->Position().y, 0.0f);
  EXPECT_GT(minion->Position().y, -3.0f);
  world_.Run(2.6);  // 10.1 s
  EXPECT_FALSE(ref) << "gone 10 s after its defeat, 3 units down";

  game::Titan* titan = d_->manager->GetTitan(Team::Red);
  // The place is noted before the defeat. The 12 seconds run below are longer than a minion's
  // corpse lasts, so a titan handled like a minion would be gone by then.
  const glm::vec3 at = titan->Position();
  titan->DoReceiveDamage(-1, 1e6f, false);
  world_.Run(12.0);
  ASSERT_TRUE(engine::Ref<game::Titan>(titan));
  EXPECT_EQ(titan->Position(), at);
}

// The side is the sine of the angle on the ground between the titan's forward direction and the
// target: 45 degrees gives 0.7071, and a height of 3 changes nothing. At 90 degrees the sine of 1
// is held to 0.99. The titan's own turn counts, so with a yaw of 90 a target at +x is straight
// ahead and gives 0.
TEST_F(MovingUnitTest, TitanAttackSideIsTheSineOfTheSignedYawWithinPointNineNine) {
  game::Titan* titan = d_->manager->GetTitan(Team::Blue);
  const glm::vec3 at = titan->Position();
  struct Case {
    const char* name;
    float yaw;  // the titan's own turn, degrees
    glm::vec3 offset;
    float expected;  // 2: either sign at 0.99
  };
  const Case cases[] = {
      {"straight ahead", 0, {0, 0, 5}, 0.0f},
      {"ahead and up a little", 0, {0, 3, 5}, 0.0f},
      {"exactly to one side", 0, {5, 0, 0}, 2.0f},
      {"half way to one side", 0, {5, 0, 5}, std::sin(glm::radians(45.0f))},
      {"the titan turned towards the target", 90, {5, 0, 0}, 0.0f},
  };
  float right = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    titan->transform()->SetRotation(engine::math::Euler({0, c.yaw, 0}));
    const float side = titan->AttackSideTo(at + c.offset);
    if (c.expected == 2.0f) {
      EXPECT_FLOAT_EQ(std::abs(side), 0.99f);
      // The table does not fix which sign means which side; the value is kept so that the check
      // after the loop can demand the opposite sign for (-5, 0, 0).
      right = side;
    } else {
      EXPECT_NEAR(std::abs(side), c.expected, 1e-4f);
    }
  }
  // The last case left the titan turned by 90 degrees, and the mirror checks need it facing
  // forward again. For (3, 0, 5) the sine is 3 / 5.83 = 0.51, with opposite signs on the two
  // sides.
  titan->transform()->SetRotation(engine::math::Euler({0, 0, 0}));
  EXPECT_FLOAT_EQ(titan->AttackSideTo(at + glm::vec3(-5, 0, 0)), -right) << "the other side";
  EXPECT_FLOAT_EQ(titan->AttackSideTo(at + glm::vec3(3, 0, 5)),
                  -titan->AttackSideTo(at + glm::vec3(-3, 0, 5)));

  // In a fight the titan writes it to its animator.
  engine::GameObject* model = UnitModel("Titan Model", {.controller = "animation/titan.json"});
  auto* fighter =
      game::Titan::Spawn(model, d_->Arena()->GetLocator<game::TitanLocator>(Team::Red),
                         d_->client->AllocateViewId(), match_harness::TestTitanProfile());
  ASSERT_NE(fighter, nullptr);
  // The intruder's place depends on this radius: 2.5 - 1 - 1 leaves a gap of 0.5.
  EXPECT_EQ(fighter->CollisionRadius(), 1.0f);
  Minion* intruder =
      Place(Team::Blue, fighter->Position() + glm::vec3(2.5f, 0, 0), MinionProfile(100000, 0));
  ASSERT_TRUE(world_.RunUntil([&] { return fighter->TargetInAttackRange(); }, 1.0));
  // The target may have come into range after the animator was last written, so one more frame is
  // run before AttackSide is read.
  world_.Frame();
  EXPECT_EQ(fighter->TargetUnit(), intruder);
  EXPECT_FLOAT_EQ(fighter->UnitAnimator()->GetFloat("AttackSide"),
                  fighter->AttackSideTo(intruder->Position()));
}

// A clone wakes where its template stands (here beside the arena) and is put at its spawn
// point within the same call: nothing is said about the mesh. A unit made where there is no
// mesh is reported, once.
TEST_F(MovingUnitTest, OnlyAUnitThatReallyStandsOffTheMeshIsReportedWaitingOffIt) {
  std::vector<std::string> offMesh;
  // The handler listens to the debug messages of the whole program and holds offMesh by reference,
  // so its token is kept and used to remove it before offMesh goes out of scope.
  const engine::EventToken token = engine::Debug::OnMessage().Add(
      [&offMesh](const std::string& text, engine::LogType, const engine::Object*) {
        if (text.find("waits off the mesh") != std::string::npos) offMesh.push_back(text);
      });
  const glm::vec3 beside{200.0f, 0.0f, 200.0f};
  model_->transform()->SetPosition(beside);
  Minion* spawned = Spawn(Team::Blue, Side::Left, MinionProfile());
  // These frames give a unit left off the mesh time to be reported, so the empty list below
  // carries weight.
  world_.Run(0.2);
  EXPECT_TRUE(spawned->Agent()->isOnNavMesh());
  EXPECT_TRUE(spawned->Agent()->hasPath());
  EXPECT_TRUE(offMesh.empty());

  auto* marker = engine::GameObject::Create("Marker")->AddComponent<game::ArenaLocator>();
  marker->transform()->SetPosition(beside);
  marker->Init("{Marker}", Team::Blue);
  // The marker stands beside the arena, so there is no mesh under this unit's place.
  // InstantiateUnit makes the object, and Init then gives it its team, profile and id.
  Minion* stray = game::InstantiateUnit<Minion>(model_, marker, "stray unit");
  stray->Init(Team::Blue, MinionProfile(), marker, d_->client->AllocateViewId());
  world_.Run(0.5);
  EXPECT_FALSE(stray->Agent()->isOnNavMesh());
  // Half a second is many frames, yet the list holds one entry: the report is not repeated while
  // the unit goes on waiting.
  EXPECT_EQ(offMesh.size(), 1u);
  engine::Debug::OnMessage().Remove(token);
}

TEST_F(MovingUnitTest, ASlowBuffChangesTheAgentsSpeedAtOnceAndItsRemovalRestoresIt) {
  Minion* blue = Spawn(Team::Blue, Side::Left, MinionProfile());
  world_.Run(0.5);
  auto slow = std::make_shared<game::SlowBuff>(0.5f);
  // No frame runs between the buff and the checks, so the speed has to be set within AddBuff and
  // Destroy themselves: 3 x 0.5 = 1.5, then back to 3.
  blue->AddBuff(slow);
  EXPECT_FLOAT_EQ(blue->Agent()->speed(), 1.5f);
  slow->Destroy();
  EXPECT_FLOAT_EQ(blue->Agent()->speed(), 3.0f);
}

// On the device that does not own a unit, a streamed position warps its agent and the unit
// stays there: only the owner's device walks it on.
TEST(MovingUnitOverRelay, AStreamedPositionWarpsTheNonOwnersAgentAndTheUnitStaysWhereItWasPut) {
  // The subclass opens ApplyStreamedPosition to the test, so a single position can be applied
  // without building a stream.
  struct Streamed : Minion {
    void Apply(const glm::vec3& p) { ApplyStreamedPosition(p); }
  };
  MatchWorld world;
  ASSERT_TRUE(world.AddPair());
  ASSERT_TRUE(world.LoadAndPlay());
  match_harness::Device& owner = world.device(0);
  match_harness::Device& other = world.device(1);
  owner.Use();
  // The id comes from the owner's client, which is what makes the unit a foreign one on the other
  // device. The assertion on IsOwnedLocally() below guards this, since a locally owned unit would
  // walk on.
  const int syncId = owner.client->AllocateViewId();
  other.Use();
  game::SpawnLocator* spawn = other.Arena()->GetSpawnLocator(Side::Right, Team::Red);
  auto* unit = game::InstantiateUnit<Streamed>(UnitModel("Streamed Model"), spawn, "test unit");
  unit->Init(Team::Red, MinionProfile(), spawn, syncId);
  ASSERT_FALSE(unit->IsOwnedLocally());
  world.Run(0.5);
  ASSERT_TRUE(unit->Agent()->hasPath()) << "it marches from its spawn point on both devices";
  const glm::vec3 p{8.0f, 0.0f, 0.0f};
  other.Use();
  unit->Apply(p);
  EXPECT_FALSE(unit->Agent()->hasPath()) << "a warp drops the agent's own route";
  // A full second gives the unit time to set off again if it were handed a new route, and the
  // tolerance of 0.01 leaves no room for even a short walk.
  world.Run(1.0);
  EXPECT_NEAR(unit->Position().x, p.x, 0.01f);
  EXPECT_NEAR(unit->Position().z, p.z, 0.01f) << "it stays where the stream put it";
  EXPECT_FALSE(unit->Agent()->hasPath());
}

TEST_F(MovingUnitTest, AtTheResultWinnersCheerTheOthersFallAndMovingUnitsStop) {
  Minion* blue = Spawn(Team::Blue, Side::Left, MinionProfile());
  Minion* red = Spawn(Team::Red, Side::Left, MinionProfile());
  world_.Run(0.5);
  game::EndGameInfo info;
  info.winner = Team::Red;
  // The result is raised by hand, without a defeated titan, so the checks see the units' reaction
  // to the event alone. Dead is here an animation state and does not affect IsAlive().
  d_->manager->OnGameResult.Raise(d_->manager, info);
  world_.Run(0.2);
  EXPECT_TRUE(InState(red, "Victory"));
  EXPECT_TRUE(InState(blue, "Dead"));
  EXPECT_FALSE(blue->Agent()->enabled());
  EXPECT_FALSE(red->Agent()->enabled());
  EXPECT_TRUE(blue->IsAlive()) << "the match result is no defeat";
}

TEST_F(MovingUnitTest, GemGuardiansIgnoreTitansAndRegainHitPointsOnlyWhenLeftAlone) {
  // The profile is a copy, edited before Init(1) and then handed to the guardian. BuffFactor acts
  // as hit points regained per second: 100 becomes 120 after one second.
  auto profile = match_harness::TestMonsterData("00-000")->Profile;
  profile.Skill.BuffFactor = 20.0f;
  profile.combat.SightRange = 60.0f;  // the titans are in sight
  profile.Init(1);
  engine::GameObject* model = UnitModel("Guardian Model", {.agent = false});
  auto* locator = d_->Arena()->GetLocator<game::GemGuardianLocator>(Team::Blue);
  auto* guardian = game::InstantiateUnit<game::GemGuardian>(model, locator, "gem guardian");
  guardian->Init(Team::Neutral, profile, locator, d_->client->AllocateViewId());
  auto* group = d_->Arena()->GetFightGroup(d_->Arena()->GetSpawnLocator(Side::Left, Team::Blue));
  // This group holds the titans, so the missing target below is the guardian's choice and not a
  // lack of candidates.
  guardian->SetFightGroup(group);
  ASSERT_EQ(guardian->TotalHitPoints(), 200.0f);
  guardian->SetCurrentHitPoints(100.0f);
  world_.Run(1.0);
  EXPECT_EQ(guardian->TargetUnit(), nullptr) << "titans are in its group and sight";
  EXPECT_NEAR(guardian->CurrentHitPoints(), 120.0f, 0.5f);

  // A damage of 0 lets the minion engage without lowering the hit points, so they can be compared
  // exactly and a rise would be regeneration.
  Minion* attacker = Spawn(Team::Blue, Side::Left, MinionProfile(1000, 0), still_);
  attacker->transform()->SetPosition(guardian->Position() + glm::vec3(0, 0, -2.5f));
  ASSERT_TRUE(world_.RunUntil([&] { return guardian->UnderAttack(); }, 1.0));
  const float hp = guardian->CurrentHitPoints();
  world_.Run(1.0);
  EXPECT_EQ(guardian->CurrentHitPoints(), hp) << "no regeneration while a unit is engaged";
  EXPECT_FALSE(guardian->SkillReadyToCast());
  int denied = 0;
  guardian->OnCastSkillDenied.Add([&](game::Monster*) { ++denied; });
  // The cast is refused even with false, the form used for the computer's casts, and the refusal
  // is announced through OnCastSkillDenied.
  guardian->CastSkill(false);
  EXPECT_EQ(denied, 1);
}

TEST_F(MovingUnitTest, AUnitWithoutItsModelOrPlaceIsRefused) {
  match_harness::LogCapture log;
  // The count is taken before the calls so that a unit registered by a refused spawn would show.
  const std::size_t before = game::BattleUnit::RegisteredCount();
  EXPECT_EQ(Minion::Spawn(nullptr, d_->Arena()->GetSpawnLocator(Side::Left, Team::Blue), 900,
                          MinionProfile()),
            nullptr);
  EXPECT_EQ(Minion::Spawn(model_, nullptr, 901, MinionProfile()), nullptr);
  // Lacking both the model and the place still gives one message, so the three refused calls add
  // up to the 3 counted below.
  EXPECT_EQ(game::Titan::Spawn(nullptr, nullptr, 902, match_harness::TestTitanProfile()), nullptr);
  EXPECT_EQ(game::BattleUnit::RegisteredCount(), before);
  EXPECT_EQ(log.Count("Cannot make the"), 3);
}

}  // namespace
