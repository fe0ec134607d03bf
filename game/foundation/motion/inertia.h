#pragma once
// A float that follows a target frame by frame with a critically damped spring (`Inertia`), and
// three of them for a vector (`Inertia3D`). The owner calls Update once per frame; by default a
// step uses the engine's scaled frame time.
#include <glm/vec3.hpp>

#include <memory>

#include "game/foundation/motion/range.h"

namespace game {

class Inertia {
 public:
  explicit Inertia(float value = 0.0f, float time = 1.0f, std::shared_ptr<Range> range = nullptr);

  float Value() const { return value_; }
  // Replaces the value directly, without smoothing.
  void SetValue(float value) { value_ = value; }
  float Target() const { return target_; }
  void SetTarget(float target) { target_ = target; }
  float Time() const { return time_; }
  void SetTime(float time) { time_ = time; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool UseSpeed() const { return useSpeed_; }
  void SetUseSpeed(bool useSpeed) { useSpeed_ = useSpeed; }
  // The value is an angle in degrees and moves the shorter way round.
  bool IsAngle() const { return isAngle_; }
  void SetIsAngle(bool isAngle) { isAngle_ = isAngle; }
  const std::shared_ptr<Range>& GetRange() const { return range_; }
  void SetRange(std::shared_ptr<Range> range) { range_ = std::move(range); }
  // Wrap the target (and value) around the range instead of clamping it.
  bool LoopRange() const { return loopRange_; }
  void SetLoopRange(bool loopRange) { loopRange_ = loopRange; }
  float Velocity() const { return velocity_; }

  // Jumps to v: value and target become v, then one step with a smoothing time of 0 absorbs
  // the spring's velocity.
  void Init(float v);
  // The value jumps to the target; the velocity is kept.
  void Init();
  // One smoothing step over the engine's scaled frame time, or over `deltaTime`.
  void Update();
  void Update(float deltaTime);

  explicit operator float() const { return value_; }
  // Still moving: the value differs from the target.
  explicit operator bool() const { return value_ != target_; }

  // The critically damped step; `velocity` carries from call to call.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  // Shortest signed angle from `current` to `target`, in (-180, 180].
  static float DeltaAngle(float current, float target);

 private:
  float value_;
  float target_;
  float time_;
  float speed_ = 1.0f;
  bool useSpeed_ = false;
  bool isAngle_ = false;
  float velocity_ = 0.0f;
  std::shared_ptr<Range> range_;
  bool loopRange_ = false;
  float prevValue_;
};

class Inertia3D {
 public:
  explicit Inertia3D(const glm::vec3& value = glm::vec3(0.0f), float time = 1.0f);

  Inertia& X() { return x_; }
  Inertia& Y() { return y_; }
  Inertia& Z() { return z_; }
  const Inertia& X() const { return x_; }
  const Inertia& Y() const { return y_; }
  const Inertia& Z() const { return z_; }
  void SetX(const Inertia& x) { x_ = x; }
  void SetY(const Inertia& y) { y_ = y; }
  void SetZ(const Inertia& z) { z_ = z; }

  glm::vec3 Value() const { return {x_.Value(), y_.Value(), z_.Value()}; }
  glm::vec3 Target() const { return {x_.Target(), y_.Target(), z_.Target()}; }
  void SetTarget(const glm::vec3& target);
  // Reads come from the x axis; writes go to all three.
  float Time() const { return x_.Time(); }
  void SetTime(float time);
  float Speed() const { return x_.Speed(); }
  void SetSpeed(float speed);
  bool UseSpeed() const { return x_.UseSpeed(); }
  void SetUseSpeed(bool useSpeed);
  bool IsAngle() const { return x_.IsAngle(); }
  void SetIsAngle(bool isAngle);
  // A 3D range sharing the three axes' ranges; setting gives each axis its range.
  Range3D GetRange() const;
  void SetRange(const Range3D& range);
  const std::shared_ptr<Range>& RangeX() const { return x_.GetRange(); }
  const std::shared_ptr<Range>& RangeY() const { return y_.GetRange(); }
  const std::shared_ptr<Range>& RangeZ() const { return z_.GetRange(); }

  void Init(const glm::vec3& value);
  void Init();
  void Update();
  void Update(float deltaTime);

  explicit operator glm::vec3() const { return Value(); }

 private:
  Inertia x_, y_, z_;
};

}  // namespace game
