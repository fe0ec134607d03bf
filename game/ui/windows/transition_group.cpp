/*
 * Moves a carousel of windows one step at a time. Next and Previous, called directly or by message
 * name, both go through Step, which refuses while a window animates, wraps the index and hands the
 * leaving and entering windows to DoNext or DoPrevious. The subclasses differ only in which
 * UIAnimatedWindowExtensions call they make and whether they pass the group's eases or the fixed
 * slide values.
 */
#include "game/ui/windows/transition_group.h"

#include <algorithm>

#include "game/ui/windows/ui_window_transitions.h"

namespace game {

using Ext = UIAnimatedWindowExtensions;

// [SECTION] Base -----------------------------------------------------------------------------

void TransitionBaseGroup::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("windows", windows_);
  EaseField(v, "sourceEase", source_ease_);
  EaseField(v, "destinationEase", destination_ease_);
  // The stored index is not checked here; Step clamps it when it is used.
  v.Field("currentIndex", current_index_);
}

void TransitionBaseGroup::Awake() {
  for (auto& w : windows_)
    if (UIAnimatedWindow* window = w.Get(); window && !window->gameObject()->activeSelf())
      window->gameObject()->SetActive(true);
}

// One moving window blocks the whole group, even if it is neither source nor destination; empty
// entries count as idle.
bool TransitionBaseGroup::IsBusy() const {
  for (const auto& w : windows_)
    if (const UIAnimatedWindow* window = w.Get(); window && window->IsAnimating()) return true;
  return false;
}

void TransitionBaseGroup::Step(int direction) {
  const int count = static_cast<int>(windows_.size());
  if (count == 0 || IsBusy()) return;
  // An index set out of range from outside starts from the nearest window.
  const int from = std::clamp(current_index_, 0, count - 1);
  // Adding count before the second remainder keeps the result non-negative, because C++ gives -1 %
  // 3 as -1: from 0 with direction -1 and three windows, (-1 + 3) % 3 = 2, the last window.
  current_index_ = ((from + direction) % count + count) % count;
  UIAnimatedWindow* source = windows_[from].Get();
  UIAnimatedWindow* destination = windows_[current_index_].Get();
  // The index has already moved here, so an empty entry is stepped onto without a transition and
  // the next call continues from it.
  if (!source || !destination) return;
  direction > 0 ? DoNext(source, destination) : DoPrevious(source, destination);
}

void TransitionBaseGroup::Next() {
  Step(1);
}
void TransitionBaseGroup::Previous() {
  Step(-1);
}

// Returns true for a known name even when Step ignores it because the group is busy or empty.
bool TransitionBaseGroup::ReceiveMessage(std::string_view method, const engine::MessageArg& arg) {
  if (method == "Next") {
    Next();
    return true;
  }
  if (method == "Previous") {
    Previous();
    return true;
  }
  return MonoBehaviour::ReceiveMessage(method, arg);
}

// [SECTION] Kinds ----------------------------------------------------------------------------

namespace {
constexpr float kSlideScale = 0.5f;
constexpr float kSlideAlpha = 0.5f;
}  // namespace

void MoveHorizontalTransitionGroup::DoPrevious(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::MoveToLeftFromRight(s, d, source_ease_, destination_ease_);
}
void MoveHorizontalTransitionGroup::DoNext(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::MoveToRightFromLeft(s, d, source_ease_, destination_ease_);
}
void MoveVerticalTransitionGroup::DoPrevious(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::MoveToBottomFromTop(s, d, source_ease_, destination_ease_);
}
void MoveVerticalTransitionGroup::DoNext(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::MoveToTopFromBottom(s, d, source_ease_, destination_ease_);
}
void SlideHorizontalTransitionGroup::DoPrevious(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::SlideToLeftFromRight(s, d, kSlideScale, kSlideAlpha);
}
void SlideHorizontalTransitionGroup::DoNext(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::SlideToRightFromLeft(s, d, kSlideScale, kSlideAlpha);
}
void SlideVerticalTransitionGroup::DoPrevious(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::SlideToBottomFromTop(s, d, kSlideScale, kSlideAlpha);
}
void SlideVerticalTransitionGroup::DoNext(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::SlideToTopFromBottom(s, d, kSlideScale, kSlideAlpha);
}
// A plain flip has no direction, so both operations make the same call and differ only in which
// window Step passes as destination.
void FlipTransitionGroup::DoPrevious(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::Flip(s, d, source_ease_, destination_ease_);
}
void FlipTransitionGroup::DoNext(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::Flip(s, d, source_ease_, destination_ease_);
}
void FlipHorizontalTransitionGroup::DoPrevious(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::FlipLeft(s, d, source_ease_, destination_ease_);
}
void FlipHorizontalTransitionGroup::DoNext(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::FlipRight(s, d, source_ease_, destination_ease_);
}
void FlipVerticalTransitionGroup::DoPrevious(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::FlipBottom(s, d, source_ease_, destination_ease_);
}
void FlipVerticalTransitionGroup::DoNext(UIAnimatedWindow* s, UIAnimatedWindow* d) {
  Ext::FlipTop(s, d, source_ease_, destination_ease_);
}

}  // namespace game
