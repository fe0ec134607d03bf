/*
 * Follows particle systems through their life by stepping a real engine in fixed slices and asking
 * whether they are alive, emitting, playing, paused or stopped. Most systems come from Make, which
 * hands them over stopped, and Run then moves the time on. The last test builds its own object
 * because it needs a system that plays on activation. The expected moments are sums of delay,
 * duration and lifetime, and the checks stand a step or more to either side of them.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/engine/render/render_fixture.h"

using engine::ParticleSystem;
using engine::ParticleSystemStopBehavior;

namespace {

class ParticleSystemTest : public render_testing::RenderTest {
 protected:
  ParticleSystem* Make(float duration, float lifetime, bool loop, float delay = 0.0f,
                       engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create("Particles", parent);
    // The object stays inactive while the fields are set, so activation already finds playOnAwake
    // false and the system waits for Play.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->duration = duration;
    ps->startLifetime = lifetime;
    ps->loop = loop;
    ps->startDelay = delay;
    ps->playOnAwake = false;
    go->SetActive(true);
    return ps;
  }
  void Run(double seconds) {
    // Rounds to the nearest whole number of steps, so 0.25 gives 2. A step of 0.125 is exact in
    // binary, so the sums do not drift.
    for (int i = 0; i < static_cast<int>(seconds / 0.125 + 0.5); ++i) engine_.Step(0.125f);
  }
};

TEST_F(ParticleSystemTest, OneShotLivesForDelayPlusDurationPlusLifetime) {
  ParticleSystem* ps = Make(1.0f, 2.0f, false, 0.5f);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Run(0.25);
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_FALSE(ps->isEmitting());  // still in the start delay
  Run(0.5);
  EXPECT_TRUE(ps->isEmitting());
  // Of the 0.75 s run so far 0.5 s were delay: time counts from the end of the delay.
  EXPECT_NEAR(ps->time(), 0.25f, 1e-4f);
  Run(1.0);  // 1.75: emission over, particles live on
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_TRUE(ps->isPlaying());
  Run(1.5);  // 3.25 < 3.5
  EXPECT_TRUE(ps->IsAlive());
  Run(0.5);  // 3.75
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, LoopingNeverEndsUntilStoppedThenParticlesLiveOut) {
  ParticleSystem* ps = Make(1.0f, 2.0f, true);
  ps->Play();
  Run(100.0);
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_TRUE(ps->isEmitting());
  // With looping on, time wraps at the duration instead of growing to 100.
  EXPECT_LT(ps->time(), 1.0f);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  // The youngest particles were born just before Stop and live 2 s: still there at 1.75, gone at
  // 2.25.
  Run(1.75);
  EXPECT_TRUE(ps->IsAlive());
  Run(0.5);
  EXPECT_FALSE(ps->IsAlive());
  // Stopping with clear ends at once; clearing while emitting does not.
  ps->Play();
  Run(0.5);
  ps->Clear();
  EXPECT_TRUE(ps->IsAlive());
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PauseFreezesAndChildrenKeepTheTreeAlive) {
  ParticleSystem* parent = Make(0.5f, 0.5f, false);
  ParticleSystem* child = Make(2.0f, 1.0f, false, 0.0f, parent->transform());
  parent->Play();  // plays the child too
  EXPECT_TRUE(child->isPlaying());
  Run(0.5);
  parent->Pause();
  Run(10.0);
  EXPECT_TRUE(parent->isPaused());
  EXPECT_NEAR(child->elapsed(), 0.5, 1e-4);
  parent->Play();
  Run(1.0);  // parent at 1.5: dead; child at 1.5: emitting
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive(true));
  // Both clocks reach 3.25, past the child's end at 2 + 1 = 3.
  Run(1.75);
  EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnActivationAndDeactivationClears) {
  auto* go = engine::GameObject::Create("Hit");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  EXPECT_FALSE(ps->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(ps->IsAlive());
  Run(1.0);
  // Deactivation put the clock back to zero, and the second that ran since did not move it.
  EXPECT_EQ(ps->elapsed(), 0.0);

  // Simulate advances by hand and pauses; on scaled time a zero time scale holds the system.
  go->SetActive(true);
  ps->Simulate(2.0f);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_NEAR(ps->time(), 2.0f, 1e-5f);
  ps->Play();
  engine::Time::SetTimeScale(0.0f);
  Run(1.0);
  EXPECT_NEAR(ps->time(), 2.0f, 1e-5f);
}

}  // namespace
