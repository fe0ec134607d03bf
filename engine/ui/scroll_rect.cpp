/*
 * Moves a content rectangle behind a view by drag, wheel, scrollbar or inertia. Input handlers
 * write the content's anchored position directly, while LateUpdate adds the motion that needs
 * time: the elastic return, the coasting after a drag and the velocity measured during one. Nearly
 * all the arithmetic rests on view_bounds_ and content_bounds_, both in the view's local space, so
 * UpdateBounds has to run after a move or a layout and before CalculateOffset. LateUpdate then
 * compares with the state kept by UpdatePrevData and tells scrollbars and listeners only about a
 * difference.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/engine.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/layout.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {
// Critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when the elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step reached or passed the target from the side it started on; it then lands
  // exactly there with zero velocity instead of swinging back.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
  }
  return output;
}

float UnscaledDeltaTime() {
  Engine* e = Engine::Current();
  return e ? e->time().unscaledDeltaTime : 1.0f / 60.0f;
}
}  // namespace

// Copies settings and references only. Listener tokens belong to the source's own registrations,
// and drag, velocity and previous-frame state describe its motion; the copy registers with the
// bars in its own OnEnable.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Behaviour(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity),
      h_bar_(o.h_bar_),
      v_bar_(o.v_bar_) {}

RectTransform* ScrollRect::rectTransform() const {
  return AsRectTransform(transform());
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return rectTransform();
}

// The old listener goes before the reference is replaced, as the token is only meaningful for that
// bar. While inactive just the reference is stored, and OnEnable calls this again with it to
// attach the listener.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
  if (auto* old = h_bar_.Get()) old->onValueChanged.RemoveListener(h_token_);
  h_bar_ = Ref<Scrollbar>(bar);
  h_token_ = 0;
  if (bar && isActiveAndEnabled())
    h_token_ = bar->onValueChanged.AddListener(this, [this](float v) {
      // UpdateScrollbars writes the bar's value itself; without this test that write would come
      // back as a scroll request.
      if (!updating_bars_) SetNormalizedPosition(v, 0);
    });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  if (auto* old = v_bar_.Get()) old->onValueChanged.RemoveListener(v_token_);
  v_bar_ = Ref<Scrollbar>(bar);
  v_token_ = 0;
  if (bar && isActiveAndEnabled())
    v_token_ = bar->onValueChanged.AddListener(this, [this](float v) {
      if (!updating_bars_) SetNormalizedPosition(v, 1);
    });
}

void ScrollRect::OnEnable() {
  SetHorizontalScrollbar(h_bar_.Get());
  SetVerticalScrollbar(v_bar_.Get());
}

void ScrollRect::OnDisable() {
  if (auto* b = h_bar_.Get()) b->onValueChanged.RemoveListener(h_token_);
  if (auto* b = v_bar_.Get()) b->onValueChanged.RemoveListener(v_token_);
  h_token_ = v_token_ = 0;
  dragging_ = false;
  scrolling_ = false;
  // Makes the first LateUpdate after enabling again report its position even if nothing moved.
  has_prev_ = false;
  velocity_ = glm::vec2(0.0f);
}

// The post-layout pass: besides measuring, it takes the content's present position as the
// start of this frame's motion, so that content a subclass moved to make room (a recycling list
// shifting its views) does not count as the player's drag in the velocity.
void ScrollRect::Rebuild() {
  // Layout comes first, so that the bounds, the bars and the remembered state all describe the
  // final content size. What is remembered here no longer counts as a change in LateUpdate.
  if (RectTransform* c = content.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(c);
  UpdateBounds();
  UpdateScrollbars(glm::vec2(0.0f));
  UpdatePrevData();
}

void ScrollRect::EnsureLayoutHasRebuilt() {
  // Layouts queued this frame are applied before measuring, as a rebuild pass would.
  if (auto* r = CanvasRegistry::Current()) r->RebuildLayouts();
}

void ScrollRect::UpdateBounds() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  // Without a view the bounds keep their last values.
  if (!view) return;
  Rect vr = view->rect();
  view_bounds_ = {vr.min(), vr.max()};
  if (!c) {
    content_bounds_ = {};
    return;
  }
  // The content's corners in the view's space.
  glm::vec3 corners[4];
  c->GetWorldCorners(corners);
  glm::mat4 toView = view->worldToLocalMatrix();
  // Starts inverted so that the first corner replaces both. Taking all four corners gives an
  // enclosing box even when the content is rotated or scaled relative to the view.
  glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
  for (auto& p : corners) {
    glm::vec3 l = glm::vec3(toView * glm::vec4(p, 1.0f));
    mn = glm::min(mn, glm::vec2(l));
    mx = glm::max(mx, glm::vec2(l));
  }
  // Content smaller than the view counts as view-sized, kept around its pivot.
  glm::vec2 size = mx - mn, center = (mn + mx) * 0.5f, pivot = c->pivot();
  glm::vec2 excess = view_bounds_.size() - size;
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      // Example: content 40 wide with pivot.x 0 in a view 100 wide has an excess of 60. The center
      // moves by +30 and the size becomes 100, so the left edge stays where it was.
      center[a] -= excess[a] * (pivot[a] - 0.5f);
      size[a] = view_bounds_.size()[a];
    }
  content_bounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that, added to a move by `delta`, leaves no gap between content and view
// edges. With a view of 0..100 and content of 0..300, delta.x = 20 opens a gap of 20 on the left
// and gives -20. Gaps up to 0.001 count as none, so rounding does not start the spring.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  glm::vec2 mn = content_bounds_.min, mx = content_bounds_.max;
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    float maxOffset = view_bounds_.max.x - mx.x;
    float minOffset = view_bounds_.min.x - mn.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    float maxOffset = view_bounds_.max.y - mx.y;
    float minOffset = view_bounds_.min.y - mn.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// Turns an overshoot into a shorter one that approaches, but never exceeds, the view size. An
// `over` of 100 in a view of 100 gives about 35.5; the sign is kept.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
         (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  glm::vec2 current = c->anchoredPosition();
  // A locked axis keeps its present coordinate, whatever the caller computed for it.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // Pressing stops content that is still coasting, even if no drag follows.
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  pointer_start_ = glm::vec2(0.0f);
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position,
                                                           e.pressEventCamera, pointer_start_);
  // OnDrag works from this fixed start and not from the last position, so the rubber damping is
  // not applied to its own result on each event.
  content_start_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
  glm::vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position,
                                                                e.pressEventCamera, local))
    return;
  UpdateBounds();
  glm::vec2 position = content_start_ + (local - pointer_start_);
  glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
  // This puts the content exactly at the edge; Elastic then gives part of the overshoot back.
  // Dragged 100 past the edge of a view 200 wide, the content shows about 43 past it.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view_bounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view_bounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  glm::vec2 delta = e.scrollDelta;
  // Wheel up shows what is above: the content moves down.
  delta.y *= -1;
  // With one scroll axis the stronger wheel direction drives it. In a vertical-only view a wheel
  // delta of (3, 1) is (3, -1) after the flip and becomes (0, 3).
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  // Lets LateUpdate spring back three times slower in this frame, then it is cleared there.
  if (e.IsScrolling()) scrolling_ = true;
  glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  float dt = UnscaledDeltaTime();
  glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  // During a drag OnDrag alone decides the position, so spring and inertia wait for the release.
  if (dt > 0 && !dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        float smooth = scrolling_ ? elasticity * 3.0f : elasticity;
        // The spring starts with the axis's current velocity, so content that coasts over the edge
        // slows down smoothly. Speeds under 1 are dropped to let the motion end.
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, smooth, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: at a rate of 0.25, half a second
        // leaves half the speed, in one step or in many.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    glm::vec2 newVelocity = (c->anchoredPosition() - prev_position_) / dt;
    // Blends towards the measured speed, by 20% at a dt of 0.02 and completely from 0.1 up, so one
    // uneven frame does not decide the speed left for inertia.
    velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
  }
  if (!has_prev_ || view_bounds_ != prev_view_bounds_ || content_bounds_ != prev_content_bounds_ ||
      c->anchoredPosition() != prev_position_) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(normalizedPosition());
    // Stored after the listeners ran, so a move they made to the content is not measured as drag
    // speed in the next frame.
    UpdatePrevData();
  }
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  prev_position_ = content ? content->anchoredPosition() : glm::vec2(0.0f);
  prev_view_bounds_ = view_bounds_;
  prev_content_bounds_ = content_bounds_;
  has_prev_ = true;
}

void ScrollRect::UpdateScrollbars(glm::vec2 offset) {
  updating_bars_ = true;
  if (Scrollbar* b = h_bar_.Get()) {
    float cs = content_bounds_.size().x;
    // The handle shows the visible share and shrinks with overshoot: a view of 100 over content of
    // 400 gives 0.25, or 0.2 when pulled 20 past the edge. Content without size fills the bar.
    b->SetSize(cs > 0 ? std::clamp((view_bounds_.size().x - std::abs(offset.x)) / cs, 0.0f, 1.0f)
                      : 1.0f);
    b->SetValue(horizontalNormalizedPosition());
  }
  if (Scrollbar* b = v_bar_.Get()) {
    float cs = content_bounds_.size().y;
    b->SetSize(cs > 0 ? std::clamp((view_bounds_.size().y - std::abs(offset.y)) / cs, 0.0f, 1.0f)
                      : 1.0f);
    b->SetValue(verticalNormalizedPosition());
  }
  updating_bars_ = false;
}

// 0 means the left or bottom edges meet, 1 the right or top ones; overshoot gives values outside
// that range. With a view of 0..100 and content of -50..250 the result is 50 / 200 = 0.25.
float ScrollRect::NormalizedPosition(int axis) const {
  UpdateBounds();
  float cs = content_bounds_.size()[axis], vs = view_bounds_.size()[axis];
  // Nothing to scroll: the division would be by zero or nearly so, so the answer is just one end
  // or the other.
  if (cs <= vs || std::abs(cs - vs) < 1e-4f)
    return view_bounds_.min[axis] > content_bounds_.min[axis] ? 1.0f : 0.0f;
  return (view_bounds_.min[axis] - content_bounds_.min[axis]) / (cs - vs);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c || !std::isfinite(value)) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  float hidden = content_bounds_.size()[axis] - view_bounds_.size()[axis];
  // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50 below
  // the view's. The value is not clamped, and the `horizontal` and `vertical` switches are not
  // consulted.
  float minPosition = view_bounds_.min[axis] - value * hidden;
  glm::vec2 anchored = c->anchoredPosition();
  float target = anchored[axis] + minPosition - content_bounds_.min[axis];
  // Tiny differences are skipped, which also leaves the velocity alone; a real jump clears it so
  // that coasting does not carry on from the new place.
  if (std::abs(anchored[axis] - target) > 0.01f) {
    anchored[axis] = target;
    c->SetAnchoredPosition(anchored);
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

float ScrollRect::horizontalNormalizedPosition() const {
  return NormalizedPosition(0);
}
float ScrollRect::verticalNormalizedPosition() const {
  return NormalizedPosition(1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  SetNormalizedPosition(v, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
  SetNormalizedPosition(v, 1);
}
glm::vec2 ScrollRect::normalizedPosition() const {
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}
void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
  // The axes are independent: a component that is not finite leaves its axis as it is, and the
  // other still applies.
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("content", content);
  v.Field("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("movementType", movementType);
  v.Field("elasticity", elasticity);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
  v.Field("scrollSensitivity", scrollSensitivity);
  // The bars are visited as bare references, bypassing the setters, so no listener is attached
  // here.
  v.Field("horizontalScrollbar", h_bar_);
  v.Field("verticalScrollbar", v_bar_);
}

}  // namespace engine
