/*
 * Checks the arithmetic behind punches, shakes and typed text, first as plain functions of a
 * progress t from 0 to 1, then through a manager that applies it to a value. Punch and shake give
 * offsets from the start value, so both must come back to zero at t = 1. Shake and scrambled text
 * draw from a random generator passed in by the caller, which is why the tests seed it: a fixed
 * seed repeats the same result.
 */
#include "engine/tween/tween_effects.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include <glm/geometric.hpp>

#include "engine/tween/tween_manager.h"

namespace {

using engine::ScrambleMode;
using engine::TextOptions;

TEST(Punch, SwingsTowardThePunchAndSettlesOnTheStart) {
  glm::vec3 punch(0, 2, 0);
  EXPECT_EQ(engine::PunchOffset(punch, 0.0f, 10, 1.0f), glm::vec3(0.0f));
  EXPECT_NEAR(glm::length(engine::PunchOffset(punch, 1.0f, 10, 1.0f)), 0.0f, 1e-6f);
  // All three begin at 0, the offset at rest, so lowestRigid can stay exactly 0 only if no sample
  // falls below the start.
  float highest = 0.0f, lowest = 0.0f, lowestRigid = 0.0f;
  // Runs to 200 inclusive so that t = 1 is sampled too.
  for (int i = 0; i <= 200; ++i) {
    float t = static_cast<float>(i) / 200.0f;
    highest = std::max(highest, engine::PunchOffset(punch, t, 10, 1.0f).y);
    lowest = std::min(lowest, engine::PunchOffset(punch, t, 10, 1.0f).y);
    lowestRigid = std::min(lowestRigid, engine::PunchOffset(punch, t, 10, 0.0f).y);
  }
  EXPECT_GT(highest, 1.8f);
  EXPECT_LT(lowest, -1.5f);      // full elasticity swings back past the start
  EXPECT_EQ(lowestRigid, 0.0f);  // none: it never crosses the start
}

TEST(Shake, StaysWithinStrengthKeepsStillAxesAndEndsOnTheStart) {
  std::mt19937 random(7);
  glm::vec3 strength(10, 5, 0);
  auto points = engine::ShakePoints(strength, 1.0f, 10, 90.0f, true, random);
  // One second at 10 per second gives 10 points, the last of them being the return to zero.
  ASSERT_EQ(points.size(), 10u);
  EXPECT_EQ(points.back(), glm::vec3(0.0f));
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_LE(std::abs(points[i].x), 10.0f + 1e-4f);
    EXPECT_LE(std::abs(points[i].y), 5.0f + 1e-4f);
    EXPECT_EQ(points[i].z, 0.0f);
  }
  // Fading out: the last moves are smaller than the first.
  EXPECT_LT(glm::length(points[8]), glm::length(points[0]) + 1e-4f);
  EXPECT_EQ(engine::ShakeOffset(points, 0.0f), glm::vec3(0.0f));
  EXPECT_EQ(engine::ShakeOffset(points, 1.0f), glm::vec3(0.0f));
  // Ten points share the time evenly, so the first tenth ends exactly on the first point.
  EXPECT_EQ(engine::ShakeOffset(points, 0.1f), points[0]);
  // One seed, one shake.
  std::mt19937 again(7);
  // A fresh generator is needed here, because the first one has moved on from its seed.
  EXPECT_EQ(engine::ShakePoints(strength, 1.0f, 10, 90.0f, true, again), points);
}

TEST(Shake, ManagerShakeAndPunchReturnToTheStartValue) {
  engine::TweenManager manager;
  manager.SetRandomSeed(3);
  glm::vec3 shaken(1, 2, 3), punched(1, 1, 1);
  manager.Shake([&] { return shaken; }, [&](glm::vec3 v) { shaken = v; }, 0.5f, glm::vec3(5.0f), 10,
                90.0f, true);
  manager.Punch([&] { return punched; }, [&](glm::vec3 v) { punched = v; }, glm::vec3(0.5f), 0.5f);
  manager.Update(0.1f, 0.1f);
  EXPECT_NE(shaken, glm::vec3(1, 2, 3));
  // The start value is whole, so snapped offsets leave whole numbers.
  EXPECT_EQ(shaken, glm::round(shaken));  // snapping
  EXPECT_NE(punched, glm::vec3(1, 1, 1));
  manager.Update(0.4f, 0.4f);
  EXPECT_EQ(shaken, glm::vec3(1, 2, 3));
  // Compared with a tolerance, unlike the shake: the shake's last point is an exact zero, while
  // the punch ends on a computed one.
  EXPECT_NEAR(glm::length(punched - glm::vec3(1, 1, 1)), 0.0f, 1e-5f);
}

TEST(RevealText, TypesOverTheOldTextOrScrambles) {
  // The typed count is t times the letters of `to`, rounded down, and old letters fill the rest.
  // "Goodbye" to "Hi" at 0.5 types one letter, giving "H" and "oodbye". With tags as letters the
  // bold text has 11, and 0.75 of that is 8.25, so 8 are shown.
  struct Case {
    const char* from;
    const char* to;
    float t;
    TextOptions options;
    const char* expected;
  } cases[] = {
      {"x2", "x3", 0.5f, {}, "x2"},
      {"x2", "x3", 1.0f, {}, "x3"},
      {"", "Hello", 0.4f, {}, "He"},
      {"Goodbye", "Hi", 0.5f, {}, "Hoodbye"},
      {"", "<b>ab</b>cd", 0.25f, {true}, "<b>a</b>"},  // tags stay whole and balanced
      {"", "<b>ab</b>cd", 0.75f, {true}, "<b>ab</b>c"},
      {"", "<b>ab</b>cd", 0.75f, {false}, "<b>ab</b"},   // without rich text tags are letters
      {"", "h\xc3\xa9\xc3\xa9", 0.7f, {}, "h\xc3\xa9"},  // UTF-8 letters count once
      {"", "ab", 0.0f, {false, ScrambleMode::Custom, "\xc3\xa9"}, "\xc3\xa9\xc3\xa9"},
  };
  std::mt19937 random(1);
  // Shared by all cases, so a RevealText that appended instead of replacing would fail from the
  // second case on.
  std::string out;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.to) + " at " + std::to_string(c.t));
    engine::RevealText(c.from, c.to, c.t, c.options, random, out);
    EXPECT_EQ(out, c.expected);
  }
  engine::RevealText("", "1234", 0.5f, {false, ScrambleMode::Numerals}, random, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out.substr(0, 2), "12");
  // The cast matters: isdigit is undefined for a negative char.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(out[2])) &&
              std::isdigit(static_cast<unsigned char>(out[3])));
}

TEST(RevealText, TextTweenTypesFromTheValueItStartsOn) {
  engine::TweenManager manager;
  std::string label = "+50";
  manager
      .ToText([&] { return label; }, [&](const std::string& s) { label = s; }, "0", 1.0f,
              {false, ScrambleMode::Numerals})
      .SetEase(engine::Ease::Linear);
  manager.Update(0.5f, 0.5f);
  // Half of one letter types nothing yet, so a random digit holds its place. When scrambling, the
  // length follows the new text and none of "+50" shows.
  ASSERT_EQ(label.size(), 1u);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(label[0])));
  manager.Update(0.5f, 0.5f);
  EXPECT_EQ(label, "0");
}

}  // namespace
