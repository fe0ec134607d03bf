/*
 * Checks the easing function against a table of known values, then at its ends, with tuned
 * parameters, and through the conversion between eases and their names. The table is tied to the
 * number of eases at compile time, and the loops turn 0 up to that number into enum values, so the
 * enum has to stay contiguous from zero.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using engine::Ease;
using engine::EvaluateEase;

struct EasePoints {
  Ease ease;
  std::array<float, 3> at;  // values at t = 0.25, 0.5, 0.75
};

// Reference values of the standard curves (Back overshoot 1.70158, Elastic period 0.3 / 0.45).
constexpr EasePoints kKnownPoints[] = {
    {Ease::Linear, {0.250000f, 0.500000f, 0.750000f}},
    {Ease::InSine, {0.076120f, 0.292893f, 0.617317f}},
    {Ease::OutSine, {0.382683f, 0.707107f, 0.923880f}},
    {Ease::InOutSine, {0.146447f, 0.500000f, 0.853553f}},
    {Ease::InQuad, {0.062500f, 0.250000f, 0.562500f}},
    {Ease::OutQuad, {0.437500f, 0.750000f, 0.937500f}},
    {Ease::InOutQuad, {0.125000f, 0.500000f, 0.875000f}},
    {Ease::InCubic, {0.015625f, 0.125000f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875000f, 0.984375f}},
    {Ease::InOutCubic, {0.062500f, 0.500000f, 0.937500f}},
    {Ease::InQuart, {0.003906f, 0.062500f, 0.316406f}},
    {Ease::OutQuart, {0.683594f, 0.937500f, 0.996094f}},
    {Ease::InOutQuart, {0.031250f, 0.500000f, 0.968750f}},
    {Ease::InQuint, {0.000977f, 0.031250f, 0.237305f}},
    {Ease::OutQuint, {0.762695f, 0.968750f, 0.999023f}},
    {Ease::InOutQuint, {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InExpo, {0.005524f, 0.031250f, 0.176777f}},
    {Ease::OutExpo, {0.823223f, 0.968750f, 0.994476f}},
    {Ease::InOutExpo, {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InCirc, {0.031754f, 0.133975f, 0.338562f}},
    {Ease::OutCirc, {0.661438f, 0.866025f, 0.968246f}},
    {Ease::InOutCirc, {0.066987f, 0.500000f, 0.933013f}},
    {Ease::InElastic, {-0.005524f, -0.015625f, 0.088388f}},
    {Ease::OutElastic, {0.911612f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.011969f, 0.500000f, 0.988031f}},
    {Ease::InBack, {-0.064137f, -0.087698f, 0.182590f}},
    {Ease::OutBack, {0.817410f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.099682f, 0.500000f, 1.099682f}},
    {Ease::InBounce, {0.027344f, 0.234375f, 0.527344f}},
    {Ease::OutBounce, {0.472656f, 0.765625f, 0.972656f}},
    {Ease::InOutBounce, {0.117188f, 0.500000f, 0.882812f}},
    // Two flashes (the default): there and back.
    {Ease::Flash, {0.5f, 1.0f, 0.5f}},
    {Ease::InFlash, {0.25f, 1.0f, 0.75f}},
    {Ease::OutFlash, {0.75f, 1.0f, 0.25f}},
    {Ease::InOutFlash, {0.5f, 1.0f, 0.5f}},
};

TEST(Ease, EveryCurveMatchesItsKnownPoints) {
  // Raising the ease count without adding a row stops the build.
  static_assert(std::size(kKnownPoints) == engine::kEaseCount, "one row per ease");
  for (const EasePoints& row : kKnownPoints) {
    SCOPED_TRACE(std::string(engine::EaseName(row.ease)));
    // The table is rounded to six decimals, so the tolerance leaves room for that and for float
    // error.
    EXPECT_NEAR(EvaluateEase(row.ease, 0.25f), row.at[0], 2e-5f);
    EXPECT_NEAR(EvaluateEase(row.ease, 0.5f), row.at[1], 2e-5f);
    EXPECT_NEAR(EvaluateEase(row.ease, 0.75f), row.at[2], 2e-5f);
  }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneOutsideTimeIsClamped) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(engine::EaseName(ease)));
    // Relies on the flash eases being last in the enum: any value placed after them would also be
    // expected to end at 0.
    bool evenFlash = ease >= Ease::Flash;  // two flashes come back to the start
    EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(ease, 1.0f), evenFlash ? 0.0f : 1.0f, 1e-6f);
    // Exact equality is right here, since a clamped time gives the same input as the end itself.
    EXPECT_EQ(EvaluateEase(ease, -3.0f), EvaluateEase(ease, 0.0f));
    EXPECT_EQ(EvaluateEase(ease, 7.0f), EvaluateEase(ease, 1.0f));
  }
}

// The third argument changes meaning with the ease: overshoot for Back, amplitude for Elastic,
// number of flashes for Flash. The fourth is the period of Elastic.
TEST(Ease, ParametersTuneBackElasticAndFlash) {
  // A larger overshoot goes further past the end; the default is the standard 1.70158.
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.6f, 3.0f), EvaluateEase(Ease::OutBack, 0.6f));
  EXPECT_EQ(EvaluateEase(Ease::OutBack, 0.6f, engine::kDefaultOvershoot),
            EvaluateEase(Ease::OutBack, 0.6f));
  // A larger amplitude wobbles further; amplitudes below 1 count as 1.
  EXPECT_GT(std::abs(EvaluateEase(Ease::OutElastic, 0.1f, 2.0f) - 1.0f),
            std::abs(EvaluateEase(Ease::OutElastic, 0.1f) - 1.0f));
  EXPECT_EQ(EvaluateEase(Ease::OutElastic, 0.3f, 0.5f), EvaluateEase(Ease::OutElastic, 0.3f, 1.0f));
  // By the standard formula, at t = 0.3 a period of 0.3 gives 1 - 0.125 = 0.875, while 0.5 gives
  // about 1.101.
  EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.3f, 1.0f, 0.5f), EvaluateEase(Ease::OutElastic, 0.3f));
  // Three flashes end on the end value.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, 3.0f), 1.0f, 1e-6f);
  // Three flashes split the time into three legs: 0.5 * 3 = 1.5 is halfway through the second,
  // which runs back from 1 to 0, hence 0.5.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 3.0f), 0.5f, 1e-6f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease);
  }
  EXPECT_EQ(engine::EaseFromName("OutExpo"), Ease::OutExpo);
  // Lookup is case-sensitive, and an empty name gives no value instead of falling back to the
  // default ease.
  EXPECT_EQ(engine::EaseFromName("outexpo"), std::nullopt);
  EXPECT_EQ(engine::EaseFromName(""), std::nullopt);
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
