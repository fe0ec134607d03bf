#pragma once
// Small geometry value types shared by the camera, physics and navigation: Ray, Plane, Bounds.
//
// Conventions (the usual ones of component engines):
// - A Ray's direction is normalised on construction (a zero direction stays zero).
// - A Plane is the set of points p with dot(normal, p) + distance == 0; the normal is unit length.
//   Points on the normal's side have a positive signed distance.
// - Bounds are axis-aligned boxes held as centre and extents (half the size).
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  Ray(const glm::vec3& origin_, const glm::vec3& direction_) : origin(origin_) {
    const float len = glm::length(direction_);
    direction = len > 0.0f ? direction_ / len : glm::vec3(0.0f);
  }
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  Plane() = default;
  // From a normal and the signed distance of the origin along it.
  Plane(const glm::vec3& normal_, float distance_)
      : normal(Normalized(normal_)), distance(distance_) {}
  // From a normal and a point on the plane.
  Plane(const glm::vec3& normal_, const glm::vec3& point)
      : normal(Normalized(normal_)), distance(-glm::dot(normal, point)) {}
  // Through three points; the normal follows the left-handed winding a -> b -> c.
  Plane(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
      : normal(Normalized(glm::cross(b - a, c - a))), distance(-glm::dot(normal, a)) {}

  float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
  bool GetSide(const glm::vec3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  bool SameSide(const glm::vec3& a, const glm::vec3& b) const {
    const float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
  }
  glm::vec3 ClosestPointOnPlane(const glm::vec3& p) const {
    return p - normal * GetDistanceToPoint(p);
  }
  Plane flipped() const { return Plane(-normal, -distance); }
  void Flip() {
    normal = -normal;
    distance = -distance;
  }

  // Distance along the ray to the plane. False when the ray is parallel (enter = 0) or the plane
  // lies behind the origin (enter is then the negative distance).
  bool Raycast(const Ray& ray, float& enter) const {
    const float vdot = glm::dot(ray.direction, normal);
    const float ndot = -glm::dot(ray.origin, normal) - distance;
    if (std::abs(vdot) < 1e-6f) {
      enter = 0.0f;
      return false;
    }
    enter = ndot / vdot;
    return enter > 0.0f;
  }

 private:
  static glm::vec3 Normalized(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec3(0.0f);
  }
};

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  Bounds() = default;
  Bounds(const glm::vec3& center_, const glm::vec3& size) : center(center_), extents(size * 0.5f) {}

  glm::vec3 size() const { return extents * 2.0f; }
  void SetSize(const glm::vec3& s) { extents = s * 0.5f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  void SetMinMax(const glm::vec3& mn, const glm::vec3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }

  bool Contains(const glm::vec3& p) const {
    const glm::vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  bool Intersects(const Bounds& o) const {
    const glm::vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
  }
  void Encapsulate(const glm::vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
  }
  // Grows the size by `amount` on every axis.
  void Expand(float amount) { extents += glm::vec3(amount * 0.5f); }
  void Expand(const glm::vec3& amount) { extents += amount * 0.5f; }

  glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }
  float SqrDistance(const glm::vec3& p) const {
    const glm::vec3 d = p - ClosestPoint(p);
    return glm::dot(d, d);
  }

  // Slab test. A ray starting inside hits at distance 0.
  bool IntersectRay(const Ray& ray, float& distance) const {
    float tmin = 0.0f;
    float tmax = std::numeric_limits<float>::infinity();
    const glm::vec3 mn = min(), mx = max();
    for (int axis = 0; axis < 3; ++axis) {
      const float o = ray.origin[axis], d = ray.direction[axis];
      if (std::abs(d) < 1e-12f) {
        if (o < mn[axis] || o > mx[axis]) return false;
        continue;
      }
      float t0 = (mn[axis] - o) / d, t1 = (mx[axis] - o) / d;
      if (t0 > t1) std::swap(t0, t1);
      tmin = std::max(tmin, t0);
      tmax = std::min(tmax, t1);
      if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
  }
  bool IntersectRay(const Ray& ray) const {
    float d = 0.0f;
    return IntersectRay(ray, d);
  }

  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
