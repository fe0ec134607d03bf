/*
 * Checks Range and Range3D against hand-worked numbers. The Range tests go from clamping and
 * wrapping through interpolation and overlap to text and random picks. The Range3D test applies
 * the same operations axis by axis and depends on the order of its steps, since a later SetMax on
 * one axis must show in one object and not in its copy.
 */
#include "game/foundation/motion/range.h"

#include <gtest/gtest.h>

#include <random>

#include "game/foundation/motion/inertia.h"

namespace game {
namespace {

TEST(Range, LimitsAndWraps) {
  const Range degrees(0, 360);
  EXPECT_FLOAT_EQ(degrees.Limit(-5), 0);
  EXPECT_FLOAT_EQ(degrees.Limit(400), 360);
  EXPECT_FLOAT_EQ(degrees.Limit(10), 10);
  EXPECT_FLOAT_EQ(degrees.LimitLoop(-10), 350);
  EXPECT_FLOAT_EQ(degrees.LimitLoop(730), 370);  // wraps once only
  // A value equal to max is not wrapped, so 360 stays 360 and does not become 0.
  EXPECT_FLOAT_EQ(degrees.LimitLoop(360), 360);

  const Range inverted(10, 0);  // min above max: min is tested first
  EXPECT_FLOAT_EQ(inverted.Limit(5), 10);
  EXPECT_FLOAT_EQ(inverted.Limit(-1), 10);
  // 10 is not below the min of 10, so the max test decides: 10 is above 0 and the result is 0.
  EXPECT_FLOAT_EQ(inverted.Limit(10), 0);
  EXPECT_FLOAT_EQ(inverted.Limit(20), 0);
}

TEST(Range, InterpolationContainsAndOverlap) {
  const Range r(2, 6);
  EXPECT_FLOAT_EQ(r.Lerp(0.5f), 4);
  // The factor is held to 0..1, so 2 acts as 1 and gives the max.
  EXPECT_FLOAT_EQ(r.Lerp(2), 6);
  EXPECT_FLOAT_EQ(r.InverseLerp(3), 0.25f);
  EXPECT_FLOAT_EQ(r.InverseLerp(-3), 0);
  // A range of zero width yields 0, where a plain division by max minus min would divide by zero.
  EXPECT_FLOAT_EQ(Range(1, 1).InverseLerp(5), 0);
  EXPECT_FALSE(Range(5, 10).Contains(5, false));
  EXPECT_TRUE(Range(5, 10).Contains(5, true));

  struct Case {
    Range a, b;
    bool intersects;
    float iMin, iMax, similarity;
  };
  // Similarity is the shared length over the length both ranges span together: 0..10 and 5..15
  // share 5 of 15. Ranges that only touch do intersect, but with zero shared length. Two equal
  // points count as fully similar.
  const Case cases[] = {
      {{0, 10}, {5, 15}, true, 5, 10, 5.0f / 15.0f},
      {{0, 10}, {20, 30}, false, 0, 0, 0},
      {{0, 10}, {10, 20}, true, 10, 10, 0},
      {{0, 10}, {11, 20}, false, 0, 0, 0},
      {{0, 10}, {0, 10}, true, 0, 10, 1},
      {{3, 3}, {3, 3}, true, 3, 3, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects) << c.a.ToString() << c.b.ToString();
    const Range i = c.a.Intersection(c.b);
    EXPECT_FLOAT_EQ(i.Min(), c.iMin) << c.a.ToString() << c.b.ToString();
    EXPECT_FLOAT_EQ(i.Max(), c.iMax) << c.a.ToString() << c.b.ToString();
    EXPECT_FLOAT_EQ(c.a.Similarity(c.b), c.similarity) << c.a.ToString() << c.b.ToString();
  }
}

TEST(Range, DefaultTextAndRandom) {
  EXPECT_TRUE(Range().IsDefault());
  EXPECT_TRUE(Range(1e-9f, 0).IsDefault());
  EXPECT_FALSE(Range(0, 0.01f).IsDefault());
  EXPECT_EQ(Range(0, 360).ToString(), "(0,360)");
  EXPECT_EQ(Range(-1.5f, 2.25f).ToString(), "(-1.5,2.25)");
  std::mt19937 random(3);
  for (int i = 0; i < 100; ++i) {
    const float v = Range(-2, 3).GetRandom(random);
    EXPECT_GE(v, -2);
    EXPECT_LE(v, 3);
  }
}

TEST(Range3D, SharesGivenAxesAndCopiesOthers) {
  auto x = std::make_shared<Range>(0, 1);
  Range3D shared(x, std::make_shared<Range>(0, 2), std::make_shared<Range>(0, 3));
  x->SetMax(10);
  EXPECT_EQ(shared.Max(), glm::vec3(10, 2, 3));
  // The copy constructor gives the copy axes of its own, so the next change to x reaches shared
  // alone.
  Range3D copy(shared);
  x->SetMax(20);
  EXPECT_EQ(copy.Max(), glm::vec3(10, 2, 3));
  EXPECT_EQ(shared.Limit({30, -1, 1}), glm::vec3(20, 0, 1));
  EXPECT_EQ(
      Range3D(glm::vec2(0, 360), glm::vec2(0, 360), glm::vec2(0, 1)).LimitLoop({-10, 370, 0.5f}),
      glm::vec3(350, 10, 0.5f));
  EXPECT_TRUE(Range3D().IsDefault());
  // x = 5 lies inside, but y and z sit on their max, and one axis on its edge is enough to fail
  // the exclusive test.
  EXPECT_FALSE(shared.Contains({5, 2, 3}, false));
  EXPECT_TRUE(shared.Contains({5, 2, 3}, true));
  EXPECT_EQ(shared.Lerp(0.5f), glm::vec3(10, 1, 1.5f));
}

}  // namespace
}  // namespace game
