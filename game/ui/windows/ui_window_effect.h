#pragma once
// Window effects: each animates one property of its window's target between a hidden and a
// shown state (group alpha, a rotation angle, a uniform scale, a position on one axis), over its
// slice of the window's animation time: it starts after delay (a fraction of the time) and lasts
// length (a fraction of what is left).
#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"

namespace game {

class UIAnimatedWindow;

class UIWindowEffect : public engine::MonoBehaviour {
 public:
  enum class Pivot { Left = 0, Center = 1, Right = 2, Top = 3, Bottom = 4 };
  using EventHandler = std::function<void(UIWindowEffect* sender)>;
  using StateEventHandler = std::function<void(UIWindowEffect* sender, bool reverse)>;

  UIWindowEffect() = default;
  UIWindowEffect(const UIWindowEffect& other)
      : MonoBehaviour(other), delay_(other.delay_), length_(other.length_) {}

  float Delay() const { return delay_; }
  void SetDelay(float d);
  float Length() const { return length_; }
  void SetLength(float l);
  UIAnimatedWindow* window() const;
  const engine::Tween& tween() const { return tween_; }

  virtual void Init();
  virtual void DoReset(bool end) = 0;
  virtual engine::Tween Play() = 0;
  virtual engine::Tween PlayReverse() = 0;
  // Jump to the shown (hidden) state at once, raising the start and complete events.
  virtual void PlayImmediate() { JumpTo(true); }
  virtual void PlayReverseImmediate() { JumpTo(false); }
  virtual void Stop();
  virtual void CallOnStart(bool reverse) { OnStart.Raise(this, reverse); }
  virtual void CallOnComplete(bool reverse) { OnComplete.Raise(this, reverse); }
  void DisposeEvents();

  // Timing of the current change from the window's animation time and delay.
  float computedDelay() const;
  float animTimeWithDelay() const;
  float computedAnimTime() const;

  engine::Event<UIWindowEffect*> OnPlay;
  engine::Event<UIWindowEffect*, bool> OnStart;
  engine::Event<UIWindowEffect*, bool> OnComplete;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnDisable() override;
  // Stops the running tween and applies the common settings to a new one.
  engine::Tween BuildTween(engine::Tween tween, bool reverse);
  engine::Transform* targetTransform() const;
  // The state an immediate play ends in: the reset state unless an effect says otherwise.
  virtual void ApplyImmediate(bool shown) { DoReset(shown); }
  void JumpTo(bool shown);

  engine::Ref<UIAnimatedWindow> window_;
  engine::Tween tween_;
  float delay_ = 0.0f;
  float length_ = 1.0f;
};

class UIWindowFadeEffect : public UIWindowEffect {
 public:
  void SetFrom(float from);
  float To() const { return to_; }
  void SetTo(float to) { to_ = to; }
  float currentAlpha() const { return current_alpha_; }

  void DoReset(bool end) override;
  engine::Tween Play() override;
  engine::Tween PlayReverse() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void SetAlpha(float a);
  float from_ = 0.0f;
  float to_ = 1.0f;
  float current_alpha_ = 0.0f;
};

class UIWindowRotateEffect : public UIWindowEffect {
 public:
  enum class AxisType { X = 0, Y = 1, Z = 2 };
  void SetAxis(AxisType a) { axis_ = a; }
  void SetFrom(float from);
  void SetTo(float to) { to_ = to; }

  void DoReset(bool end) override;
  engine::Tween Play() override;
  engine::Tween PlayReverse() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  glm::quat EndRotation(bool shown) const;
  AxisType axis_ = AxisType::Y;
  float from_ = 90.0f;
  float to_ = 0.0f;
};

class UIWindowScaleEffect : public UIWindowEffect {
 public:
  void SetFrom(float from);
  void SetTo(float to) { to_ = to; }

  void DoReset(bool end) override;
  engine::Tween Play() override;
  engine::Tween PlayReverse() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  float from_ = 0.001f;
  float to_ = 1.0f;
};

class UIWindowSlideEffect : public UIWindowEffect {
 public:
  enum class OrientationType { Horizontal = 0, Vertical = 1 };
  enum class UnitType { Viewport = 0, Pixel = 1 };

  OrientationType Orientation() const { return orientation_; }
  void SetOrientation(OrientationType o) { orientation_ = o; }
  UnitType Units() const { return units_; }
  void SetUnits(UnitType u) { units_ = u; }
  float StartOffset() const { return start_offset_; }
  void SetStartOffset(float offset);
  float defaultPosition() const { return default_position_; }
  float initialPosition() const { return initial_position_; }
  float pixelOffset = 0.0f;

  void Init() override;
  void DoReset(bool end) override;
  engine::Tween Play() override;
  engine::Tween PlayReverse() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void ApplyImmediate(bool shown) override;
  void SetInitPos();
  float Coordinate() const;
  void SetCoordinate(float value);
  bool FullStretch() const;
  void SetAnchoredCoordinate(float value);

  OrientationType orientation_ = OrientationType::Horizontal;
  UnitType units_ = UnitType::Viewport;
  float start_offset_ = 0.0f;
  float default_position_ = 0.0f;
  float initial_position_ = 0.0f;
};

}  // namespace game
