/*
 * Pins the values a curve gives before, between and after its keys, and how its key list stays
 * ordered as keys are added.
 */
#include "engine/core/animation_curve.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, HermiteBetweenKeysAndHeldOutside) {
  EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f) << "no keys";
  EXPECT_EQ(AnimationCurve({Keyframe{1.0f, 4.0f}}).Evaluate(-2.0f), 4.0f) << "one key";

  // The arguments run start time, start value, end time, end value. The slope is -0.5, so time 0.5
  // gives 1 - 0.25 = 0.75.
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 0.0f);
  struct Case {
    float time, value;
  } lineCases[] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.75f},
                   {1.0f, 0.5f},  {2.0f, 0.0f}, {5.0f, 0.0f}};
  for (const Case& c : lineCases) EXPECT_NEAR(line.Evaluate(c.time), c.value, 1e-6f) << c.time;

  // Flat tangents ease in and out: the smoothstep 3t^2 - 2t^3 between the keys.
  const AnimationCurve ease({Keyframe{0.0f, 0.0f}, Keyframe{4.0f, 8.0f}});
  // Time 1 of 4 is t = 0.25, so the expected value is 8 * (0.1875 - 0.03125) = 1.25.
  EXPECT_NEAR(ease.Evaluate(1.0f), 8.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
  EXPECT_NEAR(ease.Evaluate(2.0f), 4.0f, 1e-5f);
}

TEST(AnimationCurve, KeysStaySortedAndATimeIsReplaced) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey({2.0f, 1.0f}), 0);
  EXPECT_EQ(c.AddKey({0.0f, 3.0f}), 0);
  // AddKey returns the index where the key now sits. Time 2 moved to index 1 when time 0 went in
  // front, and replacing it leaves two keys.
  EXPECT_EQ(c.AddKey({2.0f, 5.0f}), 1);
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[0].time, 0.0f);
  EXPECT_EQ(c.keys()[1].value, 5.0f);
}

}  // namespace
