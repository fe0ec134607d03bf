/*
 * Gives pickers their shared window handling: Awake finds the window on the same object and
 * connects the buttons and the backdrop, and later clicks end in a submit or a cancel. Without a
 * window, Show and Hide do nothing but the events are still raised.
 */
#include "game/ui/widgets/pickers/picker.h"

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/ui_forward_events.h"

namespace game {

void Picker::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("background", background);
  v.Field("title", title);
  v.Field("submitButton", submitButton);
  v.Field("cancelButton", cancelButton);
  v.Field("cancelable", cancelable);
}

void Picker::Awake() {
  if (engine::Graphic* backdrop = background.Get()) {
    // The forwarder is added at run time and passes the backdrop's clicks to this object, where
    // OnPointerClick handles them.
    auto* forward = backdrop->gameObject()->AddComponent<UIForwardEvents>();
    forward->SetTarget(gameObject());
    forward->AddTrigger(UIForwardEvents::EventTriggerType::PointerClick);
  }
  window_ = GetComponent<UIAnimatedWindow>();
  if (engine::Button* b = submitButton.Get()) {
    b->onClick.AddListener(this, [this] {
      // Hiding comes first so that a subscriber that shows the picker again is not undone by a
      // later Hide.
      Hide();
      CallSubmit();
    });
  }
  if (engine::Button* b = cancelButton.Get()) {
    b->onClick.AddListener(this, [this] {
      Hide();
      CallCancel();
    });
  }
}

std::string Picker::Title() const {
  const engine::Text* t = title.Get();
  return t ? t->text() : std::string();
}

void Picker::SetTitle(std::string_view text) {
  if (engine::Text* t = title.Get()) t->SetText(text);
}

void Picker::OnPointerClick(engine::PointerEventData& e) {
  const engine::Graphic* backdrop = background.Get();
  // The flag is read at click time, so SetCancelable also affects a picker that is already open.
  if (!cancelable || !backdrop || e.pointerPress.Get() != backdrop->gameObject()) return;
  Hide();
  CallCancel();
}

void Picker::Show() {
  if (UIAnimatedWindow* w = window_.Get()) w->Show();
}

void Picker::Hide() {
  if (UIAnimatedWindow* w = window_.Get()) w->Hide();
}

}  // namespace game
