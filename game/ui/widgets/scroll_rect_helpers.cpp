/*
 * Two helpers for scroll views. ScrollRectDragEnabler checks every frame whether the content is
 * larger than the view and switches scrolling on each axis to match. ScrollRectEnsureVisible acts
 * on request: Snap tests two points around a target and nudges the vertical position if one lies
 * outside the view.
 */
#include "game/ui/widgets/scroll_rect_helpers.h"

#include "game/screens/menu/menu_tweens.h"

namespace game {

namespace {
// The rectangle's world corners contain the point (x, y).
bool Contains(engine::RectTransform* rect, glm::vec2 point) {
  glm::vec3 c[4];
  rect->GetWorldCorners(c);
  // Treats corner 0 as the minimum and corner 2 as the maximum, which holds for a rectangle that
  // is not rotated; points on the edge count as inside.
  return point.x >= c[0].x && point.x <= c[2].x && point.y >= c[0].y && point.y <= c[2].y;
}
}  // namespace

void ScrollRectDragEnabler::Awake() {
  scroll_rect_ = GetComponent<engine::ScrollRect>();
  rect_transform_ = engine::AsRectTransform(transform());
  if (engine::ScrollRect* s = scroll_rect_.Get()) {
    // The defaults keep the setting found at Awake, so an axis that was off then is never switched
    // on by Update.
    default_vertical_enabled_ = was_vertical_enabled_ = s->vertical;
    default_horizontal_enabled_ = was_horizontal_enabled_ = s->horizontal;
  }
}

void ScrollRectDragEnabler::Update() {
  engine::ScrollRect* s = scroll_rect_.Get();
  engine::RectTransform* own = rect_transform_.Get();
  if (!s || !own || !s->content) return;
  const auto content = s->content->rect();
  const auto view = own->rect();
  // Equal sizes count as fitting: content 600 high in a view 600 high does not scroll, 601 does.
  const bool vertical = default_vertical_enabled_ && content.height > view.height;
  const bool horizontal = default_horizontal_enabled_ && content.width > view.width;
  if (vertical != was_vertical_enabled_) s->vertical = vertical;
  if (horizontal != was_horizontal_enabled_) s->horizontal = horizontal;
  // Reads the live flags back, so a change made elsewhere shows up as a difference on a later
  // frame and is overwritten.
  was_vertical_enabled_ = s->vertical;
  was_horizontal_enabled_ = s->horizontal;
}

void ScrollRectEnsureVisible::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("maskTransform", maskTransform);
  v.Field("contentTransform", contentTransform);
}

void ScrollRectEnsureVisible::Awake() {
  scroll_rect_ = GetComponent<engine::ScrollRect>();
  scroll_transform_ = engine::AsRectTransform(transform());
}

void ScrollRectEnsureVisible::Snap(engine::RectTransform* target) {
  engine::ScrollRect* s = scroll_rect_.Get();
  engine::RectTransform* view = scroll_transform_.Get();
  if (!s || !view || !target) return;
  const glm::vec3 p = target->position();
  const float h = target->sizeDelta().y;
  // The probes lie a hundredth of the target's height above and below its position: 2 units each
  // way for a height of 200.
  const bool upperOut = !Contains(view, {p.x, p.y + h / 100.0f});
  const bool lowerOut = !Contains(view, {p.x, p.y - h / 100.0f});
  engine::Ref<engine::ScrollRect> ref(s);
  auto get = [ref] { return ref ? ref->verticalNormalizedPosition() : 0.0f; };
  auto set = [ref](float v) {
    if (ref) ref->SetVerticalNormalizedPosition(v);
  };
  const float now = s->verticalNormalizedPosition();
  // Moves by the fixed STEP, not by the distance to the target, so a target far outside may need
  // several calls. The start value was read before either tween began.
  if (upperOut) TweenFloat(this, get, set, now + STEP, TIME, engine::Ease::OutQuad);
  if (lowerOut) TweenFloat(this, get, set, now - STEP, TIME, engine::Ease::OutQuad);
}

}  // namespace game
