/*
 * Checks the ray, sphere-sweep and overlap queries on plain shape values, without a scene or
 * colliders. Small builders fill a WorldShape by hand, and the tests pass these to RaycastShape,
 * SphereCastShape and Overlap and compare the answers with results worked out by geometry. Ray and
 * overlap cases sit in tables whose row names go into the failure trace, so a failing row can be
 * told from its neighbours. The sweep and distance-limit tests aim at boundaries where a simpler
 * formula would be slightly off.
 */
#include "engine/physics/shapes.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using engine::Ray;
using engine::physics::ShapeHit;
using engine::physics::ShapeKind;
using engine::physics::WorldShape;

WorldShape Sphere(glm::vec3 c, float r) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}
// The yaw turns the box about the y axis. The rotation matrix supplies the box's own axes, and
// halfExtents are measured along those, not along the world axes.
WorldShape Box(glm::vec3 c, glm::vec3 half, float yawDegrees = 0.0f) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = c;
  s.halfExtents = half;
  s.axes = glm::mat3_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  return s;
}
// The points a and b are the centres of the round caps, so the solid reaches one radius past each.
// In the "capsule cap" case b is at y 1 with radius 0.5, which puts the top at 1.5, and a ray from
// y 10 travels 8.5.
WorldShape Capsule(glm::vec3 a, glm::vec3 b, float r) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = r;
  return s;
}

// In a row that expects a miss, distance and normal are not compared.
struct RayCase {
  const char* name;
  WorldShape shape;
  Ray ray;
  bool hits;
  float distance;
  glm::vec3 normal;
};

TEST(Shapes, RaycastAgainstEachShape) {
  // Half the diagonal of a square with half side 1, which is how far the box's corner reaches
  // along z after a 45 degree turn. That corner is at 5 - 1.414, and the slanted face recedes one
  // unit per unit of x, so the ray at x 0.3 travels about 3.886.
  const float s2 = std::sqrt(2.0f);
  const RayCase cases[] = {
      {"sphere front", Sphere({0, 0, 5}, 1), Ray({0, 0, 0}, {0, 0, 1}), true, 4, {0, 0, -1}},
      {"sphere grazing miss", Sphere({0, 1.01f, 5}, 1), Ray({0, 0, 0}, {0, 0, 1}), false, 0, {}},
      {"sphere behind", Sphere({0, 0, -5}, 1), Ray({0, 0, 0}, {0, 0, 1}), false, 0, {}},
      {"sphere from inside", Sphere({0, 0, 0}, 1), Ray({0, 0, 0}, {0, 0, 1}), false, 0, {}},
      {"box face", Box({0, 0, 5}, {1, 1, 1}), Ray({0, 0, 0}, {0, 0, 1}), true, 4, {0, 0, -1}},
      {"box side face",
       Box({5, 0, 0}, {1, 2, 3}),
       Ray({0, 1.5f, 0}, {1, 0, 0}),
       true,
       4,
       {-1, 0, 0}},
      {"box rotated 45 hits a slanted face",
       Box({0, 0, 5}, {1, 1, 1}, 45),
       Ray({0.3f, 0, 0}, {0, 0, 1}),
       true,
       5 - s2 + 0.3f,
       {1 / s2, 0, -1 / s2}},
      {"box from above",
       Box({0, 0, 0}, {5, 0.5f, 5}),
       Ray({1, 10, 1}, {0, -1, 0}),
       true,
       9.5f,
       {0, 1, 0}},
      {"box from inside", Box({0, 0, 0}, {1, 1, 1}), Ray({0, 0, 0}, {1, 0, 0}), false, 0, {}},
      {"box beside", Box({0, 0, 5}, {1, 1, 1}), Ray({2, 0, 0}, {0, 0, 1}), false, 0, {}},
      {"capsule body",
       Capsule({0, -1, 5}, {0, 1, 5}, 0.5f),
       Ray({0, 0.5f, 0}, {0, 0, 1}),
       true,
       4.5f,
       {0, 0, -1}},
      {"capsule cap",
       Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
       Ray({0, 10, 0}, {0, -1, 0}),
       true,
       8.5f,
       {0, 1, 0}},
      {"capsule along the ray",
       Capsule({0, 0, 3}, {0, 0, 6}, 1),
       Ray({0, 0, 0}, {0, 0, 1}),
       true,
       2,
       {0, 0, -1}},
      {"capsule miss",
       Capsule({0, -1, 5}, {0, 1, 5}, 0.5f),
       Ray({0, 1.6f, 0}, {0, 0, 1}),
       false,
       0,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeHit hit;
    ASSERT_EQ(engine::physics::RaycastShape(c.shape, c.ray, 100.0f, hit), c.hits);
    if (!c.hits) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
  }
}

TEST(Shapes, RaycastStopsAtMaxDistance) {
  ShapeHit hit;
  // The near side of the sphere is at 5 - 1 = 4. A limit of 3.9 ends before it, while a limit
  // equal to the distance still counts as a hit.
  EXPECT_FALSE(
      engine::physics::RaycastShape(Sphere({0, 0, 5}, 1), Ray({0, 0, 0}, {0, 0, 1}), 3.9f, hit));
  EXPECT_TRUE(
      engine::physics::RaycastShape(Sphere({0, 0, 5}, 1), Ray({0, 0, 0}, {0, 0, 1}), 4.0f, hit));
}

TEST(Shapes, SphereCastMeetsTheRoundedBoxCornerAndEdges) {
  // A sphere of radius 1 swept along x at height 1.5 over a box of half height 1 touches the
  // box's top edge, not the flat grown face: contact where the distance to the edge is 1.
  const WorldShape box = Box({5, 0, 0}, {1, 1, 1});
  ShapeHit hit;
  ASSERT_TRUE(engine::physics::SphereCastShape(box, Ray({0, 1.5f, 0}, {1, 0, 0}), 1.0f, 100, hit));
  // The near top edge is at x 4, y 1, and the sphere's centre travels 0.5 above it. Contact needs
  // a horizontal gap of sqrt(1 - 0.25), about 0.866, so the sweep stops at about 3.134; a box
  // simply grown by the radius would stop it at 3.
  const float expected = 4.0f - std::sqrt(1.0f - 0.25f);
  EXPECT_NEAR(hit.distance, expected, 1e-4f);
  EXPECT_GT(hit.normal.y, 0.0f);
  // Straight at the face it stops one radius short.
  ASSERT_TRUE(engine::physics::SphereCastShape(box, Ray({0, 0, 0}, {1, 0, 0}), 1.0f, 100, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
  // Passing above the edge by more than the radius misses.
  EXPECT_FALSE(
      engine::physics::SphereCastShape(box, Ray({0, 2.01f, 0}, {1, 0, 0}), 1.0f, 100, hit));
  // Sphere and capsule targets grow by the radius.
  ASSERT_TRUE(engine::physics::SphereCastShape(Sphere({0, 0, 10}, 1), Ray({0, 0, 0}, {0, 0, 1}),
                                               0.5f, 100, hit));
  // 10 less the target's radius 1 and the swept radius 0.5.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

struct OverlapCase {
  const char* name;
  WorldShape a, b;
  bool overlaps;
};

TEST(Shapes, OverlapOfEveryPairOfShapes) {
  // Exact contact counts as overlap: two unit spheres 2 apart touch. The corner rows tell true
  // distance from a grown box: a centre at (1.6, 1.6) is 0.849 from the corner, beyond radius 0.8,
  // while (1.5, 1.5) is 0.707 away. A box turned by 45 degrees reaches 1.414 along x, so a
  // straight box whose near face is at 1.3 meets it and one at 1.5 does not.
  const OverlapCase cases[] = {
      {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
      {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
      {"sphere near box corner", Sphere({1.6f, 1.6f, 0}, 0.8f), Box({0, 0, 0}, {1, 1, 1}), false},
      {"sphere on box corner", Sphere({1.5f, 1.5f, 0}, 0.8f), Box({0, 0, 0}, {1, 1, 1}), true},
      {"sphere inside box", Sphere({0.2f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
      {"sphere by capsule side", Sphere({1.4f, 0.5f, 0}, 0.5f), Capsule({0, 0, 0}, {0, 2, 0}, 1),
       true},
      {"sphere beyond capsule cap", Sphere({0, 3.6f, 0}, 0.5f), Capsule({0, 0, 0}, {0, 2, 0}, 1),
       false},
      {"boxes rotated apart", Box({0, 0, 0}, {1, 1, 1}, 45), Box({2.5f, 0, 0}, {1, 1, 1}), false},
      {"boxes rotated touching", Box({0, 0, 0}, {1, 1, 1}, 45), Box({2.3f, 0, 0}, {1, 1, 1}), true},
      {"boxes edge to edge apart", Box({0, 0, 0}, {1, 1, 1}, 45), Box({2.9f, 0, 0}, {1, 1, 1}, 45),
       false},
      {"capsules crossing", Capsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
       Capsule({0, -2, 0.9f}, {0, 2, 0.9f}, 0.5f), true},
      {"capsules parallel apart", Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
       Capsule({1.1f, 0, 0}, {1.1f, 2, 0}, 0.5f), false},
      {"capsule over box", Capsule({-3, 1.4f, 0}, {3, 1.4f, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}),
       true},
      {"capsule past box corner", Capsule({1.4f, 1.4f, -3}, {1.4f, 1.4f, 3}, 0.5f),
       Box({0, 0, 0}, {1, 1, 1}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer must not depend on the order of the arguments, so each row runs both ways round.
    EXPECT_EQ(engine::physics::Overlap(c.a, c.b), c.overlaps);
    EXPECT_EQ(engine::physics::Overlap(c.b, c.a), c.overlaps);
  }
}

}  // namespace
