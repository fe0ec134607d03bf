/*
 * Turns pointer events into a joystick axis, and for the dial into an angle too, and announces
 * them through events. Drag handlers find the pointer in local space, scale it by the container's
 * half size and hand it to SetAxis, which stores it raw, then clamps it and applies the dead zone
 * before listeners hear of it. The base keeps the pressed, over and dragging flags. Handlers set
 * their flag first and call UpdateState second, since the thumb-stick picks its fade and
 * spring-back from those flags.
 */
#include "game/ui/widgets/joysticks/ui_virtual_joystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/tween/shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace game {

namespace {
constexpr float kRadToDeg = 57.29578f;
}

// [SECTION] Base
// -----------------------------------------------------------------------------

void UIVirtualJoystickBase::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("joystickNumber", joystickNumber);
  v.Field("container", container);
  v.Field("handler", handler);
  v.Field("deadZone", dead_zone_);
}

void UIVirtualJoystickBase::OnPointerEnter(engine::PointerEventData&) {
  is_over_ = true;
  UpdateState();
}
// Leaving in the middle of a drag changes the flag alone; the thumb-stick's fade to minAlpha waits
// for the UpdateState call in OnPointerUp or OnEndDrag.
void UIVirtualJoystickBase::OnPointerExit(engine::PointerEventData&) {
  is_over_ = false;
  if (!is_dragging_) UpdateState();
}
void UIVirtualJoystickBase::OnPointerDown(engine::PointerEventData&) {
  is_pressed_ = true;
}
void UIVirtualJoystickBase::OnPointerUp(engine::PointerEventData&) {
  is_pressed_ = false;
  UpdateState();
}
void UIVirtualJoystickBase::OnBeginDrag(engine::PointerEventData&) {
  is_dragging_ = true;
}
void UIVirtualJoystickBase::OnDrag(engine::PointerEventData&) {}
void UIVirtualJoystickBase::OnEndDrag(engine::PointerEventData&) {
  is_dragging_ = false;
  UpdateState();
}

void UIVirtualJoystickBase::SetAxis(glm::vec2 axis, bool) {
  raw_axis_ = axis;
  const float length = glm::length(axis);
  // An axis of (3, 4) has length 5 and is reported as (0.6, 0.8); one of (0.03, 0.04) has length
  // 0.05, within the default dead zone of 0.1, and is reported as zero.
  const glm::vec2 clamped = length > 1.0f ? axis / length : axis;
  SetAxisValue(glm::length(clamped) > dead_zone_ ? clamped : glm::vec2(0.0f));
}

void UIVirtualJoystickBase::CallValueChanged() {
  OnValueChanged.Raise(this, Axis());
}

glm::vec2 UIVirtualJoystickBase::LocalPoint(const engine::RectTransform* rect,
                                            const engine::PointerEventData& e) const {
  glm::vec2 p(0.0f);
  if (rect)
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, e.position,
                                                                     e.pressEventCamera, p);
  return p;
}

glm::vec2 UIVirtualJoystickBase::ContainerHalfSize() const {
  const engine::RectTransform* c = container.Get();
  const glm::vec2 half = c ? c->sizeDelta() / 2.0f : glm::vec2(1.0f);
  // A container of no size would turn every drag into an infinite axis.
  return {half.x != 0.0f ? half.x : 1.0f, half.y != 0.0f ? half.y : 1.0f};
}

// [SECTION] Thumb-stick
// ----------------------------------------------------------------------

void UIVirtualJoystick::Fields(engine::FieldVisitor& v) {
  UIVirtualJoystickBase::Fields(v);
  v.Field("offset", offset);
  v.Field("minAlpha", minAlpha);
  v.Field("maxAlpha", maxAlpha);
  v.Field("fadeTime", fadeTime);
  v.Field("centerTime", center_time_);
}

void UIVirtualJoystick::Awake() {
  canvas_group_ = GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* g = canvas_group_.Get()) g->SetAlpha(minAlpha);
}

glm::vec2 UIVirtualJoystick::Center() const {
  const engine::RectTransform* h = handler.Get();
  return h ? glm::vec2(h->localPosition()) : glm::vec2(0.0f);
}

void UIVirtualJoystick::SetCenter(glm::vec2 c) {
  if (engine::RectTransform* h = handler.Get()) h->SetLocalPosition({c.x, c.y, 0.0f});
}

void UIVirtualJoystick::StopAnimation() {
  if (sequence_.IsActive()) sequence_.Kill(false);
}

// Stops the running animation first, since its spring-back would go on pulling the handle to the
// centre under the finger. The press then counts as a drag, so the handle jumps to the finger
// before it has moved.
void UIVirtualJoystick::OnPointerDown(engine::PointerEventData& e) {
  StopAnimation();
  is_pressed_ = true;
  OnDrag(e);
}

void UIVirtualJoystick::OnBeginDrag(engine::PointerEventData& e) {
  is_dragging_ = true;
  if (engine::EventSystem* events = engine::EventSystem::current())
    events->SetSelectedGameObject(gameObject(), &e);
  const glm::vec2 p = LocalPoint(engine::AsRectTransform(transform()), e);
  SetAxis(p / ContainerHalfSize(), true);
}

void UIVirtualJoystick::OnDrag(engine::PointerEventData& e) {
  const glm::vec2 p = LocalPoint(container.Get(), e);
  SetAxis(p / ContainerHalfSize(), true);
}

void UIVirtualJoystick::SetAxis(glm::vec2 axis, bool updateGraphic) {
  UIVirtualJoystickBase::SetAxis(axis, updateGraphic);
  if (updateGraphic) UpdateJoystickGraphic();
  CallValueChanged();
}

void UIVirtualJoystick::UpdateJoystickGraphic() {
  const engine::RectTransform* h = handler.Get();
  const engine::RectTransform* c = container.Get();
  if (!h || !c) return;
  const glm::vec2 cs = c->sizeDelta(), hs = h->sizeDelta();
  // With a container of 200, a handle of 80 and no offset, travel is 120: a full axis puts the
  // handle's centre 60 from the middle and its edge, 40 further out, on the container's rim at
  // 100.
  const float travel = std::max(cs.x, cs.y) - std::max(hs.x, hs.y) - offset;
  SetCenter(Axis() * travel * 0.5f);
}

void UIVirtualJoystick::UpdateState() {
  StopAnimation();
  sequence_ = engine::Tweens::CreateSequence();
  if (engine::CanvasGroup* g = canvas_group_.Get())
    sequence_.Insert(0.0f, engine::DOFade(g, is_over_ ? maxAlpha : minAlpha, fadeTime));
  if (!is_pressed_) {
    // Passing false leaves the handle where it was let go, so that the tween below can bring it
    // back, while the axis drops to zero at once and listeners are told. This also happens when
    // the pointer enters or leaves without a press.
    SetAxis(glm::vec2(0.0f), false);
    sequence_.Insert(0.0f, engine::Tweens::To<glm::vec2>([this] { return Center(); },
                                                         [this](glm::vec2 c) { SetCenter(c); },
                                                         glm::vec2(0.0f), center_time_)
                               .SetTarget(static_cast<const engine::Object*>(this)));
  }
  sequence_.SetTarget(static_cast<const engine::Object*>(this));
}

// [SECTION] Dial
// -----------------------------------------------------------------------------

void UIVirtualAngleJoystick::Fields(engine::FieldVisitor& v) {
  UIVirtualJoystickBase::Fields(v);
  v.Field("mode", mode);
  v.Field("fadeAnimTime", fadeAnimTime);
  v.Field("angleGraphic", angleGraphic);
}

void UIVirtualAngleJoystick::Awake() {
  if (engine::Graphic* g = angleGraphic.Get()) g->SetAlpha(0.0f);
}

float UIVirtualAngleJoystick::Angle() const {
  const engine::RectTransform* h = handler.Get();
  return h ? h->localEulerAngles().z : 0.0f;
}

void UIVirtualAngleJoystick::SetHandleRotation(float degrees) {
  if (engine::RectTransform* h = handler.Get()) {
    glm::vec3 e = h->localEulerAngles();
    e.z = degrees;
    h->SetLocalEulerAngles(e);
  }
}

void UIVirtualAngleJoystick::SetAngle(float value) {
  // Both angles get the same value, so Offset() is 0 until the next drag event.
  angle_ = previous_angle_ = value;
  SetHandleRotation(value);
}

float UIVirtualAngleJoystick::Offset() const {
  float d = angle_ - previous_angle_;
  if (std::abs(d) < 1e-5f) return 0.0f;
  // The finger's turn, the short way: crossing the left (where atan2 jumps from
  // 180 to -180) is a turn of a few degrees, not of nearly a whole circle.
  if (d > 180.0f) d -= 360.0f;
  // The result lies above -180 and goes up to 180: from 170 to -170 the difference is -340, which
  // becomes a turn of 20, and the way back gives 340 and so -20.
  if (d <= -180.0f) d += 360.0f;
  return d;
}

void UIVirtualAngleJoystick::FadeGraphic(float to) {
  if (engine::Graphic* g = angleGraphic.Get())
    engine::DOFade(g, to, fadeAnimTime).SetTarget(static_cast<const engine::Object*>(this));
}

void UIVirtualAngleJoystick::OnBeginDrag(engine::PointerEventData&) {
  is_dragging_ = true;
  FadeGraphic(1.0f);
  // Makes the first drag event in relative mode just record the finger's angle; otherwise the
  // handle would turn by the gap between the end of the last drag and this new touch.
  flag_ = true;
}

void UIVirtualAngleJoystick::OnDrag(engine::PointerEventData& e) {
  const glm::vec2 p = LocalPoint(container.Get(), e);
  angle_ = std::atan2(p.y, p.x) * kRadToDeg;
  if (mode == Mode::Absolute) {
    // atan2 gives 90 for a finger straight above the centre, which becomes a rotation of 0; a
    // finger to the right, at 0, gives -90.
    SetHandleRotation(angle_ - 90.0f);
    OnAngleChanged.Raise(this, Angle());
  } else if (flag_) {
    flag_ = false;
  } else {
    SetHandleRotation(Angle() + Offset());
    OnAngleChanged.Raise(this, Angle());
  }
  previous_angle_ = angle_;
  // Both axis parts are scaled by half the container's width: with a half width of 100, a finger
  // 50 to the right gives (0.5, 0).
  const float m = glm::length(p) / ContainerHalfSize().x;
  const float radians = angle_ / kRadToDeg;
  SetAxis({std::cos(radians) * m, std::sin(radians) * m}, false);
}

void UIVirtualAngleJoystick::SetAxis(glm::vec2 axis, bool updateGraphic) {
  UIVirtualJoystickBase::SetAxis(axis, updateGraphic);
  CallValueChanged();
}

void UIVirtualAngleJoystick::OnEndDrag(engine::PointerEventData&) {
  is_dragging_ = false;
  UpdateState();
  FadeGraphic(0.0f);
  // Writes the reported axis directly, so it drops to zero without a value event; raw_axis_ and
  // the handle's rotation stay as the last drag left them.
  SetAxisValue(glm::vec2(0.0f));
}

}  // namespace game
