#pragma once
// Exact narrow phase for the three collider shapes, in world space.
//
// A WorldShape is a collider after its transform: a sphere (centre, radius), an oriented box
// (centre, unit axes, half extents) or a capsule (segment a-b, radius). Queries that start inside
// a shape do not report it (the usual rule for rays and sweeps).
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/geometry.h"

namespace engine::physics {

enum class ShapeKind { Sphere, Box, Capsule };

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 center{0.0f};       // sphere and box centre; capsule segment midpoint
  float radius = 0.0f;          // sphere and capsule
  glm::mat3 axes{1.0f};         // box: columns are its unit axes
  glm::vec3 halfExtents{0.0f};  // box
  glm::vec3 a{0.0f}, b{0.0f};   // capsule segment

  Bounds bounds() const;
};

struct ShapeHit {
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};

// Point of the shape (surface or inside) nearest to p.
glm::vec3 ClosestPoint(const WorldShape& shape, const glm::vec3& p);
// Distance from p to the shape (0 inside).
float DistanceToPoint(const WorldShape& shape, const glm::vec3& p);

// First entry of the ray into the shape within maxDistance.
bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, ShapeHit& hit);
// First contact of a sphere of `sweepRadius` moved along the ray (a ray against the shape grown
// by the radius). The normal points from the shape towards the sphere at contact.
bool SphereCastShape(const WorldShape& shape, const Ray& ray, float sweepRadius, float maxDistance,
                     ShapeHit& hit);
// Touching or overlapping (surfaces at exactly the same place count).
bool OverlapSphere(const WorldShape& shape, const glm::vec3& center, float radius);
bool Overlap(const WorldShape& first, const WorldShape& second);

}  // namespace engine::physics
