/*
 * Turns a drag on a scroll view into a settling move towards one item. The begin handler counts
 * the items and notes where the drag started, the drag handler keeps the latest movement as a
 * velocity, and the end handler picks a target, tweens to it and raises OnItemCentered. Positions
 * are normalized, with item i at i / (count - 1). IndexOf and the end handler work with the count
 * cached by RefreshItemCount, so that has to run before them. The event is raised as the tween
 * starts, not when it arrives.
 */
#include "game/ui/widgets/snap_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/ui/windows/ui_window.h"

namespace game {

namespace {
// Nearest integer, halves to the even one.
int R(float x) {
  return static_cast<int>(std::nearbyint(x));
}
float Clamp01(float x) {
  return std::clamp(x, 0.0f, 1.0f);
}
}  // namespace

// Copies the settings only. The cached scroll view, the running tween, the drag state and the
// listeners of OnItemCentered stay with the source, so a copy looks up its own scroll view.
SnapScrollRect::SnapScrollRect(const SnapScrollRect& other)
    : MonoBehaviour(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      velocityTrigger(other.velocityTrigger),
      time(other.time),
      ease(other.ease) {}

void SnapScrollRect::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("velocityTrigger", velocityTrigger);
  v.Field("time", time);
  EaseField(v, "ease", ease);
}

engine::ScrollRect* SnapScrollRect::Scroll() {
  if (!scroll_rect_) scroll_rect_ = GetComponent<engine::ScrollRect>();
  return scroll_rect_.Get();
}

void SnapScrollRect::Start() {
  // Inertia would keep moving the content after the release, against the tween.
  if (engine::ScrollRect* scroll = Scroll()) scroll->inertia = false;
}

float SnapScrollRect::ScrollValue() const {
  const engine::ScrollRect* scroll =
      scroll_rect_ ? scroll_rect_.Get() : GetComponent<engine::ScrollRect>();
  if (!scroll) return 0.0f;
  // The horizontal axis wins when both are on; SetScrollValue makes the same choice.
  return scroll->horizontal ? scroll->horizontalNormalizedPosition()
                            : scroll->verticalNormalizedPosition();
}

void SnapScrollRect::SetScrollValue(float value) {
  engine::ScrollRect* scroll = Scroll();
  if (!scroll) return;
  if (scroll->horizontal)
    scroll->SetHorizontalNormalizedPosition(value);
  else
    scroll->SetVerticalNormalizedPosition(value);
}

int SnapScrollRect::ItemCount() const {
  const engine::ScrollRect* scroll =
      scroll_rect_ ? scroll_rect_.Get() : GetComponent<engine::ScrollRect>();
  return scroll && scroll->content ? scroll->content->childCount() : 0;
}

void SnapScrollRect::RefreshItemCount() {
  item_count_ = ItemCount();
  // Five items lie 0.25 apart. Two items lie 1 apart, and the same value for one or none avoids a
  // division by zero.
  step_factor_ = item_count_ < 3 ? 1.0f : 1.0f / static_cast<float>(item_count_ - 1);
}

int SnapScrollRect::IndexOf(float value) const {
  // One item (or none): every value is that item.
  if (item_count_ < 2) return 0;
  return R(value * static_cast<float>(item_count_ - 1));
}

void SnapScrollRect::OnBeginDrag(engine::PointerEventData&) {
  tweener_.Kill();
  RefreshItemCount();
  start_index_ = IndexOf(ScrollValue());
  last_value_ = ScrollValue();
}

void SnapScrollRect::OnDrag(engine::PointerEventData&) {
  // Movement since the previous drag event, in units of 1 / count, not per second: 0.02 over five
  // items gives 0.1.
  velocity_ = (ScrollValue() - last_value_) * static_cast<float>(item_count_);
  last_value_ = ScrollValue();
}

void SnapScrollRect::OnEndDrag(engine::PointerEventData&) {
  // With five items, 0.6 / 0.25 = 2.4 rounds to 2, so the target is 0.5. If the drag also began on
  // item 2 and the velocity is 0.1, above the default trigger of 0.05, the target moves on to
  // 0.75, item 3. At either end the clamp keeps the target on the last item in that direction.
  float target = Clamp01(static_cast<float>(R(ScrollValue() / step_factor_)) * step_factor_);
  int index = IndexOf(target);
  if (index == start_index_ && std::abs(velocity_) > velocityTrigger) {
    target = Clamp01(target + (velocity_ > 0.0f ? 1.0f : -1.0f) * step_factor_);
    index = IndexOf(target);
  }
  SmoothScroll(target);
  OnItemCentered.Raise(index);
}

void SnapScrollRect::SmoothScroll(float target) {
  tweener_.Kill();
  tweener_ = TweenFloat(
      this, [this] { return ScrollValue(); }, [this](float v) { SetScrollValue(v); }, target, time,
      ease);
}

void SnapScrollRect::SnapTo(int itemIndex) {
  RefreshItemCount();
  // An empty list refuses every index, and a refused index neither moves the view nor raises the
  // event.
  if (itemIndex < 0 || itemIndex > item_count_ - 1) {
    engine::Debug::LogWarning("Cannot snap to element " + std::to_string(itemIndex) +
                              ". There are " + std::to_string(item_count_) + " elements.");
    return;
  }
  SmoothScroll(
      item_count_ < 2 ? 0.0f : static_cast<float>(itemIndex) / static_cast<float>(item_count_ - 1));
  OnItemCentered.Raise(itemIndex);
}

}  // namespace game
