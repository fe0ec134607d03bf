/*
 * Shows or hides the action panels and the button's child views by comparing each one's own status
 * with the requested one, and passes on clicks of a panel's action button.
 */
#include "game/screens/menu/ui_incubator_view.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"

namespace game {
void UIIncubatorView::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("status", status);
  v.Field("actionButton", actionButton);
}

void UIIncubatorView::Awake() {
  // The status is read when the click arrives, not when the listener is added.
  if (engine::Button* button = actionButton.Get())
    button->onClick.AddListener(this, [this] { OnActionButtonClicked.Raise(status); });
}

bool UIIncubatorView::SetActive(IncubatorStatus shown) {
  const bool active = shown == status;
  gameObject()->SetActive(active);
  return active;
}

void UIButtonIncubatorView::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("status", status);
}

bool UIButtonIncubatorView::SetActive(IncubatorStatus shown) {
  const bool active = shown == status;
  gameObject()->SetActive(active);
  return active;
}

}  // namespace game
