/*
 * Holds the arithmetic of a min/max interval: mapping, testing, comparing, clamping and wrapping.
 * The 3D form keeps one shared Range per axis and forwards each call to them, so its axes do not
 * influence one another. LimitLoop on an inertia object is the link to the motion code, whose
 * Update calls it before each smoothing step when looping is on.
 */
#include "game/foundation/motion/range.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/field_visitor.h"
#include "game/foundation/motion/inertia.h"

namespace game {
namespace {

// Equality up to a few float steps of the larger magnitude.
bool Approximately(float a, float b) {
  // The fixed lower bound is needed near zero: with a and b both 0 the relative tolerance would be
  // 0, and the strict comparison would fail.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::epsilon() * 8.0f);
}

std::mt19937& RandomSource() {
  // One generator per thread, seeded on first use, so threads share no state and need no lock.
  thread_local std::mt19937 random{std::random_device{}()};
  return random;
}

// The Range3D methods dereference their axes without a check, so a null axis is replaced here.
std::shared_ptr<Range> AxisOrNew(const std::shared_ptr<Range>& axis) {
  return axis ? axis : std::make_shared<Range>();
}

}  // namespace

// [SECTION] Range

bool Range::IsDefault() const {
  return Approximately(min_, 0.0f) && Approximately(max_, 0.0f);
}

// For 2..6, t = 0.25 gives 3; t = 1.5 is clamped and gives 6.
float Range::Lerp(float t) const {
  return min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f);
}

float Range::InverseLerp(float value) const {
  // A range of width 0 would divide by zero below. For 2..6, the value 3 gives 0.25.
  if (min_ == max_) return 0.0f;
  return std::clamp((value - min_) / (max_ - min_), 0.0f, 1.0f);
}

bool Range::Contains(float value, bool inclusive) const {
  return inclusive ? min_ <= value && value <= max_ : min_ < value && value < max_;
}

// Ranges that merely touch count as intersecting: 0..1 and 1..2 compare 1 >= 1.
bool Range::Intersects(const Range& other) const {
  return std::min(max_, other.max_) >= std::max(min_, other.min_);
}

Range Range::Intersection(const Range& other) const {
  // Ranges that do not meet give a default Range; call Intersects first where that must be told
  // apart from a real overlap.
  if (!Intersects(other)) return Range();
  return Range(std::max(min_, other.min_), std::min(max_, other.max_));
}

// Shared width divided by the width spanned by both: 0..4 and 2..6 give 2 / 6, about 0.33. For
// separate ranges the shared width is negative and is clamped to 0.
float Range::Similarity(const Range& other) const {
  const float common = std::min(max_, other.max_) - std::max(min_, other.min_);
  const float joint = std::max(max_, other.max_) - std::min(min_, other.min_);
  if (joint == 0.0f) return common == 0.0f ? 1.0f : 0.0f;  // two equal ranges of width 0
  return std::clamp(common / joint, 0.0f, 1.0f);
}

float Range::GetRandom() const {
  return GetRandom(RandomSource());
}

float Range::Limit(float value) const {
  if (value < min_) return min_;
  if (value > max_) return max_;
  return value;
}

// Shifts by one range width: for 0..360, 370 becomes 10 and -10 becomes 350. The result lies
// inside only if the value was at most one width out; the limits themselves are left alone.
float Range::LimitLoop(float value) const {
  if (value < min_) return max_ - (min_ - value);
  if (value > max_) return min_ + (value - max_);
  return value;
}

// The target decides, and value and target shift by the same amount, so the distance left to
// travel is unchanged. For 0..360, value 355 with target 365 becomes -5 with target 5; the value
// may thus lie outside the range for a while.
void Range::LimitLoop(Inertia& inertia) const {
  if (inertia.Target() < min_) {
    inertia.SetValue(max_ - (min_ - inertia.Value()));
    inertia.SetTarget(max_ - (min_ - inertia.Target()));
  } else if (inertia.Target() > max_) {
    inertia.SetValue(min_ + (inertia.Value() - max_));
    inertia.SetTarget(min_ + (inertia.Target() - max_));
  }
}

std::string Range::ToString() const {
  return fmt::format("({},{})", min_, max_);
}

void Range::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("min", min_);
  visitor.Field("max", max_);
}

// [SECTION] Range3D

Range3D::Range3D()
    : x_(std::make_shared<Range>()), y_(std::make_shared<Range>()), z_(std::make_shared<Range>()) {}

// Copies the ranges, not the pointers, so changing an axis of the copy leaves the source alone.
Range3D::Range3D(const Range3D& other)
    : x_(std::make_shared<Range>(*other.x_)),
      y_(std::make_shared<Range>(*other.y_)),
      z_(std::make_shared<Range>(*other.z_)) {}

// Puts new Range objects in place instead of writing into the old ones; whoever still holds an old
// axis keeps its former limits.
Range3D& Range3D::operator=(const Range3D& other) {
  if (this != &other) {
    x_ = std::make_shared<Range>(*other.x_);
    y_ = std::make_shared<Range>(*other.y_);
    z_ = std::make_shared<Range>(*other.z_);
  }
  return *this;
}

// Unlike copying, this shares the given axes, so a change to one is seen by its other holders.
Range3D::Range3D(Axis x, Axis y, Axis z) : x_(AxisOrNew(x)), y_(AxisOrNew(y)), z_(AxisOrNew(z)) {}

Range3D::Range3D(const glm::vec2& limitsX, const glm::vec2& limitsY, const glm::vec2& limitsZ)
    : x_(std::make_shared<Range>(limitsX)),
      y_(std::make_shared<Range>(limitsY)),
      z_(std::make_shared<Range>(limitsZ)) {}

glm::vec3 Range3D::Min() const {
  return {x_->Min(), y_->Min(), z_->Min()};
}
glm::vec3 Range3D::Max() const {
  return {x_->Max(), y_->Max(), z_->Max()};
}
bool Range3D::IsDefault() const {
  return x_->IsDefault() && y_->IsDefault() && z_->IsDefault();
}

bool Range3D::Contains(const glm::vec3& value, bool inclusive) const {
  return x_->Contains(value.x, inclusive) && y_->Contains(value.y, inclusive) &&
         z_->Contains(value.z, inclusive);
}

glm::vec3 Range3D::GetRandom() const {
  const float x = x_->GetRandom();
  const float y = y_->GetRandom();
  return {x, y, z_->GetRandom()};
}

glm::vec3 Range3D::Limit(const glm::vec3& value) const {
  return {x_->Limit(value.x), y_->Limit(value.y), z_->Limit(value.z)};
}

glm::vec3 Range3D::LimitLoop(const glm::vec3& value) const {
  return {x_->LimitLoop(value.x), y_->LimitLoop(value.y), z_->LimitLoop(value.z)};
}

// Each axis wraps on its own, so one may jump to the far side while the other two carry on.
void Range3D::LimitLoop(Inertia3D& inertia) const {
  x_->LimitLoop(inertia.X());
  y_->LimitLoop(inertia.Y());
  z_->LimitLoop(inertia.Z());
}

glm::vec3 Range3D::Lerp(float tx, float ty, float tz) const {
  return {x_->Lerp(tx), y_->Lerp(ty), z_->Lerp(tz)};
}

// An axis of width 0 yields 0 for its component.
glm::vec3 Range3D::InverseLerp(float vx, float vy, float vz) const {
  return {x_->InverseLerp(vx), y_->InverseLerp(vy), z_->InverseLerp(vz)};
}

// Visits the Range objects themselves rather than the pointers, which relies on no axis being
// null.
void Range3D::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("x", *x_);
  visitor.Field("y", *y_);
  visitor.Field("z", *z_);
}

}  // namespace game
