/*
 * Turns a value into handle and fill anchors, and pointer positions back into a value, for a
 * slider and a scrollbar. In both, code writes and drags end in Set, which limits the value,
 * updates the visuals and can raise onValueChanged. The track is the parent rectangle of the
 * handle; a slider falls back to the parent of the fill. The start of a press or drag stores in
 * offset_ where the handle was gripped, and UpdateDrag subtracts it so that the handle does not
 * jump to the pointer.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
RectTransform* Container(const Ref<RectTransform>& r) {
  return r ? AsRectTransform(r->parent()) : nullptr;
}
// Places a rectangle between two fractions of its parent along one axis and stretches its anchors
// over the full parent on the other. The setters run only for anchors that differ.
void SetAnchorsAlong(RectTransform* rt, int axis, float min, float max) {
  glm::vec2 amin = rt->anchorMin(), amax = rt->anchorMax();
  amin[axis] = min;
  amax[axis] = max;
  amin[1 - axis] = 0.0f;
  amax[1 - axis] = 1.0f;
  if (amin != rt->anchorMin()) rt->SetAnchorMin(amin);
  if (amax != rt->anchorMax()) rt->SetAnchorMax(amax);
}
}  // namespace

// [SECTION] Slider ---------------------------------------------------------------------------

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                                : 1;
}
bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
  if (!std::isfinite(v)) v = min_;
  // The limits may be given in reverse order, but std::clamp needs the lower one first.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  float c = std::clamp(v, lo, hi);
  if (whole_) c = std::round(c);
  return c;
}

void Slider::Set(float v, bool sendCallback) {
  float next = ClampValue(v);
  // Compares after clamping: in a range of 0 to 1 with the value at 1, writing 5 gives 1 again and
  // stops here, with no callback.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: with min 10, max 0 and value 8, the
  // result is -2 / -10 = 0.2.
  if (std::abs(max_ - min_) < 1e-6f) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}
void Slider::SetNormalizedValue(float v) {
  SetValue(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f));
}
void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  // Set returns early when the value stays the same, yet its fraction may have moved: 5 is 0.5 of
  // 0 to 10 but 0.25 of 0 to 20.
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.Get()) {
    // The fill grows from the end where the value is lowest: at 0.25 it spans 0 to 0.25, or 0.75
    // to 1 when reversed.
    if (reversed())
      SetAnchorsAlong(fill, a, 1.0f - n, 1.0f);
    else
      SetAnchorsAlong(fill, a, 0.0f, n);
  }
  if (RectTransform* handle = handleRect.Get()) {
    float p = reversed() ? 1.0f - n : n;
    SetAnchorsAlong(handle, a, p, p);
  }
}

bool Slider::MayDrag(const PointerEventData& e) const {
  return IsActive() && IsInteractable() && e.button == InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = Container(handleRect);
  if (!area) area = Container(fillRect);
  if (!area) return;
  int a = axis();
  Rect r = area->rect();
  if (r.size()[a] <= 0) return;
  glm::vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position,
                                                                e.pressEventCamera, local))
    return;
  // Makes the point relative to the lower corner of the track. With a track 200 long starting at
  // -100, local 50 becomes 150, which gives 0.75, or 0.25 when reversed.
  local -= r.position();
  float v = std::clamp((local - offset_)[a] / r.size()[a], 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!MayDrag(e)) return;
  Selectable::OnPointerDown(e);
  // A press on the handle keeps the value and only remembers the grip; a press elsewhere moves the
  // value to the pointer at once. The reset keeps an earlier grip from shifting that jump.
  offset_ = glm::vec2(0.0f);
  RectTransform* handle = handleRect.Get();
  if (handle &&
      RectTransformUtility::RectangleContainsScreenPoint(handle, e.position, e.pressEventCamera)) {
    glm::vec2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.position,
                                                                 e.pressEventCamera, local))
      offset_ = local;
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (MayDrag(e)) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;
}

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("fillRect", fillRect);
  v.Field("handleRect", handleRect);
  v.Field("direction", direction);
  v.Field("minValue", min_);
  v.Field("maxValue", max_);
  v.Field("wholeNumbers", whole_);
  v.Field("value", value_);
  // Clamping waits until the limits and the rounding flag are loaded. It bypasses Set, so loading
  // raises no callback.
  if (v.IsLoading()) value_ = ClampValue(value_);
}

// [SECTION] Scrollbar ------------------------------------------------------------------------

int Scrollbar::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                                : 1;
}
bool Scrollbar::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// Snaps on reading and leaves value_ unrounded. With 5 steps a stored 0.3 becomes round(1.2) / 4 =
// 0.25.
float Scrollbar::value() const {
  if (steps_ > 1)
    return std::round(value_ * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  return value_;
}

void Scrollbar::Set(float v, bool sendCallback) {
  value_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float s) {
  size_ = std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 0.0f;
  UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int n) {
  steps_ = std::clamp(n, 0, 11);
  Set(value_, true);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  // The handle can travel only over the part of the track it does not cover. Value 0.5 with size
  // 0.2 gives 0.4 to 0.6, and value 1 gives 0.8 to 1.
  float movement = value() * (1.0f - size_);
  if (reversed())
    SetAnchorsAlong(handle, axis(), 1.0f - movement - size_, 1.0f - movement);
  else
    SetAnchorsAlong(handle, axis(), movement, movement + size_);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  RectTransform* area = Container(handleRect);
  if (!area) return;
  glm::vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position,
                                                                e.pressEventCamera, local))
    return;
  int a = axis();
  Rect r = area->rect();
  float length = r.size()[a];
  float remaining = length * (1.0f - size_);
  // A handle that fills the track has nowhere to go, and the division below needs a positive
  // length.
  if (remaining <= 0) return;
  // Where the handle's lower edge would be, measured from the area's lower edge.
  float handleStart = local[a] - r.position()[a] - offset_[a] - length * size_ * 0.5f;
  // For a track 100 long, size 0.2 and the pointer at 50 with no offset, the handle starts at 40
  // of 80 free units, giving 0.5.
  float v = std::clamp(handleStart / remaining, 0.0f, 1.0f);
  SetValue(reversed() ? 1.0f - v : v);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
  offset_ = glm::vec2(0.0f);
  RectTransform* handle = handleRect.Get();
  // Uses the press position, since the pointer may have moved before the drag began. The grip is
  // measured from the handle's centre, matching the half handle length taken off in UpdateDrag; a
  // press outside the handle leaves it zero, so dragging centres the handle on the pointer.
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, e.pressPosition,
                                                                   e.pressEventCamera)) {
    glm::vec2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.pressPosition,
                                                                 e.pressEventCamera, local))
      offset_ = local - handle->rect().center();
  }
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsActive() || !IsInteractable()) return;
  UpdateDrag(e);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;
}

void Scrollbar::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("handleRect", handleRect);
  v.Field("direction", direction);
  v.Field("value", value_);
  v.Field("size", size_);
  v.Field("numberOfSteps", steps_);
}

}  // namespace engine
