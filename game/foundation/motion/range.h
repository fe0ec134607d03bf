#pragma once
// Closed float intervals with clamping, wrapping, interpolation and random draws (`Range`),
// and three of them for the axes of a vector (`Range3D`). Nothing keeps min at or below max:
// the operations read the bounds as they are.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <random>
#include <string>

namespace engine {
class FieldVisitor;
}

namespace game {

class Inertia;
class Inertia3D;

class Range {
 public:
  Range() = default;
  Range(float min, float max) : min_(min), max_(max) {}
  explicit Range(const glm::vec2& limits) : min_(limits.x), max_(limits.y) {}

  float Min() const { return min_; }
  float Max() const { return max_; }
  void SetMin(float min) { min_ = min; }
  void SetMax(float max) { max_ = max; }

  // Both bounds approximately 0.
  bool IsDefault() const;
  // min + (max - min) * t, t clamped to 0..1.
  float Lerp(float t) const;
  // (value - min) / (max - min) clamped to 0..1; 0 when min equals max.
  float InverseLerp(float value) const;
  bool Contains(float value, bool inclusive) const;
  // Touching ranges intersect.
  bool Intersects(const Range& other) const;
  // The common part, or (0, 0) when there is none.
  Range Intersection(const Range& other) const;
  // The share of the joint span the two have in common, 0..1 (1 for two equal ranges of width 0).
  float Similarity(const Range& other) const;
  // Uniform between min and max.
  float GetRandom() const;
  template <class Generator>
  float GetRandom(Generator& random) const {
    return min_ + (max_ - min_) * std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
  }

  // Below min gives min, else above max gives max (min is tested first).
  float Limit(float value) const;
  // Wraps once: below min gives max - (min - value), above max gives min + (value - max).
  float LimitLoop(float value) const;
  // Wraps the inertia's target, moving its value by the same amount so the smoothing carries on
  // across the seam.
  void LimitLoop(Inertia& inertia) const;

  // "(min,max)".
  std::string ToString() const;

  void Fields(engine::FieldVisitor& visitor);

 private:
  float min_ = 0.0f;
  float max_ = 0.0f;
};

class Range3D {
 public:
  using Axis = std::shared_ptr<Range>;

  Range3D();
  Range3D(const Range3D& other);
  Range3D& operator=(const Range3D& other);
  // Keeps the three objects: later changes to them show here.
  Range3D(Axis x, Axis y, Axis z);
  Range3D(const glm::vec2& limitsX, const glm::vec2& limitsY, const glm::vec2& limitsZ);

  const Axis& X() const { return x_; }
  const Axis& Y() const { return y_; }
  const Axis& Z() const { return z_; }
  void SetX(Axis x) { x_ = std::move(x); }
  void SetY(Axis y) { y_ = std::move(y); }
  void SetZ(Axis z) { z_ = std::move(z); }

  glm::vec3 Min() const;
  glm::vec3 Max() const;
  bool IsDefault() const;
  bool Contains(const glm::vec3& value, bool inclusive) const;
  glm::vec3 GetRandom() const;
  glm::vec3 Limit(const glm::vec3& value) const;
  glm::vec3 LimitLoop(const glm::vec3& value) const;
  void LimitLoop(Inertia3D& inertia) const;
  glm::vec3 Lerp(float t) const { return Lerp(t, t, t); }
  glm::vec3 Lerp(float tx, float ty, float tz) const;
  glm::vec3 Lerp(const glm::vec3& t) const { return Lerp(t.x, t.y, t.z); }
  glm::vec3 InverseLerp(float value) const { return InverseLerp(value, value, value); }
  glm::vec3 InverseLerp(float vx, float vy, float vz) const;
  glm::vec3 InverseLerp(const glm::vec3& value) const {
    return InverseLerp(value.x, value.y, value.z);
  }

  void Fields(engine::FieldVisitor& visitor);

 private:
  Axis x_, y_, z_;
};

}  // namespace game
