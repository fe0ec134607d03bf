/*
 * Shows one question at a time and reports the answer through callbacks. Awake finds the animated
 * window and the button labels; each Show overload with a question then reaches Open, directly or
 * through a shorter overload, with a bit mask of the buttons it needs. Open starts showing the
 * window, sets the text, rebinds and shows the buttons, and hides the icon. The overloads with an
 * icon call SetIcon afterwards, because Open would hide it again.
 */
#include "game/ui/windows/ui_modal_window.h"

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

namespace {
void SetLabel(engine::Text* label, std::string_view text) {
  if (label) label->SetText(text);
}
void SetShown(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void UIModalWindow::Fields(engine::FieldVisitor& v) {
  Singleton<UIModalWindow>::Fields(v);
  v.Field("imagesContainer", imagesContainer);
  v.Field("image", image);
  v.Field("textureImage", textureImage);
  v.Field("question", question);
  v.Field("yesButton", yesButton);
  v.Field("noButton", noButton);
  v.Field("cancelButton", cancelButton);
}

void UIModalWindow::Awake() {
  Singleton<UIModalWindow>::Awake();
  window_ = GetComponent<UIAnimatedWindow>();
  if (!window_)
    engine::Debug::LogError(
        "[UIModalWindow] '" + name() + "' needs a UIAnimatedWindow on its object", this);
  // A missing button gives a null label, which SetLabel later ignores.
  auto label = [](engine::Button* b) -> engine::Text* {
    return b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
  };
  yes_button_text_ = label(yesButton.Get());
  no_button_text_ = label(noButton.Get());
  cancel_button_text_ = label(cancelButton.Get());
}

void UIModalWindow::Show() {
  if (UIAnimatedWindow* w = window_.Get()) w->Show();
}
void UIModalWindow::Hide() {
  if (UIAnimatedWindow* w = window_.Get()) w->Hide();
}

void UIModalWindow::Bind(engine::Button* button, Callback callback) {
  if (!button) return;
  // Drops the callbacks of the previous question, which would otherwise run again along with the
  // new one.
  button->onClick.RemoveAllListeners();
  // The dialog starts hiding before the caller's callback runs.
  button->onClick.AddListener(this, [this] { Hide(); });
  // Without a callback the button just closes the dialog.
  if (callback) button->onClick.AddListener(std::move(callback));
}

// The mask combines the Buttons bits: kYes | kNo is 3, so 3 & kCancel is 0 and the cancel button
// is hidden, keeping its old listeners until a question uses it.
void UIModalWindow::Open(std::string_view text, int buttons, Callback yes, Callback no,
                         Callback cancel) {
  // When the window is already fully shown its Show returns at once, so a new question replaces
  // the current one in place and the replaced one gets no callback.
  Show();
  if (engine::Text* q = question.Get()) q->SetText(text);
  if (buttons & kYes) Bind(yesButton.Get(), std::move(yes));
  if (buttons & kNo) Bind(noButton.Get(), std::move(no));
  if (buttons & kCancel) Bind(cancelButton.Get(), std::move(cancel));
  // Clears the icon left by an earlier question.
  if (engine::GameObject* icons = imagesContainer.Get()) icons->SetActive(false);
  SetShown(yesButton.Get(), buttons & kYes);
  SetShown(noButton.Get(), buttons & kNo);
  SetShown(cancelButton.Get(), buttons & kCancel);
}

// With one callback only the cancel button is offered.
void UIModalWindow::Show(std::string_view q, Callback cancelEvent) {
  Open(q, kCancel, {}, {}, std::move(cancelEvent));
}
void UIModalWindow::Show(std::string_view q, Callback yesEvent, Callback noEvent) {
  Open(q, kYes | kNo, std::move(yesEvent), std::move(noEvent), {});
}
void UIModalWindow::Show(std::string_view q, Callback yesEvent, Callback noEvent,
                         Callback cancelEvent) {
  Open(q, kYes | kNo | kCancel, std::move(yesEvent), std::move(noEvent), std::move(cancelEvent));
}

void UIModalWindow::Show(std::string_view q, const engine::Sprite& sprite, Callback cancelEvent) {
  Show(q, std::move(cancelEvent));
  SetIcon(sprite);
}
void UIModalWindow::Show(std::string_view q, const engine::Sprite& sprite, Callback yesEvent,
                         Callback noEvent) {
  Show(q, std::move(yesEvent), std::move(noEvent));
  SetIcon(sprite);
}
void UIModalWindow::Show(std::string_view q, const engine::Sprite& sprite, Callback yesEvent,
                         Callback noEvent, Callback cancelEvent) {
  Show(q, std::move(yesEvent), std::move(noEvent), std::move(cancelEvent));
  SetIcon(sprite);
}
void UIModalWindow::Show(std::string_view q, engine::UITexture* texture, Callback cancelEvent) {
  Show(q, std::move(cancelEvent));
  SetIcon(texture);
}
void UIModalWindow::Show(std::string_view q, engine::UITexture* texture, Callback yesEvent,
                         Callback noEvent) {
  Show(q, std::move(yesEvent), std::move(noEvent));
  SetIcon(texture);
}
void UIModalWindow::Show(std::string_view q, engine::UITexture* texture, Callback yesEvent,
                         Callback noEvent, Callback cancelEvent) {
  Show(q, std::move(yesEvent), std::move(noEvent), std::move(cancelEvent));
  SetIcon(texture);
}

// The label text stays for later questions, since Open does not reset it; the same holds for the
// other two buttons.
void UIModalWindow::SetYesText(std::string_view text) {
  SetLabel(yes_button_text_.Get(), text);
}
void UIModalWindow::SetNoText(std::string_view text) {
  SetLabel(no_button_text_.Get(), text);
}
void UIModalWindow::SetCancelText(std::string_view text) {
  SetLabel(cancel_button_text_.Get(), text);
}

// The sprite and texture images exclude each other: the unused one is hidden, in case an earlier
// question showed it.
void UIModalWindow::SetIcon(const engine::Sprite& sprite) {
  if (engine::GameObject* icons = imagesContainer.Get()) icons->SetActive(true);
  SetShown(image.Get(), true);
  SetShown(textureImage.Get(), false);
  // The image is given the sprite's name, not the sprite object.
  if (engine::Image* i = image.Get()) i->SetSprite(sprite.name());
}

void UIModalWindow::SetIcon(engine::UITexture* texture) {
  if (engine::GameObject* icons = imagesContainer.Get()) icons->SetActive(true);
  SetShown(textureImage.Get(), true);
  SetShown(image.Get(), false);
  if (engine::RawImage* i = textureImage.Get()) i->SetTexture(texture);
}

}  // namespace game
