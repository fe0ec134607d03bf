/*
 * Tests the tween manager without an engine by calling Update() with chosen time steps. Most tests
 * animate value_ through FloatTo(), log the callbacks with Record(), advance with Run() and
 * compare both the value and the order of the log. A tween's life runs from start and play through
 * updates to step, complete and kill, and the tests cover how delays, loops, jumps and early ends
 * shorten or repeat that path. Tween handles may outlive their tween or its manager, so many
 * checks use a handle after its tween has died.
 */
#include "engine/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tweens.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using Log = std::vector<std::string>;

class TweenTest : public ::testing::Test {
 protected:
  engine::TweenManager manager_;
  // Makes manager_ the current one, which the static Tweens calls work on. Declared after manager_
  // so that it is destroyed first.
  engine::TweenManager::Scope scope_{manager_};
  float value_ = 0.0f;
  // Counts setter calls, which tells "not written" from "written with the same value".
  int writes_ = 0;
  Log log_;

  Tween FloatTo(float end, float duration) {
    return manager_.To<float>([this] { return value_; },
                              [this](float v) {
                                value_ = v;
                                ++writes_;
                              },
                              end, duration);
  }
  // Records every callback of `t` as "<prefix><name>".
  Tween& Record(Tween& t, const std::string& prefix = "") {
    // Captures the prefix by value because the callbacks live on in the tween after Record() has
    // returned.
    auto note = [this, prefix](const char* what) {
      return [this, prefix, what] { log_.push_back(prefix + what); };
    };
    t.OnStart(note("start"))
        .OnPlay(note("play"))
        .OnPause(note("pause"))
        .OnUpdate(note("update"))
        .OnStepComplete(note("step"))
        .OnComplete(note("complete"))
        .OnKill(note("kill"));
    return t;
  }
  void Run(float dt, int frames = 1) {
    // Scaled and unscaled time advance alike here; a test that needs them apart calls Update()
    // itself.
    for (int i = 0; i < frames; ++i) manager_.Update(dt, dt);
  }
};

TEST_F(TweenTest, FloatTweenEasesOutQuadByDefaultAndDiesAtItsEnd) {
  Tween t = FloatTo(10.0f, 1.0f);
  Run(0.5f);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, hence 7.5 of 10.
  EXPECT_FLOAT_EQ(value_, 7.5f);
  EXPECT_TRUE(t.IsPlaying());
  // Measures time, not the eased value, so it reads 0.5 while the value is at 0.75 of its way.
  EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(value_, 10.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(manager_.ActiveCount(), 0);
}

TEST_F(TweenTest, DelayHoldsTheValueThenCallbacksRunInLifeOrder) {
  value_ = 3.0f;
  Tween t = FloatTo(13.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Record(t);
  Run(0.25f);
  EXPECT_EQ(writes_, 0);
  EXPECT_TRUE(log_.empty());
  // The frame that ends the delay carries its remainder into the tween.
  Run(0.5f);
  // After 0.75 s the 0.5 s delay leaves 0.25 s for the tween: 3 + 0.25 * 10 = 5.5.
  EXPECT_FLOAT_EQ(value_, 5.5f);
  EXPECT_EQ(log_, (Log{"start", "play", "update"}));
  Run(1.0f);
  // The last frame overshoots the end by 0.25 s, yet it gives one update at the end value before
  // the closing callbacks.
  EXPECT_EQ(log_, (Log{"start", "play", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, ZeroLengthAndImmediateCompletionSkipOnPlay) {
  const Log expected{"start", "update", "step", "complete", "kill"};
  {
    Tween t = FloatTo(4.0f, 0.0f);
    Record(t);
    // Even an update of no time starts and finishes a tween of zero length.
    Run(0.0f);
    EXPECT_EQ(log_, expected);
    EXPECT_FLOAT_EQ(value_, 4.0f);
  }
  log_.clear();
  {
    Tween t = FloatTo(8.0f, 2.0f).SetDelay(1.0f);
    Record(t);
    // Runs the whole life inside this call: the delay is skipped and no Update() is needed.
    t.Complete();
    EXPECT_EQ(log_, expected);
    EXPECT_FLOAT_EQ(value_, 8.0f);
  }
  log_.clear();
  {
    bool called = false;
    manager_.DelayedCall(0.5f, [&] { called = true; });
    Run(0.25f);
    EXPECT_FALSE(called);
    Run(0.25f);
    EXPECT_TRUE(called);
  }
}

TEST_F(TweenTest, KillRaisesOnlyOnKillUnlessAskedToComplete) {
  struct Case {
    bool complete;
    float value;
    Log log;
  } cases[] = {
      {false, 5.0f, {"kill"}},
      {true, 10.0f, {"update", "step", "complete", "kill"}},
  };
  for (const Case& c : cases) {
    value_ = 0.0f;
    Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
    Record(t);
    Run(0.5f);
    // Drops the entries from the first half, so the log holds just what Kill() raises.
    log_.clear();
    // A plain kill leaves the value at 5, where it stood; completing first moves it to 10 and
    // raises the end callbacks before "kill".
    t.Kill(c.complete);
    EXPECT_EQ(log_, c.log);
    EXPECT_FLOAT_EQ(value_, c.value);
    EXPECT_FALSE(t.IsActive());
    log_.clear();
    t.Kill(true);  // a dead tween stays dead and quiet
    EXPECT_TRUE(log_.empty());
  }
}

TEST_F(TweenTest, LoopTypesRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    float at1_25;  // value 1.25 s in (second loop)
    float end;
  } cases[] = {
      {LoopType::Restart, 2.5f, 10.0f},
      {LoopType::Yoyo, 7.5f, 10.0f},
      {LoopType::Incremental, 12.5f, 30.0f},
  };
  // At 1.25 s the second loop is a quarter through. Restart is at 2.5 again, Yoyo is on its way
  // back at 10 - 2.5, and Incremental adds to the first loop's end, 10 + 2.5. After three loops
  // Yoyo has gone forth, back and forth, so it ends on 10.
  for (const Case& c : cases) {
    value_ = 0.0f;
    int steps = 0;
    Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, c.type);
    t.OnStepComplete([&] { ++steps; });
    // Counts all loops: three of 1 s.
    EXPECT_FLOAT_EQ(t.Duration(), 3.0f);
    Run(1.25f);
    EXPECT_FLOAT_EQ(value_, c.at1_25);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // With false the finished loops are left out, so this is the time within the second loop.
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
    Run(1.0f, 2);
    EXPECT_FLOAT_EQ(value_, c.end);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilled) {
  int steps = 0;
  Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  t.OnStepComplete([&] { ++steps; });
  Run(0.5f, 21);
  EXPECT_TRUE(t.IsPlaying());
  // 21 frames of 0.5 s make 10.5 s: ten whole loops and half of the eleventh.
  EXPECT_EQ(t.CompletedLoops(), 10);
  EXPECT_EQ(steps, 10);
  EXPECT_FLOAT_EQ(value_, 5.0f);
  EXPECT_TRUE(std::isinf(t.Duration()));
  t.Complete();  // refused: there is no end to jump to
  EXPECT_TRUE(t.IsActive());
  // Unlike Complete(), this ends the tween even though there is no last loop to complete.
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, UnscaledTweensFollowRealTime) {
  float scaled = 0.0f, unscaled = 0.0f;
  manager_.To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear);
  manager_.To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUnscaledTime();
  manager_.Update(0.0f, 0.5f);  // game paused: time scale 0
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  // The unscaled tween reaches its end after two half seconds, while the scaled one has seen just
  // 0.25 s.
  manager_.Update(0.25f, 0.5f);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, GotoJumpsWithoutStartingAndCompletesOnTheEnd) {
  // Keeps the tween alive after completion, so the same handle can be restarted below.
  Tween t = FloatTo(10.0f, 1.0f).SetAutoKill(false);
  Record(t);
  t.Goto(0.5f);
  EXPECT_FLOAT_EQ(value_, 7.5f);
  EXPECT_FALSE(t.IsPlaying());
  // A jump writes the value and raises "update" but leaves the tween stopped and not yet started.
  EXPECT_EQ(log_, (Log{"update"}));
  Run(0.25f);
  EXPECT_FLOAT_EQ(value_, 7.5f);
  t.Goto(0.0f, true);
  Run(0.5f);
  EXPECT_FLOAT_EQ(value_, 7.5f);
  // The second jump asks for play, but "start" and "play" wait for the next update to be raised.
  EXPECT_EQ(log_, (Log{"update", "update", "start", "play", "update"}));
  log_.clear();
  t.Goto(5.0f);  // clamped to the end
  // No "step" here: a jump to the end raises "complete" without the loop callback that running
  // there raises.
  EXPECT_EQ(log_, (Log{"update", "complete"}));
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());  // autoKill off
  t.Play();                   // a complete tween needs Restart
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  // Restart() writes the start value at once, before any update.
  EXPECT_FLOAT_EQ(value_, 0.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(value_, 10.0f);
  EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, PausePlayAndRewind) {
  Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
  Record(t);
  Run(0.25f);
  t.Pause();
  Run(1.0f);
  // The second spent paused is lost, not caught up later: the value is still a quarter of the way.
  EXPECT_FLOAT_EQ(value_, 2.5f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Run(0.25f);
  EXPECT_FLOAT_EQ(value_, 5.0f);
  // Resuming raises "play" again but not "start", which belongs to the first run.
  EXPECT_EQ(log_, (Log{"start", "play", "update", "pause", "play", "update"}));
  t.Rewind();
  // Rewind() writes the start value and leaves the tween paused, so the toggle below sets it going
  // again.
  EXPECT_FLOAT_EQ(value_, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
  t.TogglePause();
  Run(0.5f);
  EXPECT_FLOAT_EQ(value_, 5.0f);
}

TEST_F(TweenTest, RelativeFromAndSpeedBasedValues) {
  value_ = 5.0f;
  FloatTo(10.0f, 1.0f).SetRelative();
  // Runs the tween to its end, so that it no longer writes value_ when the next part sets it.
  Run(1.0f);
  EXPECT_FLOAT_EQ(value_, 15.0f);

  value_ = 5.0f;
  FloatTo(10.0f, 1.0f).From();  // applied at once, runs back to the current value
  EXPECT_FLOAT_EQ(value_, 10.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(value_, 5.0f);

  // With true the given value counts from the current one: the tween starts at 5 + 10 = 15 and
  // returns to 5.
  FloatTo(10.0f, 1.0f).From(true);
  EXPECT_FLOAT_EQ(value_, 15.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(value_, 5.0f);

  value_ = 0.0f;
  Tween s = FloatTo(-10.0f, 4.0f).SetSpeedBased();  // 4 units per second
  // Starts the tween without moving it, because a speed-based length depends on the distance from
  // the start value: 10 units at 4 per second take 2.5 s.
  Run(0.0f);
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
}

TEST_F(TweenTest, VectorColourAndRotationTweens) {
  glm::vec2 v2(0.0f);
  glm::vec4 colour(1, 0, 0, 1);
  glm::quat q(1, 0, 0, 0);
  manager_.To<glm::vec2>([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, {2, 4}, 1.0f)
      .SetEase(Ease::Linear);
  manager_.ToAlpha([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.0f, 1.0f)
      .SetEase(Ease::Linear);
  // 350 degrees about y is 10 degrees the other way: halfway is -5, not 175.
  glm::quat end = glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 1, 0));
  manager_.To<glm::quat>([&] { return q; }, [&](glm::quat r) { q = r; }, end, 1.0f)
      .SetEase(Ease::Linear);
  // A degenerate end rotation counts as none instead of writing NaNs.
  glm::quat degenerate = glm::angleAxis(1.0f, glm::vec3(1, 0, 0));
  manager_.To<glm::quat>([&] { return degenerate; }, [&](glm::quat r) { degenerate = r; },
                         glm::quat(0, 0, 0, 0), 0.0f);
  Run(0.5f);
  // The sign is ignored, since q and -q are the same rotation; the dot product below is treated
  // likewise.
  EXPECT_NEAR(std::abs(degenerate.w), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(v2.x, 1.0f);
  EXPECT_FLOAT_EQ(v2.y, 2.0f);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
  glm::quat halfway = glm::angleAxis(glm::radians(-5.0f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(std::abs(glm::dot(q, halfway)), 1.0f, 1e-5f);
  // The alpha tween leaves the colour's other channels to whoever changes them.
  colour.r = 0.2f;
  Run(0.25f);
  EXPECT_FLOAT_EQ(colour.r, 0.2f);
  // Three quarters of the fade from 1 to 0 have passed, and the outside change to red did not
  // disturb it.
  EXPECT_FLOAT_EQ(colour.a, 0.25f);
}

TEST_F(TweenTest, TweensDieWithTheirTargetAndCanBeKilledByTarget) {
  int a = 0, b = 0;
  bool aAlive = true;
  // The predicate tells the manager whether the target still exists. The next tween has the same
  // target but no predicate, so it outlives aAlive.
  Tween ta1 = FloatTo(1.0f, 1.0f).SetTarget(&a, [&] { return aAlive; });
  Tween ta2 = FloatTo(1.0f, 1.0f).SetTarget(&a);
  Tween tb = FloatTo(1.0f, 1.0f).SetTarget(&b);
  Record(ta1, "a1.");
  EXPECT_TRUE(manager_.IsTweening(&a));
  Run(0.1f);
  log_.clear();
  int writes = writes_;
  aAlive = false;
  Run(0.1f);
  EXPECT_EQ(log_, (Log{"a1.kill"}));
  EXPECT_FALSE(ta1.IsActive());
  // The three tweens share one setter, so the number of writes shows how many of them ran.
  EXPECT_EQ(writes_, writes + 2);  // the other two still ran
  // One and not two, because the first tween on this target has already died.
  EXPECT_EQ(manager_.Kill(&a), 1);
  EXPECT_FALSE(ta2.IsActive());
  EXPECT_TRUE(tb.IsActive());
  EXPECT_FALSE(engine::Tweens::IsTweening(&a));
  EXPECT_EQ(engine::Tweens::Kill(&b, true), 1);
  // Completing tb writes its end value at once.
  EXPECT_FLOAT_EQ(value_, 1.0f);
}

TEST_F(TweenTest, HandlesStayHarmlessAfterDeathSlotReuseAndManagerLoss) {
  Tween dead = FloatTo(1.0f, 1.0f);
  dead.Kill();
  Run(0.0f);  // frees the slot
  Tween reused = FloatTo(2.0f, 1.0f);
  // A handle identifies its tween and not merely the slot, so it does not match a later tween.
  EXPECT_FALSE(dead == reused);
  dead.Kill();
  dead.SetLoops(5);
  EXPECT_FALSE(dead.IsActive());
  EXPECT_TRUE(reused.IsActive());
  // Shows that SetLoops(5) on the dead handle did not reach the new tween.
  EXPECT_EQ(reused.Loops(), 1);

  auto other = std::make_unique<engine::TweenManager>();
  Tween orphan = other->To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
  EXPECT_TRUE(orphan.IsActive());
  // Destroying the manager ends its tweens, and the handle has to notice without touching freed
  // memory.
  other.reset();
  EXPECT_FALSE(orphan.IsActive());
  orphan.Kill(true);
  orphan.SetEase(Ease::InBack).Play();
  EXPECT_FLOAT_EQ(orphan.Elapsed(), 0.0f);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringAnUpdate) {
  float other = 0.0f;
  float late = 0.0f;
  // Declared before the killer because that callback captures it by reference; it gets its tween
  // further down, which also places it after the killer in line.
  Tween victim;
  // The killer runs first in this update; the victim, next in line, is not stepped at all.
  FloatTo(1.0f, 0.0f).OnComplete([&] {
    victim.Kill();
    manager_.To<float>([&] { return late; }, [&](float v) { late = v; }, 1.0f, 0.0f);
  });
  victim = manager_.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  Run(0.1f);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_FLOAT_EQ(other, 0.0f);
  EXPECT_FLOAT_EQ(late, 0.0f);  // made during the update: it runs from the next one
  Run(0.1f);
  EXPECT_FLOAT_EQ(late, 1.0f);

  // A tween that kills itself from OnUpdate goes no further.
  Tween self = FloatTo(5.0f, 0.1f);
  Record(self);
  // Replaces the callback Record() set, so it logs "update" itself.
  self.OnUpdate([&] {
    log_.push_back("update");
    self.Kill();
  });
  // Far past the 0.1 s length, so without the kill "step" and "complete" would follow in the log.
  Run(1.0f);
  EXPECT_EQ(log_, (Log{"start", "play", "update", "kill"}));
}

TEST_F(TweenTest, TimelineSettingsAreRefusedOnceATweenRuns) {
  Tween t = FloatTo(1.0f, 1.0f);
  Run(0.1f);
  t.SetLoops(3).SetDelay(2.0f);
  EXPECT_EQ(t.Loops(), 1);
  EXPECT_FLOAT_EQ(t.Delay(), 0.0f);
  t.SetEase(Ease::Linear);  // the ease may change at any time
  Run(0.4f);
  // At 0.5 s linear gives 0.5 where the default ease would give 0.75, so the new ease also covers
  // time that has already passed.
  EXPECT_FLOAT_EQ(value_, 0.5f);
}

TEST_F(TweenTest, StaticApiWithoutAManagerGivesDeadHandles) {
  // Undoes what the fixture's scope set up, so the static calls find no manager.
  engine::TweenManager::SetCurrent(nullptr);
  float v = 0.0f;
  // The settings can still be chained on a dead handle, so callers need no check for a missing
  // manager.
  Tween t = engine::Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([] {});
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(engine::Tweens::CreateSequence().Append(t).IsActive());
  EXPECT_EQ(engine::Tweens::KillAll(), 0);
  engine::TweenManager::SetCurrent(&manager_);
  // Takes its start value as an argument, so no getter is needed.
  EXPECT_TRUE(engine::Tweens::Virtual(0.0f, 2.0f, 1.0f, [&](float x) { v = x; }).IsActive());
  Run(1.0f);
  EXPECT_FLOAT_EQ(v, 2.0f);
}

}  // namespace
