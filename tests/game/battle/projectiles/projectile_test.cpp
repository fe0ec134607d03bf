/*
 * Checks launching and the three flying kinds: homing, ballistic and wave. A launch clones an
 * inactive template under the caster and places it; Init then detaches the clone, arms its hit
 * effect and starts the flight, or refuses and lets the clone be destroyed. On a hit the effect
 * leaves the projectile and plays on alone, which is why tests take a reference to it before
 * running time. Monsters here have 200 hit points and a body of radius 1, and the expected times
 * and distances count to that body's edge.
 */
#include "game/battle/projectiles/projectile.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "game/battle/projectiles/flying_projectiles.h"
#include "tests/game/battle/projectiles/projectile_test_support.h"

namespace {

using game::Team;
using projectile_test::ProjectileTest;

TEST_F(ProjectileTest, InitDetachesTheCloneAndArmsItsSingleUseHit) {
  const game::ProjectileData record = Skill(5, 10, 0, /*range*/ 4, /*duration*/ 2);
  EXPECT_FLOAT_EQ(record.range, 4.0f);
  EXPECT_FLOAT_EQ(record.duration, 2.0f);

  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* target = Spawn(Team::Red, "01-000", {0, 0, 40});
  // Speed 0 keeps the shot where it was placed, so a change of position could only come from its
  // former parent.
  auto* shot =
      Launch<game::SingleTargetProjectile>(Template(), caster, target, Shot(0, 10), {0, 1, 0});
  ASSERT_TRUE(shot && shot->Initialized());
  EXPECT_EQ(shot->transform()->parent(), nullptr);
  EXPECT_TRUE(shot->gameObject()->activeInHierarchy());
  EXPECT_EQ(shot->targetTeam, game::TeamUtils::Enemies(Team::Blue));
  // The visual is found as the template's first child, so the order of children in a template
  // matters.
  EXPECT_EQ(shot->childProjectile->name(), "Visual");
  ASSERT_TRUE(shot->hitParticles);
  EXPECT_TRUE(shot->hitParticles->SingleUse());
  // The effect waits inactive under the projectile until a hit sets it off.
  EXPECT_FALSE(shot->hitParticles->gameObject()->activeSelf());
  // The launcher moving on does not carry the projectile along.
  caster->transform()->SetPosition({5, 0, 0});
  Frame();
  EXPECT_EQ(shot->transform()->position(), glm::vec3(0, 1, 0));
}

TEST_F(ProjectileTest, AnUnfitLaunchIsRefusedAndLeavesNothing) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  match_harness::LogCapture log;
  auto* noHit = Launch<game::SingleTargetProjectile>(Template(0.5f, 0.0f, false), caster, nullptr,
                                                     Shot(1, 1), {0, 0, 0});
  // Launched directly because the fixture's helper takes the parent from the caster and would
  // dereference null.
  auto* noCaster =
      game::Projectile::Launch<game::SingleTargetProjectile>(Template(), nullptr, {0, 0, 0});
  ASSERT_TRUE(noHit && noCaster);
  EXPECT_FALSE(noHit->Initialized());
  EXPECT_FALSE(noCaster->Init(nullptr, nullptr, Shot(1, 1)));
  EXPECT_EQ(log.Count("{hit}"), 1);
  EXPECT_EQ(log.Count("needs a caster"), 1);
  // Refused clones still exist when Init returns; a frame lets their destruction finish.
  Frame();
  EXPECT_EQ(Projectiles(), 0u);
}

TEST_F(ProjectileTest, TheVisualSpinsThreeHundredDegreesASecondAtAnyFrameRate) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  struct Case {
    bool rotate;
    float dt;
    int frames;
    float degrees;
  };
  // Thirty frames of 1/60 s and ten of 1/20 s both make half a second, and 300 degrees a second
  // gives 150 in each.
  for (const Case c : {Case{true, 1 / 60.0f, 30, 150}, Case{true, 1 / 20.0f, 10, 150},
                       Case{false, 1 / 60.0f, 30, 0}}) {
    game::ProjectileData data = Shot(0, 0);
    data.shouldRotate = c.rotate;
    auto* shot = Launch<game::SingleTargetProjectile>(Template(), caster, nullptr, data, {0, 0, 0});
    // The device is stepped directly, since the fixture's Frame runs at a fixed frame time.
    for (int i = 0; i < c.frames; ++i) d_->Step(c.dt);
    const glm::quat turned = shot->childProjectile->transform()->localRotation();
    // The angle between the two rotations is compared rather than their components, as q and -q
    // are the same rotation.
    EXPECT_NEAR(engine::math::Angle(turned, engine::math::Euler({c.degrees, 0, 0})), 0.0f, 0.1f)
        << c.rotate << " at " << c.dt;
  }
}

// [SECTION] homing shot

TEST_F(ProjectileTest, AHomingShotHitsOnceAndItsBurstOutlivesIt) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* target = Spawn(Team::Red, "01-000", {10, 0, 0});
  std::vector<float> hits;
  target->OnDamageReceived.Add([&](game::BattleUnit*, game::BattleUnit* by, float dmg, bool) {
    // Damage credited to another unit is stored negative, so the one comparison below checks the
    // number of hits, the amount and the attacker.
    hits.push_back(by == caster ? dmg : -dmg);
  });
  auto* shot = Launch<game::SingleTargetProjectile>(Template(0.5f), caster, target, Shot(20, 30),
                                                    caster->CenterPosition());
  // The reference is taken while the shot lives, because the shot pointer must not be used after
  // the hit; the reference itself turns false once the effect is destroyed.
  engine::Ref<game::HitParticles> burst = shot->hitParticles;
  // The hit comes at 0.45 s and the burst lasts 0.5 s, to about 0.95. It is therefore still
  // playing at 0.6 and gone at 1.1, the two moments checked.
  Run(0.6);  // 9 units to the body's edge at 20 units/s
  EXPECT_EQ(hits, std::vector<float>{30.0f});
  EXPECT_EQ(Projectiles(), 0u);
  ASSERT_TRUE(burst) << "the burst plays on after the shot";
  EXPECT_TRUE(burst->gameObject()->activeInHierarchy());
  EXPECT_EQ(burst->transform()->parent(), nullptr);
  Run(0.5);
  EXPECT_FALSE(burst);
}

TEST_F(ProjectileTest, AFastHomingShotStopsAtTheCentreInsteadOfOvershooting) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* target = Spawn(Team::Red, "01-000", {3, 0, 0});
  // At 6000 units a second one frame covers about 100 units while the target is 3 away, so the
  // step has to be cut short at the target.
  auto* shot = Launch<game::SingleTargetProjectile>(Template(), caster, target, Shot(6000, 5),
                                                    caster->CenterPosition());
  engine::Ref<game::HitParticles> burst = shot->hitParticles;
  Frame();
  EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 195.0f);
  ASSERT_TRUE(burst);
  EXPECT_LT(glm::length(burst->transform()->position() - target->CenterPosition()), 1e-4f);
}

TEST_F(ProjectileTest, AHomingShotWhoseTargetFallsFliesToItsLastPoint) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  struct Case {
    float splash;
    float neighbourDamage;
  };
  float z = 0.0f;
  // Without splash the shot ends at the last point and hurts nobody. With a splash of 3 the
  // neighbour 2.5 away takes the full 25.
  for (const Case c : {Case{0.0f, 0.0f}, Case{3.0f, 25.0f}}) {
    SCOPED_TRACE(c.splash);
    z += 20.0f;
    caster->transform()->SetPosition({0, 0, z});
    auto* target = SpawnMinion(Team::Red, {10, 0, z});
    auto* neighbour = SpawnMinion(Team::Red, {10, 0, z + 2.5f});
    auto* shot = Launch<game::SingleTargetProjectile>(
        Template(), caster, target, Shot(10, 25, c.splash), caster->CenterPosition());
    // After 2 of roughly 10 units the shot is well short of its target, so the fall happens in
    // mid-flight.
    Run(0.2);
    const glm::vec3 from = shot->transform()->position();
    target->ReceiveDamage(nullptr, 1000.0f, false);
    ASSERT_FALSE(target->IsAlive());
    EXPECT_TRUE(shot->FlyingToLastPoint());
    // The point of the fallen body that faced the shot.
    const glm::vec3 facing = glm::normalize(from - target->Position());
    EXPECT_LT(glm::length(shot->targetPos - (target->CenterPosition() + 0.5f * facing)), 1e-3f);
    // Some 7.5 units remain at 10 a second, so one second is enough to arrive and burst.
    Run(1.0);
    EXPECT_EQ(Projectiles(), 0u);
    EXPECT_FLOAT_EQ(neighbour->TotalHitPoints() - neighbour->CurrentHitPoints(), c.neighbourDamage);
  }
}

TEST_F(ProjectileTest, ACasterDefeatedMidFlightStillHitsWithoutAnAttacker) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* target = Spawn(Team::Red, "01-000", {10, 0, 0});
  // It starts as the caster so that null at the end proves the handler ran and was given no
  // attacker.
  game::BattleUnit* attacker = caster;
  target->OnDamageReceived.Add(
      [&](game::BattleUnit*, game::BattleUnit* by, float, bool) { attacker = by; });
  auto* shot = Launch<game::SingleTargetProjectile>(Template(), caster, target, Shot(10, 5),
                                                    caster->CenterPosition());
  caster->ReceiveDamage(nullptr, 1000.0f, false);
  // The link to the caster is cleared during the defeat itself, before any frame runs.
  EXPECT_FALSE(shot->caster);
  Run(1.0);
  EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 195.0f);
  EXPECT_EQ(attacker, nullptr);
}

TEST_F(ProjectileTest, ASplashIsMeasuredOnTheGroundFromTheAimPointToEachBody) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, -5});
  game::Monster* target = Spawn(Team::Red, "01-000", {0, 0, 0});
  // Bodies of radius 1: edges 1.99 and 2.0 from the aim point on the ground, whatever the height.
  game::Monster* inside = Spawn(Team::Red, "01-001", {2.99f, 30, 0});
  // It is well inside the splash but on the caster's side, so its hit points must not change.
  game::Monster* friendNear = Spawn(Team::Blue, "01-001", {0, 0, 1});
  Launch<game::SingleTargetProjectile>(Template(), caster, target, Shot(20, 10, 2.0f),
                                       target->CenterPosition() + glm::vec3(0, 0, -1.5f));
  Run(0.1);
  EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 190.0f);
  EXPECT_FLOAT_EQ(inside->CurrentHitPoints(), 190.0f);
  EXPECT_FLOAT_EQ(friendNear->CurrentHitPoints(), 200.0f);
  // Now the edge is at 3.0 - 1 = 2.0, equal to the splash, and the comparison is strict.
  inside->transform()->SetPosition({3.0f, 0, 0});
  Launch<game::SingleTargetProjectile>(Template(), caster, target, Shot(20, 10, 2.0f),
                                       target->CenterPosition() + glm::vec3(0, 0, -1.5f));
  Run(0.1);
  EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 180.0f);
  EXPECT_FLOAT_EQ(inside->CurrentHitPoints(), 190.0f) << "exactly at the radius is outside";
}

TEST_F(ProjectileTest, AShotWhoseTargetLeftWithoutADefeatWaitsForTheUnload) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* target = Spawn(Team::Red, "01-000", {10, 0, 0});
  auto* shot = Launch<game::SingleTargetProjectile>(Template(), caster, target, Shot(10, 5),
                                                    caster->CenterPosition());
  Run(0.1);
  // A return removes the unit without a defeat, so the shot gets no last point to fly to and stays
  // where it is.
  target->Controller()->Return();
  Frame();
  const glm::vec3 at = shot->transform()->position();
  Run(1.0);
  ASSERT_EQ(Projectiles(), 1u);
  EXPECT_EQ(shot->transform()->position(), at);
  LeaveMatch();
  EXPECT_EQ(Projectiles(), 0u);
  EXPECT_EQ(Bursts(), 0u);
}

// [SECTION] ballistic shot

TEST_F(ProjectileTest, TheBallisticLaunchMeetsTheAimPointAfterItsFlightTime) {
  float t = 0.0f;
  // Covering 20 units at 10 a second takes 2 s. To come back to the same height in that time the
  // upward speed must be 9.81 * 2 / 2 = 9.81.
  const glm::vec3 v = game::ParabolaProjectile::LaunchVelocity({20, 0, 0}, 10, -9.81f, t);
  EXPECT_FLOAT_EQ(t, 2.0f);
  EXPECT_NEAR(v.y, 9.81f, 1e-4f);
  EXPECT_NEAR(v.x, 10.0f, 1e-4f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
  // The first offset has no horizontal distance to cover, the second has 5 units but a speed of 0.
  // Neither yields a usable flight time, and dividing by it would spoil the velocity.
  for (const glm::vec3 d : {glm::vec3(0, 5, 0), glm::vec3(3, 0, 4)}) {
    const glm::vec3 none =
        game::ParabolaProjectile::LaunchVelocity(d, d.y > 0 ? 10.0f : 0.0f, -9.81f, t);
    EXPECT_EQ(none, glm::vec3(0.0f)) << "no flight time, no velocity (never NaN)";
  }

  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* target = Spawn(Team::Red, "01-000", {20, 0, 0});
  auto* shot = Launch<game::ParabolaProjectile>(Template(), caster, target, Shot(10, 40),
                                                caster->CenterPosition());
  EXPECT_TRUE(shot->HasLaunched());
  EXPECT_FLOAT_EQ(shot->TargetCollisionRadius(), 1.0f);
  // Moved 30 units aside, the target is nowhere near the landing point, yet a shot without splash
  // still damages the unit it was fired at.
  target->transform()->SetPosition({20, 0, 30});  // the flight does not follow
  Run(1.8);
  EXPECT_EQ(Projectiles(), 1u) << "still in the air: it meets the body's sphere at 1.9 s";
  Run(0.2);
  EXPECT_EQ(Projectiles(), 0u);
  EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 160.0f) << "a single shot hits its target";
}

TEST_F(ProjectileTest, AFastBallisticShotArrivesBetweenTwoFrames) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* target = Spawn(Team::Red, "01-000", {30, 0, 0});
  // 300 units a second: 5 units a frame, more than the body's sphere of radius 1 is wide.
  Launch<game::ParabolaProjectile>(Template(), caster, target, Shot(300, 40),
                                   caster->CenterPosition());
  // The flight takes 30 / 300 = 0.1 s. A step of 5 units can jump across a sphere 2 wide, so
  // arrival cannot depend on a frame ending inside it.
  Run(0.2);
  EXPECT_EQ(Projectiles(), 0u);
  EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 160.0f);
}

// [SECTION] wave

TEST_F(ProjectileTest, AWaveKillsTheEnemyMinionsOfItsLaunchWithinItsReachOnce) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* monster = Spawn(Team::Red, "01-000", {0, 0, 5});
  // Minion centres stand 0.5 up; the wave travels along +z at height 0.5 for 1 s at 10 units/s.
  auto* inReach = SpawnMinion(Team::Red, {1.99f, 0, 4});
  auto* atReach = SpawnMinion(Team::Red, {2.0f, 0, 6});
  auto* friendly = SpawnMinion(Team::Blue, {0, 0, 3});
  auto* beyond = SpawnMinion(Team::Red, {0, 0, 14});
  // The splash of 2 is the wave's reach to either side. The damage is 0, yet a minion of 50 points
  // dies, so the kill does not come from the damage value.
  auto* wave = Launch<game::WaveProjectile>(Template(0.5f), caster, nullptr, Skill(10, 0, 2, 0, 1),
                                            {0, 0.5f, 0});
  // Counted at launch: the two minions near the path and the one beyond it. The friendly minion
  // and the enemy monster are left out.
  EXPECT_EQ(wave->MinionsLeft(), 3u);
  auto* late = SpawnMinion(Team::Red, {0, 0, 8});
  engine::Ref<game::HitParticles> burst = wave->hitParticles;
  caster->ReceiveDamage(nullptr, 1000.0f, false);  // the wave goes on
  // The wave is at z = 5, past the minion at 4 and short of the one at 6.
  Run(0.5);
  EXPECT_FALSE(inReach->IsAlive());
  ASSERT_TRUE(burst);
  EXPECT_TRUE(burst->Playing());
  Run(0.6);
  EXPECT_EQ(Projectiles(), 0u);
  EXPECT_TRUE(atReach->IsAlive()) << "the reach is strict";
  EXPECT_TRUE(friendly->IsAlive());
  EXPECT_TRUE(late->IsAlive()) << "spawned after the launch";
  // The wave ends at z = 10, which leaves this minion at 14 outside the reach of 2.
  EXPECT_TRUE(beyond->IsAlive()) << "past the wave's end";
  EXPECT_FLOAT_EQ(monster->CurrentHitPoints(), 200.0f);
}

}  // namespace
