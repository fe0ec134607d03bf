/*
 * Tests the smoothed value that chases a target over time, first on a single axis and then as
 * three axes together. A target is set first and takes effect through Update, which also applies
 * the range and moves the value. Most checks look at direction and limits after a single frame;
 * those about settling run many seconds of frames.
 */
#include "game/foundation/motion/inertia.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Step(Inertia& inertia, int frames) {
  for (int i = 0; i < frames; ++i) inertia.Update(kFrame);
}

TEST(Inertia, StartsAtRestAndSettlesExactlyOnTheTarget) {
  Inertia inertia(5, 1, nullptr);
  EXPECT_FLOAT_EQ(inertia.Value(), 5);
  EXPECT_FLOAT_EQ(inertia.Target(), 5);
  EXPECT_FALSE(static_cast<bool>(inertia));

  inertia.SetTarget(10);
  inertia.Update(kFrame);
  EXPECT_TRUE(static_cast<bool>(inertia));
  EXPECT_GT(inertia.Value(), 5);
  EXPECT_LT(inertia.Value(), 10);
  Step(inertia, 60 * 20);
  // Compared exactly: the value must land on the target and stop, not merely come ever closer.
  EXPECT_EQ(inertia.Value(), 10.0f);
  EXPECT_FALSE(static_cast<bool>(inertia));
}

TEST(Inertia, AnglesTakeTheShortWay) {
  Inertia angle(350, 0.5f, nullptr);
  angle.SetIsAngle(true);
  angle.SetTarget(10);
  angle.Update(kFrame);
  EXPECT_GT(angle.Value(), 350);  // up through 360, not down through 180
  EXPECT_FLOAT_EQ(Inertia::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Inertia::DeltaAngle(10, 350), -20);
  // Half a turn is equally far both ways; the tie goes to the positive side for either sign.
  EXPECT_FLOAT_EQ(Inertia::DeltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(Inertia::DeltaAngle(0, -180), 180);
}

TEST(Inertia, RangeClampsOrWrapsTheTarget) {
  auto degrees = std::make_shared<Range>(0, 360);
  Inertia wrapped(355, 1, degrees);
  wrapped.SetLoopRange(true);
  wrapped.SetTarget(370);
  wrapped.Update(kFrame);
  // 370 wraps to 10 and the value drops with it from 355 to -5. The way left stays 15 forwards
  // instead of turning into 345 backwards.
  EXPECT_FLOAT_EQ(wrapped.Target(), 10);
  EXPECT_LT(wrapped.Value(), 0);  // dropped by 360 with the target, still short of it

  Inertia clamped(355, 1, degrees);
  clamped.SetTarget(370);
  clamped.Update(kFrame);
  // Without looping the same target stops at the upper end of the range.
  EXPECT_FLOAT_EQ(clamped.Target(), 360);
}

TEST(Inertia, ZeroTimeSpeedLimitAndInit) {
  // A smoothing time of zero has to arrive within one frame and not divide by zero.
  Inertia fast(0, 0, nullptr);
  fast.SetTarget(1);
  fast.Update(kFrame);
  EXPECT_NEAR(fast.Value(), 1, 1e-3);

  Inertia limited(0, 1, nullptr);
  limited.SetUseSpeed(true);
  limited.SetSpeed(1);
  limited.SetTarget(1000);
  limited.Update(kFrame);
  Inertia free(0, 1, nullptr);
  free.SetTarget(1000);
  free.Update(kFrame);
  EXPECT_LT(limited.Value(), free.Value() / 100);  // creeps instead of springing

  Inertia moving(0, 1, nullptr);
  moving.SetTarget(50);
  Step(moving, 10);
  // Puts value and target at 7 and drops the motion built up over ten frames, but keeps the
  // smoothing time.
  moving.Init(7);
  EXPECT_FLOAT_EQ(moving.Value(), 7);
  EXPECT_FLOAT_EQ(moving.Target(), 7);
  EXPECT_NEAR(moving.Velocity(), 0, 1e-3);
  EXPECT_FLOAT_EQ(moving.Time(), 1);

  // A zero frame time never poisons the velocity.
  Inertia still(3, 1, nullptr);
  // A velocity taken as distance over time would be 0 / 0 here, and the resulting NaN would spread
  // into later frames.
  still.Update(0);
  EXPECT_FALSE(std::isnan(still.Velocity()));
  EXPECT_FLOAT_EQ(still.Value(), 3);
}

TEST(Inertia3D, AxesShareSettingsWritesAndReadX) {
  Inertia3D v({1, 2, 3}, 1);
  v.SetTime(0.3f);
  EXPECT_FLOAT_EQ(v.Y().Time(), 0.3f);
  v.Y().SetTime(2);
  // Writing the time sets all axes, but reading it returns that of X, so the change made to Y
  // alone does not show.
  EXPECT_FLOAT_EQ(v.Time(), 0.3f);
  v.SetTarget({4, 5, 6});
  for (int i = 0; i < 60 * 30; ++i) v.Update(kFrame);
  EXPECT_EQ(v.Value(), glm::vec3(4, 5, 6));

  v.SetRange(Range3D(glm::vec2(0, 1), glm::vec2(0, 1), glm::vec2(0, 1)));
  // The new range is applied to the target during the next Update.
  v.SetTarget({9, 9, 9});
  v.Update(kFrame);
  EXPECT_EQ(v.Target(), glm::vec3(1, 1, 1));
  v.RangeX()->SetMax(2);  // the 3D range handed out shares the axes' ranges
  EXPECT_FLOAT_EQ(v.GetRange().Max().x, 2);
}

}  // namespace
}  // namespace game
