#pragma once
// On-screen joysticks for touch screens.
// - UIVirtualJoystickBase keeps the pointer state, the raw axis and the
// reported one (length at
//   most 1, zero inside the dead zone) and the value event.
// - UIVirtualJoystick: a thumb-stick whose handle follows the finger inside a
// circular area,
//   fades between two alphas as the pointer comes and goes and springs back on
//   release. One value event per pointer-down, begin-drag and drag event, and a
//   zero-axis one on pointer-up and on end-drag (the canvas reports the
//   pointer-up first).
// - UIVirtualAngleJoystick: a dial whose handle faces the finger (absolute) or
// turns by the
//   finger's turn since the last drag event (relative); it reports an angle and
//   keeps its rotation after release.
#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

class UIVirtualJoystickBase : public engine::MonoBehaviour,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
 public:
  using ValueChangeHandler = std::function<void(UIVirtualJoystickBase* sender, glm::vec2 axis)>;

  int joystickNumber = 1;
  engine::Ref<engine::RectTransform> container;
  engine::Ref<engine::RectTransform> handler;

  int JoystickNumber() const { return joystickNumber; }
  float DeadZone() const { return dead_zone_; }
  void SetDeadZone(float d) { dead_zone_ = d; }
  glm::vec2 RawAxis() const { return raw_axis_; }
  void SetRawAxis(glm::vec2 a) { raw_axis_ = a; }
  virtual glm::vec2 Axis() const { return axis_; }
  virtual void SetAxisValue(glm::vec2 a) { axis_ = a; }
  bool IsPressed() const { return is_pressed_; }
  bool IsOver() const { return is_over_; }
  bool IsDragging() const { return is_dragging_; }

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;

  // Stores the raw axis and reports it clamped to length 1, or zero within the
  // dead zone.
  virtual void SetAxis(glm::vec2 axis, bool updateGraphic);
  virtual void CallValueChanged();

  engine::Event<UIVirtualJoystickBase*, glm::vec2> OnValueChanged;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  virtual void UpdateState() {}
  // The pointer in the container's local space (through the press camera).
  glm::vec2 LocalPoint(const engine::RectTransform* rect, const engine::PointerEventData& e) const;
  glm::vec2 ContainerHalfSize() const;

  float dead_zone_ = 0.1f;
  glm::vec2 raw_axis_{0.0f};
  glm::vec2 axis_{0.0f};
  bool is_pressed_ = false;
  bool is_over_ = false;
  bool is_dragging_ = false;
};

class UIVirtualJoystick : public UIVirtualJoystickBase {
 public:
  float offset = 0.0f;
  float minAlpha = 0.75f;
  float maxAlpha = 1.0f;
  float fadeTime = 0.5f;

  float CenterTime() const { return center_time_; }
  void SetCenterTime(float t) { center_time_ = t; }
  // The handle's local position.
  glm::vec2 Center() const;
  void SetCenter(glm::vec2 c);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void SetAxis(glm::vec2 axis, bool updateGraphic) override;
  void StopAnimation();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void UpdateState() override;

 private:
  void UpdateJoystickGraphic();

  float center_time_ = 0.5f;
  engine::Ref<engine::CanvasGroup> canvas_group_;
  engine::Sequence sequence_;
};

class UIVirtualAngleJoystick : public UIVirtualJoystickBase {
 public:
  enum class Mode { Absolute = 0, Relative = 1 };
  using AngleChangeHandler = std::function<void(UIVirtualAngleJoystick* sender, float angle)>;

  Mode mode = Mode::Absolute;
  float fadeAnimTime = 0.3f;
  engine::Ref<engine::Graphic> angleGraphic;

  // The handle's rotation about z, 0..360 degrees; writing turns it without
  // events.
  float Angle() const;
  void SetAngle(float value);
  // The finger's turn between the last two drag events (0 when they are about
  // equal).
  float Offset() const;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void SetAxis(glm::vec2 axis, bool updateGraphic) override;

  engine::Event<UIVirtualAngleJoystick*, float> OnAngleChanged;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void SetHandleRotation(float degrees);
  void FadeGraphic(float to);

  float angle_ = 0.0f;
  float previous_angle_ = 90.0f;
  bool flag_ = false;
};

}  // namespace game
