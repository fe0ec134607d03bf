/*
 * Launches area and orbiting projectiles at hand-placed units and judges them by hit points lost,
 * projectiles still alive and their own stopping flags. An area is followed through three phases:
 * ticking, then shrinking after its duration, when it exists but deals nothing, then gone. The run
 * lengths put the checks between ticks or inside the shrink, so changing an interval or duration
 * means recomputing them. The orbit tests add a fixture that hangs three trigger balls under the
 * visual of an ordinary template.
 */
#include "game/battle/projectiles/area_projectiles.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/battle/arena/trigger_collider.h"
#include "tests/game/battle/projectiles/projectile_test_support.h"

namespace {

using game::Team;
using projectile_test::ProjectileTest;

// Measured from the unit's own total, so minions of 15 or 1000 points and monsters of 200 can be
// compared with plain damage sums.
float Lost(const game::BattleUnit* u) {
  return u->TotalHitPoints() - u->CurrentHitPoints();
}

TEST_F(ProjectileTest, AnAreaDamagesTheEnemiesInsideOnEachTickOfItsDuration) {
  struct Case {
    float speed, duration;
    int ticks;  // on a unit inside from the start
  };
  float x = 0.0f;
  // The speed field serves as the tick interval here. Over 1.8 s an interval of 0.5 ticks at 0.5,
  // 1.0 and 1.5; over 1.1 s an interval of 0.25 ticks four times; an interval of 1.0 never comes
  // due within 0.5 s.
  for (const Case c : {Case{0.5f, 1.8f, 3}, Case{0.25f, 1.1f, 4}, Case{1.0f, 0.5f, 0}}) {
    SCOPED_TRACE(c.speed);
    // Units of earlier rounds stay in the world, so each round moves 20 along x, well clear of the
    // trigger radius of 3 and of the outsider at +8.
    x += 20.0f;
    auto* caster = SpawnMinion(Team::Blue, {x, 0, 0}, 1000);
    auto* inside = SpawnMinion(Team::Red, {x + 1, 0, 0}, 1000);
    auto* friendly = SpawnMinion(Team::Blue, {x - 1, 0, 0}, 1000);
    auto* outside = SpawnMinion(Team::Red, {x + 8, 0, 0}, 1000);
    // One lost point makes both mistakes visible on the caster: a heal would bring the loss to 0,
    // a tick would raise it above 1.
    caster->ReceiveDamage(nullptr, 1.0f, false);
    auto* area = Launch<game::AreaDamageProjectile>(
        Template(0.5f, 3.0f), caster, nullptr, Skill(c.speed, 10, 0, 0, c.duration), {x, 0, 0});
    // This lands inside the shrink, when the area has stopped and emptied its list but still
    // exists.
    Run(c.duration + 0.1);
    EXPECT_TRUE(area->Stopping());
    EXPECT_TRUE(area->AffectedUnits().empty());
    Run(0.2);
    EXPECT_EQ(Projectiles(), 0u);
    EXPECT_FLOAT_EQ(Lost(inside), 10.0f * c.ticks);
    EXPECT_FLOAT_EQ(Lost(friendly), 0.0f);
    EXPECT_FLOAT_EQ(Lost(outside), 0.0f);
    EXPECT_FLOAT_EQ(Lost(caster), 1.0f);
  }
}

TEST_F(ProjectileTest, AreaTicksFollowWhoIsInsideAtTheTick) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  auto* stays = SpawnMinion(Team::Red, {1, 0, 0}, 1000);
  auto* leaves = SpawnMinion(Team::Red, {-1, 0, 0}, 1000);
  auto* enters = SpawnMinion(Team::Red, {10, 0, 0}, 1000);
  auto* destroyed = SpawnMinion(Team::Red, {0, 0, 1}, 1000);
  // With 10 damage a tick, 15 points survive the first tick with 5 left and end at the second, so
  // the third tick meets a unit that died while inside.
  auto* dies = SpawnMinion(Team::Red, {0, 0, -1}, 15);
  // Ticks at 0.5, 1.0, 1.5; the area stops at 1.8 and shrinks until 2.0.
  auto* area = Launch<game::AreaDamageProjectile>(Template(0.5f, 3.0f), caster, nullptr,
                                                  Skill(0.5f, 10, 0, 0, 1.8f), {0, 0, 0});
  Run(0.55);
  enters->transform()->SetPosition({2, 0, 0});  // just after the first tick
  // Destroyed while it stands inside the area, so the later ticks must cope with a unit that is
  // gone without having been defeated.
  engine::Object::Destroy(destroyed->gameObject());
  Run(0.2);
  leaves->transform()->SetPosition({-10, 0, 0});  // before the second
  // The clock is now at 1.9, between the stop at 1.8 and the end at 2.0.
  Run(1.15);
  ASSERT_TRUE(area->Stopping());
  auto* late = SpawnMinion(Team::Red, {0, 0, 0}, 1000);  // into the shrinking area
  Run(0.05);
  // The units that were inside before the stop are no longer listed, so only the newcomer counts.
  EXPECT_EQ(area->AffectedUnits().size(), 1u) << "listed, never damaged";
  Run(0.3);
  EXPECT_EQ(Projectiles(), 0u);
  EXPECT_FLOAT_EQ(Lost(stays), 30.0f);
  EXPECT_FLOAT_EQ(Lost(leaves), 10.0f);
  // Moved in after the first tick, it takes those at 1.0 and 1.5; the one moved out at 0.75 took
  // only the first.
  EXPECT_FLOAT_EQ(Lost(enters), 20.0f);
  EXPECT_FLOAT_EQ(Lost(late), 0.0f);
  EXPECT_FALSE(dies->IsAlive());
  EXPECT_FLOAT_EQ(Lost(dies), 15.0f);
}

TEST_F(ProjectileTest, TheFlameStopsInTheFirstFrameAfterItsCasterFalls) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  auto* victim = SpawnMinion(Team::Red, {1, 0, 0}, 1000);
  // A duration of 10 s leaves the caster's fall as the only thing that can end the flame within
  // this test.
  auto* flame = Launch<game::FlamethrowerProjectile>(Template(0.5f, 3.0f), caster, nullptr,
                                                     Skill(0.25f, 10, 0, 0, 10), {0, 0, 0});
  Run(0.6);  // ticks at 0.25 and 0.5
  caster->ReceiveDamage(nullptr, 1000.0f, false);
  // The fall itself does not stop the flame; the flame notices it in its next update.
  EXPECT_FALSE(flame->Stopping());
  Frame();
  EXPECT_TRUE(flame->Stopping());
  Run(0.5);
  EXPECT_EQ(Projectiles(), 0u);
  // The ticks due at 0.75 and 1.0 fall within the time run above and must not add to the first
  // two.
  EXPECT_FLOAT_EQ(Lost(victim), 20.0f);
}

TEST_F(ProjectileTest, AHealAreaGrowsAndHealsTheCastersFriendsButNotTheCaster) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* friendly = Spawn(Team::Blue, "01-001", {1.5f, 0, 0});
  game::Monster* enemy = Spawn(Team::Red, "01-000", {-1.5f, 0, 0});
  // Everyone starts 100 points down, so a heal has room to show on any of them.
  for (game::BattleUnit* u : std::vector<game::BattleUnit*>{caster, friendly, enemy})
    u->ReceiveDamage(nullptr, 100.0f, false);
  // Heals of 7 (7.9 truncated) at 0.5 and 1.0; over at 1.2.
  auto* heal = Launch<game::AreaHealProjectile>(Template(0.5f, 1.5f), caster, nullptr,
                                                Skill(0.5f, 7.9f, 0, 2.0f, 1.2f), {0, 0, 0});
  Run(0.25);
  // The range of 2 is the scale the area grows to, and it is reached by 0.25 s, before the first
  // heal.
  EXPECT_FLOAT_EQ(heal->transform()->localScale().x, 2.0f);
  Run(1.2);
  // Two heals of 7 turn a loss of 100 into 86; without truncation it would be 84.2.
  EXPECT_FLOAT_EQ(Lost(friendly), 86.0f);
  EXPECT_FLOAT_EQ(Lost(caster), 100.0f);
  EXPECT_FLOAT_EQ(Lost(enemy), 100.0f);
  EXPECT_EQ(Projectiles(), 0u);
}

// Three spheres 2 units from the carrier's centre, 120 degrees apart, each a trigger ball.
class RingTest : public ProjectileTest {
 protected:
  engine::GameObject* Spheres();
};

engine::GameObject* RingTest::Spheres() {
  engine::GameObject* root = Template(0.5f);
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  // The template's first child is its visual; the balls go under it so that they turn with it.
  engine::GameObject* carrier = root->transform()->GetChild(0)->gameObject();
  for (int i = 0; i < 3; ++i) {
    auto* s = engine::GameObject::Create("Sphere", carrier->transform());
    const float a = glm::radians(120.0f * static_cast<float>(i));
    // The offsets are (2, 0), (-1, 1.73) and (-1, -1.73) in x and z, a flat ring at the height of
    // its carrier.
    s->transform()->SetLocalPosition({2.0f * std::cos(a), 0, 2.0f * std::sin(a)});
    auto* ball = s->AddComponent<engine::SphereCollider>();
    ball->SetRadius(0.5f);
    ball->SetIsTrigger(true);
  }
  return root;
}

TEST_F(RingTest, OrbitingSpheresHitAnEnemyEachTimeOneComesRound) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* enemy = Spawn(Team::Red, "01-000", {0, 0, 2.5f});
  game::Monster* friendly = Spawn(Team::Blue, "01-001", {0, 0, -2.5f});
  int hits = 0;
  enemy->OnDamageReceived.Add([&](game::BattleUnit*, game::BattleUnit* by, float, bool) {
    // A hit credited to anyone but the caster counts 100, which breaks the upper bound checked
    // below.
    hits += by == caster ? 1 : 100;
  });
  // One turn a second: three passes a second for 2 s, then 3 s of shrinking.
  auto* ring = Launch<game::RotatingProjectile>(Spheres(), caster, enemy, Skill(360, 1, 0, 1, 2),
                                                caster->CenterPosition());
  int destroyed = 0;
  ring->OnDestroyed.Add([&] { ++destroyed; });
  ASSERT_EQ(ring->Sphere()->transform()->childCount(), 3);
  caster->transform()->SetPosition({0, 0, 0.1f});  // it follows its caster
  Run(1.0);
  // Three passes are expected in the first second; one more or less is allowed for where the balls
  // start and how frames fall.
  EXPECT_GE(hits, 2);
  EXPECT_LE(hits, 4);
  EXPECT_LT(glm::length(ring->transform()->position() - caster->CenterPosition()), 1e-4f);
  Run(1.05);
  EXPECT_TRUE(ring->IsStopping());
  Run(3.0);
  EXPECT_EQ(Projectiles(), 0u);
  EXPECT_EQ(destroyed, 0) << "the rotating kind raises no OnDestroyed";
  // The friend stands as close to the orbit as the enemy does, so the balls pass through it too.
  EXPECT_FLOAT_EQ(Lost(friendly), 0.0f);
}

TEST_F(RingTest, OrbitingSpheresStopWithTheirCasterOrTurnOnWhereItWasSentBack) {
  struct Case {
    const char* code;
    bool defeated;
    double goneAfter;  // seconds after the caster's end: the shrink, or the time left and it
  };
  // A defeat at 0.5 s starts the 3 s shrink at once. After a return the remaining 4.5 s run first,
  // then the shrink, 7.5 s in all; both figures add 0.1 s of margin.
  for (const Case c : {Case{"01-000", true, 3.1}, Case{"01-001", false, 7.6}}) {
    SCOPED_TRACE(c.defeated);
    game::Monster* caster = Spawn(Team::Blue, c.code, {0, 0, 0});
    auto* ring = Launch<game::RotatingProjectile>(Spheres(), caster, nullptr,
                                                  Skill(360, 1, 0, 1, 5), caster->CenterPosition());
    Run(0.5);
    if (c.defeated) {
      caster->ReceiveDamage(nullptr, 1000.0f, false);
    } else {
      caster->Controller()->Return();
    }
    const glm::vec3 at = ring->transform()->position();
    Run(0.1);
    EXPECT_EQ(ring->IsStopping(), c.defeated);
    // With its caster gone the ring has nothing to follow and holds its place, whether it is
    // shrinking or still turning.
    EXPECT_EQ(ring->transform()->position(), at);
    Run(c.goneAfter - 0.1);
    EXPECT_EQ(Projectiles(), 0u);
  }
}

}  // namespace
