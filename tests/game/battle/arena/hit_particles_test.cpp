/*
 * Checks the life of a hit burst: it starts hidden under its owner, leaves the owner when
 * exploded, plays where it was let go, and afterwards returns hidden or is destroyed. Effect
 * builds the burst, and the tests step time short of or past its length to see which state it has
 * reached.
 */
#include "game/battle/arena/hit_particles.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "tests/game/battle/projectiles/projectile_test_support.h"

namespace {

using projectile_test::ProjectileTest;

// A "{hit}" child of `owner` with a burst of `burst` seconds (0: no particle system).
game::HitParticles* Effect(engine::GameObject* owner, float burst, bool singleUse) {
  auto* go = engine::GameObject::Create("{hit}", owner->transform());
  go->transform()->SetLocalPosition({0, 1, 0});
  if (burst > 0.0f) {
    auto* child = engine::GameObject::Create("Sparks", go->transform());
    auto* ps = child->AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = false;
    // Half the time emits and half is particle life: for 0.5 s, the last particle is born at 0.25
    // s and gone at 0.5 s.
    ps->duration = burst * 0.5f;
    ps->startLifetime = burst * 0.5f;
  }
  auto* effect = go->AddComponent<game::HitParticles>();
  effect->Init(singleUse);
  return effect;
}

TEST_F(ProjectileTest, AReusableBurstExplodedTwiceReturnsOnceAfterTheSecond) {
  auto* owner = engine::GameObject::Create("Owner");
  game::HitParticles* effect = Effect(owner, 0.5f, false);
  EXPECT_FALSE(effect->gameObject()->activeSelf());
  owner->transform()->SetPosition({5, 0, 0});
  effect->Explode();
  EXPECT_EQ(effect->transform()->parent(), nullptr);
  EXPECT_EQ(effect->transform()->position(), glm::vec3(5, 1, 0));
  Run(0.3);
  // Exploded again where it was left: the burst restarts there.
  effect->Explode();
  // Now 0.6 s after the first explosion but 0.3 s after the second, so a return still timed from
  // the first would show here.
  Run(0.3);
  EXPECT_TRUE(effect->gameObject()->activeSelf()) << "the second burst still plays";
  EXPECT_EQ(effect->transform()->parent(), nullptr);
  Run(0.3);
  EXPECT_FALSE(effect->gameObject()->activeSelf());
  EXPECT_EQ(effect->transform()->parent(), owner->transform());
  // The return puts it at the owner's origin, not at the (0, 1, 0) it was built with.
  EXPECT_EQ(effect->transform()->localPosition(), glm::vec3(0.0f));
}

TEST_F(ProjectileTest, ABurstWithoutParticlesNeverShowsAndOneWithoutItsOwnerGoes) {
  auto* owner = engine::GameObject::Create("Owner");
  game::HitParticles* silent = Effect(owner, 0.0f, false);
  silent->Explode();
  EXPECT_FALSE(silent->gameObject()->activeSelf());
  EXPECT_EQ(silent->transform()->parent(), owner->transform());

  game::HitParticles* orphan = Effect(owner, 0.5f, false);
  engine::Ref<game::HitParticles> held(orphan);
  orphan->Explode();
  engine::Object::Destroy(owner);
  // Outlasts the 0.5 s burst, whose end finds no owner.
  Run(0.7);
  EXPECT_FALSE(held) << "nowhere to go back to";
}

TEST_F(ProjectileTest, ABurstPlayingWhenTheMatchUnloadsGoesWithIt) {
  auto* owner = engine::GameObject::Create("Owner");
  // A 60 s burst, so that its own end is not what removes it.
  engine::Ref<game::HitParticles> effect(Effect(owner, 60.0f, false));
  effect->Explode();
  LeaveMatch();
  EXPECT_FALSE(effect);
}

}  // namespace
