/*
 * Answers geometric queries on spheres, oriented boxes and capsules that are already in world
 * space: nearest points, ray hits, swept spheres and overlap tests. The public functions switch on
 * the shape kind and hand the work to the helpers in the unnamed namespace, which keep no state
 * between calls. Most queries reduce to a nearest point or to a ray against a grown shape, so a
 * capsule is treated as a segment with a radius and a swept sphere as a ray. The ray helpers write
 * the hit only when they return true, and their distances count in world units only if the ray
 * direction has unit length.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

namespace engine::physics {

namespace {

// Compared with squared lengths in the segment-segment test, so segments up to 0.001 long count as
// points there. ClosestOnSegment squares it first and so gives up only at a length of 0.000001.
constexpr float kEpsilon = 1e-6f;

// [SECTION] Helpers ----------------------------------------------------------------------------

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment without length would make the division below 0/0; either end is then the answer.
  if (len2 <= kEpsilon * kEpsilon) return a;
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Projects p onto each box axis and clamps to the half extents, which is right only while the axes
// are unit length and perpendicular. With half extents (1, 1, 1) at the origin and unrotated axes,
// p = (3, 0.5, 0) gives (1, 0.5, 0), and a point inside comes back as itself apart from rounding.
glm::vec3 ClosestOnBox(const WorldShape& box, const glm::vec3& p) {
  const glm::vec3 d = p - box.center;
  glm::vec3 out = box.center;
  for (int i = 0; i < 3; ++i) {
    const float dist =
        std::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
    out += box.axes[i] * dist;
  }
  return out;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points of both).
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= kEpsilon && e <= kEpsilon) {
    return glm::dot(r, r);
  }
  // The first segment is a point, so s stays 0 and only the position on the second one is solved.
  if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Nearest parameter on the two infinite lines, clamped to the first segment. For nearly
      // parallel lines denom goes to 0 and many pairs are equally near, so s = 0 is picked and t
      // follows from it.
      s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s must be solved again for that end.
      // For (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0): s = 0.5, t = -0.5 becomes 0, s is again 0.5, and
      // the squared distance is 1.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

// Squared distance between a segment and a box. The distance to a convex set is convex along the
// segment, so a golden-section search finds its minimum.
float SegmentBoxDistance2(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
  auto dist2 = [&](float t) {
    const glm::vec3 p = a + (b - a) * t;
    const glm::vec3 d = p - ClosestOnBox(box, p);
    return glm::dot(d, d);
  };
  constexpr float kPhi = 0.6180339887f;
  float lo = 0.0f, hi = 1.0f;
  // The two probes start at about 0.382 and 0.618. This ratio lets one probe be reused in the
  // smaller interval, so each round needs only one new distance.
  float x1 = hi - kPhi * (hi - lo), x2 = lo + kPhi * (hi - lo);
  float f1 = dist2(x1), f2 = dist2(x2);
  // Each round keeps about 0.618 of the interval; after 40 rounds it is around 4e-9 wide, finer
  // than a float can resolve near 1.
  for (int i = 0; i < 40; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kPhi * (hi - lo);
      f1 = dist2(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kPhi * (hi - lo);
      f2 = dist2(x2);
    }
  }
  // The probes only approach the ends of the segment, so both ends are measured directly as well.
  return std::min({dist2(0.0f), dist2(1.0f), f1, f2});
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
  glm::mat3 R, absR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A.axes[i], B.axes[j]);
      // When two edges are almost parallel their cross product is close to zero and both sides of
      // the edge tests shrink to rounding noise. The small addition keeps that noise from being
      // taken for a gap.
      absR[i][j] = std::abs(R[i][j]) + kEpsilon;
    }
  const glm::vec3 d = B.center - A.center;
  // Centre offset expressed in A's axes, so the tests below need only R, absR and the half
  // extents.
  const glm::vec3 t(glm::dot(d, A.axes[0]), glm::dot(d, A.axes[1]), glm::dot(d, A.axes[2]));
  const glm::vec3& a = A.halfExtents;
  const glm::vec3& b = B.halfExtents;
  // Face normals of A. Boxes with half extents 1, aligned and 2.5 apart along x, are separated
  // here because 2.5 > 1 + 1. The strict comparison lets touching boxes count as overlapping.
  for (int i = 0; i < 3; ++i) {
    const float ra = a[i];
    const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
    if (std::abs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
    const float rb = b[j];
    const float proj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::abs(proj) > ra + rb) return false;
  }
  // The nine axes made by crossing an edge of A with an edge of B. They catch boxes that pass each
  // other edge to edge, which no face normal separates. The axes are not normalised, since both
  // sides of the comparison scale alike.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
      const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
      const float proj = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::abs(proj) > ra + rb) return false;
    }
  }
  return true;
}

// [SECTION] Ray against primitives ---------------------------------------------------------------

bool RaySphere(const glm::vec3& c, float r, const Ray& ray, float maxDistance, ShapeHit& hit) {
  const glm::vec3 m = ray.origin - c;
  const float cc = glm::dot(m, m) - r * r;
  if (cc <= 0.0f) return false;  // starts inside
  const float b = glm::dot(m, ray.direction);
  if (b > 0.0f) return false;  // moving away
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  const float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxDistance) return false;
  hit.distance = t;
  hit.normal = glm::normalize(ray.GetPoint(t) - c);
  return true;
}

// Ray against a box given in local terms (centre, axes, half extents).
bool RayBox(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& he, const Ray& ray,
            float maxDistance, ShapeHit& hit) {
  const glm::vec3 rel = ray.origin - center;
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 1.0f;
  // Cleared as soon as the origin lies beyond a face on one axis; an origin exactly on the surface
  // still counts as inside.
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(rel, axes[i]);
    const float d = glm::dot(ray.direction, axes[i]);
    if (std::abs(o) > he[i]) inside = false;
    // A ray parallel to this pair of faces never crosses them: it either misses for good or is not
    // limited by this axis.
    if (std::abs(d) < 1e-12f) {
      if (o < -he[i] || o > he[i]) return false;
      continue;
    }
    float t0 = (-he[i] - o) / d, t1 = (he[i] - o) / d;
    float sign = -1.0f;  // entering through the negative face
    // A negative direction component reaches the positive face first, so the interval and the
    // normal's sign are turned round.
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    // The last slab entered decides the entry distance and the face. On a tie, as at an exact
    // edge, the lower axis index keeps the normal.
    if (t0 > tmin) {
      tmin = t0;
      enterAxis = i;
      enterSign = sign;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  if (inside || enterAxis < 0 || tmin < 0.0f || tmin > maxDistance) return false;
  hit.distance = tmin;
  hit.normal = axes[enterAxis] * enterSign;
  return true;
}

// Tests the cylinder wall and a full sphere at each end and keeps the nearest hit. The start check
// must cover the whole capsule first: a ray starting in the middle of the body is outside both end
// spheres and would otherwise report one of them from within.
bool RayCapsule(const glm::vec3& pa, const glm::vec3& pb, float r, const Ray& ray,
                float maxDistance, ShapeHit& hit) {
  {
    const glm::vec3 q = ClosestOnSegment(pa, pb, ray.origin);
    const glm::vec3 off = ray.origin - q;
    if (glm::dot(off, off) <= r * r) return false;  // starts inside
  }
  bool found = false;
  ShapeHit best;
  best.distance = std::numeric_limits<float>::infinity();
  ShapeHit h;
  // Cylinder body.
  const glm::vec3 d = pb - pa, m = ray.origin - pa, n = ray.direction;
  const float dd = glm::dot(d, d), md = glm::dot(m, d), nd = glm::dot(n, d);
  const float mn = glm::dot(m, n), mm = glm::dot(m, m);
  // Drops to 0 when the ray runs along the capsule's axis; the wall then gives no entry and the
  // end spheres decide alone.
  const float A = dd - nd * nd;
  if (dd > kEpsilon && A > kEpsilon) {
    const float B = dd * mn - nd * md;
    const float C = dd * (mm - r * r) - md * md;
    const float disc = B * B - A * C;
    if (disc >= 0.0f) {
      const float t = (-B - std::sqrt(disc)) / A;
      // Position along the axis scaled by dd, so 0..dd spans the segment. An entry outside that
      // range belongs to the endless cylinder and is left to the end spheres.
      const float s = md + t * nd;
      if (t >= 0.0f && t <= maxDistance && s >= 0.0f && s <= dd) {
        const glm::vec3 p = ray.GetPoint(t);
        const glm::vec3 axisPoint = pa + d * (s / dd);
        best.distance = t;
        best.normal = glm::normalize(p - axisPoint);
        found = true;
      }
    }
  }
  for (const glm::vec3& c : {pa, pb}) {
    if (RaySphere(c, r, ray, maxDistance, h) && h.distance < best.distance) {
      best = h;
      found = true;
    }
  }
  if (found) hit = best;
  return found;
}

}  // namespace

// [SECTION] Public -----------------------------------------------------------------------------

Bounds WorldShape::bounds() const {
  Bounds out;
  switch (kind) {
    case ShapeKind::Sphere:
      out.center = center;
      out.extents = glm::vec3(radius);
      break;
    case ShapeKind::Box: {
      glm::vec3 e(0.0f);
      // Adds up how far each scaled axis reaches along the world axes. A box with half extents 1
      // turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x.
      for (int i = 0; i < 3; ++i) e += glm::abs(axes[i]) * halfExtents[i];
      out.center = center;
      out.extents = e;
      break;
    }
    case ShapeKind::Capsule:
      out.SetMinMax(glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius));
      break;
  }
  return out;
}

glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const glm::vec3 d = p - s.center;
      const float len = glm::length(d);
      // Returning p for len <= radius also keeps a point at the centre away from the division by
      // len.
      return len <= s.radius ? p : s.center + d * (s.radius / len);
    }
    case ShapeKind::Box:
      return ClosestOnBox(s, p);
    case ShapeKind::Capsule: {
      const glm::vec3 q = ClosestOnSegment(s.a, s.b, p);
      const glm::vec3 d = p - q;
      const float len = glm::length(d);
      return len <= s.radius ? p : q + d * (s.radius / len);
    }
  }
  return p;
}

float DistanceToPoint(const WorldShape& s, const glm::vec3& p) {
  return glm::length(p - ClosestPoint(s, p));
}

bool RaycastShape(const WorldShape& s, const Ray& ray, float maxDistance, ShapeHit& hit) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return RaySphere(s.center, s.radius, ray, maxDistance, hit);
    case ShapeKind::Box:
      return RayBox(s.center, s.axes, s.halfExtents, ray, maxDistance, hit);
    case ShapeKind::Capsule:
      return RayCapsule(s.a, s.b, s.radius, ray, maxDistance, hit);
  }
  return false;
}

bool SphereCastShape(const WorldShape& s, const Ray& ray, float R, float maxDistance,
                     ShapeHit& hit) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      // Moving a sphere of radius R against a shape equals moving its centre against the shape
      // grown by R; for spheres and capsules that is just a larger radius.
      return RaySphere(s.center, s.radius + R, ray, maxDistance, hit);
    case ShapeKind::Capsule:
      return RayCapsule(s.a, s.b, s.radius + R, ray, maxDistance, hit);
    case ShapeKind::Box: {
      // The box grown by R is the union of the box stretched along each axis and capsules of
      // radius R around its twelve edges.
      if (DistanceToPoint(s, ray.origin) <= R) return false;
      bool found = false;
      ShapeHit best;
      best.distance = std::numeric_limits<float>::infinity();
      ShapeHit h;
      for (int i = 0; i < 3; ++i) {
        glm::vec3 he = s.halfExtents;
        // Provides the flat faces of the grown box. The sides of a stretched box beyond the
        // original one lie within the edge capsules, so a ray meets the capsule first and the
        // nearest hit is still the true surface. With half extents 1 and R = 0.5, a ray from
        // (-3,0,0) along +x hits at 1.5.
        he[i] += R;
        if (RayBox(s.center, s.axes, he, ray, maxDistance, h) && h.distance < best.distance) {
          best = h;
          found = true;
        }
      }
      const glm::vec3 ax[3] = {s.axes[0] * s.halfExtents.x, s.axes[1] * s.halfExtents.y,
                               s.axes[2] * s.halfExtents.z};
      for (int i = 0; i < 3; ++i) {
        // Axis i runs along the edge while the signs on j and k choose one of its four parallel
        // edges. The round capsule ends also cover the corners.
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (float sj : {-1.0f, 1.0f})
          for (float sk : {-1.0f, 1.0f}) {
            const glm::vec3 mid = s.center + ax[j] * sj + ax[k] * sk;
            if (RayCapsule(mid - ax[i], mid + ax[i], R, ray, maxDistance, h) &&
                h.distance < best.distance) {
              best = h;
              found = true;
            }
          }
      }
      if (found) hit = best;
      return found;
    }
  }
  return false;
}

bool OverlapSphere(const WorldShape& s, const glm::vec3& center, float radius) {
  const glm::vec3 d = center - ClosestPoint(s, center);
  return glm::dot(d, d) <= radius * radius;
}

// The order of the tests matters: once spheres and capsule pairs are dealt with, a remaining
// capsule can only face a box, and the last line sees two boxes.
bool Overlap(const WorldShape& x, const WorldShape& y) {
  if (x.kind == ShapeKind::Sphere) return OverlapSphere(y, x.center, x.radius);
  if (y.kind == ShapeKind::Sphere) return OverlapSphere(x, y.center, y.radius);
  if (x.kind == ShapeKind::Capsule && y.kind == ShapeKind::Capsule) {
    const float r = x.radius + y.radius;
    return SegmentSegmentDistance2(x.a, x.b, y.a, y.b) <= r * r;
  }
  if (x.kind == ShapeKind::Capsule) return SegmentBoxDistance2(x.a, x.b, y) <= x.radius * x.radius;
  if (y.kind == ShapeKind::Capsule) return SegmentBoxDistance2(y.a, y.b, x) <= y.radius * y.radius;
  return BoxBox(x, y);
}

}  // namespace engine::physics
