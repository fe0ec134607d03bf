/*
 * Tracks pointer, press and selection state for a control and moves selection between controls.
 * The pointer and selection handlers record flags, and currentSelectionState turns them into one
 * state whenever it is asked. Selection goes through the current EventSystem: Select,
 * OnPointerDown and SetInteractable ask it for a change, while has_selection_ follows OnSelect and
 * OnDeselect. OnMove takes a neighbour from the explicit links or from FindSelectable and selects
 * it. Button sends both click and submit through Press.
 */
#include "engine/ui/selectable.h"

#include <limits>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Selectable::rectTransform() const {
  return AsRectTransform(transform());
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    // The flag is already off here, so code that runs during the deselection sees the control as
    // not interactable. Selection held by another object is left alone.
    if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  }
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::EffectiveInteractable(gameObject());
}

// The order of the tests is the priority: a selected control that is held down reports Pressed,
// and a non-interactable one reports Disabled whatever flags are set.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointer_down_) return SelectionState::Pressed;
  if (has_selection_) return SelectionState::Selected;
  if (pointer_inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  auto* es = EventSystem::current();
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  if (IsInteractable() && navigation != NavigationMode::None) {
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), &e);
  }
  pointer_down_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  pointer_down_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
  pointer_inside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointer_inside_ = false;
}
void Selectable::OnSelect(BaseEventData&) {
  has_selection_ = true;
}
void Selectable::OnDeselect(BaseEventData&) {
  has_selection_ = false;
}

// Clears the flags so that a control disabled in mid-press does not come back as pressed,
// highlighted or selected.
void Selectable::OnDisable() {
  pointer_inside_ = pointer_down_ = has_selection_ = false;
}

// Scores candidates by their distance along dir divided by the squared distance, which favours
// near ones and ones in line. With dir (1, 0), an offset of (2, 0) scores 0.5 and (2, 2) scores
// 0.25. Returns null when nothing lies ahead.
Selectable* Selectable::FindSelectable(glm::vec2 dir) const {
  glm::vec3 here = transform()->position();
  Selectable* best = nullptr;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (Selectable* s : FindObjectsOfType<Selectable>()) {
    if (s == this || !s->IsInteractable() || s->navigation == NavigationMode::None) continue;
    glm::vec3 d3 = s->transform()->position() - here;
    glm::vec2 d{d3.x, d3.y};
    float along = d.x * dir.x + d.y * dir.y;
    // Drops candidates beside or behind, and those at the same position, whose squared distance of
    // zero would become the divisor.
    if (along <= 0) continue;
    // Prefer close objects straight ahead.
    float score = along / (d.x * d.x + d.y * d.y);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

void Selectable::OnMove(AxisEventData& e) {
  Selectable* next = nullptr;
  bool horizontal = e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right;
  if (navigation == NavigationMode::Explicit) {
    switch (e.moveDir) {
      case MoveDirection::Left:
        next = selectOnLeft.Get();
        break;
      case MoveDirection::Right:
        next = selectOnRight.Get();
        break;
      case MoveDirection::Up:
        next = selectOnUp.Get();
        break;
      case MoveDirection::Down:
        next = selectOnDown.Get();
        break;
      case MoveDirection::None:
        break;
    }
  } else if (navigation == NavigationMode::Automatic ||
             (navigation == NavigationMode::Horizontal && horizontal) ||
             (navigation == NavigationMode::Vertical && !horizontal)) {
    next = FindSelectable(e.moveVector);
  }
  if (next && next->IsActive()) {
    e.Use();
    next->Select();
  }
}

void Selectable::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("interactable", interactable_);
  v.Field("targetGraphic", targetGraphic);
  v.Field("navigation", navigation);
  v.Field("selectOnUp", selectOnUp);
  v.Field("selectOnDown", selectOnDown);
  v.Field("selectOnLeft", selectOnLeft);
  v.Field("selectOnRight", selectOnRight);
}

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  Press();
}

}  // namespace engine
