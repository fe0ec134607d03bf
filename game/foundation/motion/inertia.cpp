/*
 * Moves a value towards a target with a spring whose velocity is kept between steps. Update first
 * applies the range to the target, then picks the goal and speed limit, lets SmoothDamp compute
 * the step, and finally snaps or repairs the result. The vector version forwards to three
 * independent axes, so each keeps its own velocity and range.
 */
#include "game/foundation/motion/inertia.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"

namespace game {

// [SECTION] Inertia

Inertia::Inertia(float value, float time, std::shared_ptr<Range> range)
    : value_(value), target_(value), time_(time), range_(std::move(range)), prevValue_(value) {}

// fmod keeps the sign of its input, hence the shift into 0..360 first. From 350 to 10: -340
// becomes 20. From 10 to 350: 340 becomes -20.
float Inertia::DeltaAngle(float current, float target) {
  float delta = std::fmod(target - current, 360.0f);
  if (delta < 0.0f) delta += 360.0f;  // 0..360
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Inertia::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
  // The floor avoids a division by zero; a time of 0 therefore acts as a very short smoothing
  // time.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) and stays between 0 and 1 for any step length from zero up. From 0 to 10
  // at rest, with time 1 and a step of 0.5, x is 1, e about 0.368 and the result about 2.63.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Speed is limited by shortening the distance the spring sees; an infinite maxSpeed leaves the
  // distance as it is.
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float limitedTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float result = limitedTarget + (change + temp) * e;
  // Never overshoot the target the step was given.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;  // (result - target) / deltaTime, without dividing by a zero frame time
  }
  return result;
}

void Inertia::Init(float v) {
  value_ = target_ = prevValue_ = v;
  const float saved = time_;
  time_ = 0.0f;
  Update();
  time_ = saved;
}

void Inertia::Init() {
  // Moving prevValue_ along keeps the NaN fallback in Update from returning to a value from before
  // the jump.
  value_ = prevValue_ = target_;
}

// Outside a running engine (tools, plain tests) there is no frame: the step covers no time.
void Inertia::Update() {
  Update(engine::Engine::Current() ? engine::Time::deltaTime() : 0.0f);
}

void Inertia::Update(float deltaTime) {
  if (range_) {
    if (loopRange_) {
      range_->LimitLoop(*this);
    } else {
      // Clamping touches the target alone; a value outside the range glides back instead of
      // jumping.
      target_ = range_->Limit(target_);
    }
  }
  // For angles the goal may lie beyond a full turn: value 350 with target 10 gives goal 370, so
  // the value moves up by 20 instead of back by 340.
  const float goal = isAngle_ ? value_ + DeltaAngle(value_, target_) : target_;
  const float maxSpeed = useSpeed_ ? speed_ : std::numeric_limits<float>::infinity();
  value_ = SmoothDamp(value_, goal, velocity_, time_, maxSpeed, deltaTime);
  // The spring only creeps closer at the end; landing exactly on the target is what lets operator
  // bool turn false.
  if (std::fabs(value_ - target_) < 0.00005f) value_ = target_;
  if (std::isnan(value_)) {
    value_ = prevValue_;
  } else {
    prevValue_ = value_;
  }
}

// [SECTION] Inertia3D

Inertia3D::Inertia3D(const glm::vec3& value, float time)
    : x_(value.x, time), y_(value.y, time), z_(value.z, time) {}

void Inertia3D::SetTarget(const glm::vec3& target) {
  x_.SetTarget(target.x);
  y_.SetTarget(target.y);
  z_.SetTarget(target.z);
}
void Inertia3D::SetTime(float time) {
  x_.SetTime(time);
  y_.SetTime(time);
  z_.SetTime(time);
}
// The limit holds per axis, not for the length of the vector: a speed of 1 allows about 1.73 along
// the diagonal.
void Inertia3D::SetSpeed(float speed) {
  x_.SetSpeed(speed);
  y_.SetSpeed(speed);
  z_.SetSpeed(speed);
}
void Inertia3D::SetUseSpeed(bool useSpeed) {
  x_.SetUseSpeed(useSpeed);
  y_.SetUseSpeed(useSpeed);
  z_.SetUseSpeed(useSpeed);
}
void Inertia3D::SetIsAngle(bool isAngle) {
  x_.SetIsAngle(isAngle);
  y_.SetIsAngle(isAngle);
  z_.SetIsAngle(isAngle);
}

// An axis without a range gets a fresh one in the result, and changes to that one do not reach
// this object.
Range3D Inertia3D::GetRange() const {
  return Range3D(RangeX(), RangeY(), RangeZ());
}

void Inertia3D::SetRange(const Range3D& range) {
  x_.SetRange(range.X());
  y_.SetRange(range.Y());
  z_.SetRange(range.Z());
}

void Inertia3D::Init(const glm::vec3& value) {
  x_.Init(value.x);
  y_.Init(value.y);
  z_.Init(value.z);
}
void Inertia3D::Init() {
  x_.Init();
  y_.Init();
  z_.Init();
}
void Inertia3D::Update() {
  x_.Update();
  y_.Update();
  z_.Update();
}
void Inertia3D::Update(float deltaTime) {
  x_.Update(deltaTime);
  y_.Update(deltaTime);
  z_.Update(deltaTime);
}

}  // namespace game
