/*
 * Runs an on-screen digit keypad. Tapped keys and hardware digits both arrive in OnKeySelected,
 * which edits text_, calls the virtual AppendText and raises OnTextChanged. The exit variant
 * overrides AppendText and ClearText to copy text_ into its input field after the edit, and its
 * OnAccept compares that field with the password. Awake has to find the canvas, window and keys
 * before Show and Update can use them.
 */
#include "game/ui/widgets/keypad/ui_number_keyboard.h"

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/runtime/application.h"
#include "engine/runtime/input.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

// [SECTION] Keys
// -----------------------------------------------------------------------------

void NumberKeyboardKey::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("number", number);
}

void NumberKeyboardKey::Awake() {
  label_ = GetComponentInChildren<engine::Text>(true);
  // A negative number, such as the delete key's -1, keeps its own label and name; 5 gets the label
  // "5" and the name "05 - Key".
  if (number < 0) return;
  if (engine::Text* t = label_.Get()) t->SetText(std::to_string(number));
  gameObject()->SetName(fmt::format("{:02d} - Key", number));
}

void NumberKeyboardKey::OnPointerClick(engine::PointerEventData&) {
  OnSelected.Raise(this, number);
}

// [SECTION] Keypad
// ---------------------------------------------------------------------------

void UINumberKeyboard::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("content", content);
  v.Field("startViewportPosition", startViewportPosition);
  v.Field("charactersLimit", charactersLimit);
  v.Field("allowKeyboard", allowKeyboard);
  v.Field("clearButton", clearButton);
  v.Field("acceptButton", acceptButton);
  v.Field("cancelButton", cancelButton);
}

void UINumberKeyboard::Awake() {
  canvas_ = GetComponentInParent<engine::Canvas>();
  window_ = GetComponent<UIAnimatedWindow>();
  keys_.clear();
  for (NumberKeyboardKey* key : GetComponentsInChildren<NumberKeyboardKey>(true)) {
    keys_.emplace_back(key);
    key->OnSelected.Add(this, [this](NumberKeyboardKey* k, int n) { OnKeySelected(k, n); });
  }
  if (engine::Button* b = clearButton.Get()) b->onClick.AddListener(this, [this] { ClearText(); });
  if (engine::Button* b = acceptButton.Get()) b->onClick.AddListener(this, [this] { OnAccept(); });
  if (engine::Button* b = cancelButton.Get()) b->onClick.AddListener(this, [this] { OnCancel(); });
}

void UINumberKeyboard::Update() {
  UIAnimatedWindow* w = window_.Get();
  if (!allowKeyboard || !w || !w->IsVisible() || w->IsAnimating()) return;
  using engine::KeyCode;
  // Relies on the digit codes following each other in KeyCode: Keypad0 plus 3 has to be the
  // keypad's 3.
  auto offset = [](KeyCode first, int d) {
    return static_cast<KeyCode>(static_cast<int>(first) + d);
  };
  for (int d = 0; d <= 9; ++d)
    if (engine::Input::GetKeyDown(offset(KeyCode::Keypad0, d))) OnKeySelected(nullptr, d);
  for (int d = 0; d <= 9; ++d)
    if (engine::Input::GetKeyDown(offset(KeyCode::Alpha0, d))) OnKeySelected(nullptr, d);
}

void UINumberKeyboard::OnKeySelected(NumberKeyboardKey*, int number) {
  if (number >= 0) {
    // Checked before the digit is added: with a limit of 4, a fifth digit is dropped, while a
    // negative limit lets the text grow freely. The event below goes out even when the text has
    // not changed.
    if (charactersLimit < 0 || static_cast<int>(text_.size()) < charactersLimit)
      AppendText(std::to_string(number));
  } else if (number == NumberKeyboardKey::kDelete && !text_.empty()) {
    text_.pop_back();
    AppendText({});  // lets a variant refresh what it shows
  }
  OnTextChanged.Raise(this, text_);
}

void UINumberKeyboard::Show() {
  if (UIAnimatedWindow* w = window_.Get()) w->Show();
  const engine::Canvas* c = canvas_.Get();
  const auto* camera = c ? dynamic_cast<const engine::Camera*>(c->worldCamera()) : nullptr;
  if (engine::GameObject* panel = content.Get(); panel && camera) {
    panel->transform()->SetPosition(
        camera->ViewportToWorldPoint(glm::vec3(startViewportPosition, 0.0f)));
    glm::vec3 local = panel->transform()->localPosition();
    // The viewport point was taken at depth 0 from the camera, so the local z is put back to 0 to
    // lay the panel in its parent's plane. Without a camera the panel stays where it is.
    local.z = 0.0f;
    panel->transform()->SetLocalPosition(local);
  }
  ClearText();
  // ClearText raises no event itself, so this tells listeners that the text starts empty.
  OnTextChanged.Raise(this, text_);
}

void UINumberKeyboard::Hide() {
  if (UIAnimatedWindow* w = window_.Get()) w->Hide();
}

// [SECTION] Exit keypad
// ----------------------------------------------------------------------

void UINumberKeyboardExit::Fields(engine::FieldVisitor& v) {
  UINumberKeyboard::Fields(v);
  v.Field("password", password);
  v.Field("input", input);
}

void UINumberKeyboardExit::Awake() {
  UINumberKeyboard::Awake();
  if (engine::InputField* field = input.Get()) field->SetInteractable(false);
}

void UINumberKeyboardExit::ShowTyped() {
  if (engine::InputField* field = input.Get()) field->SetText(text_);
}

void UINumberKeyboardExit::AppendText(const std::string& text) {
  // The base changes text_ first, as ShowTyped copies it. After a delete the text passed in is
  // empty and the call serves just to refresh the field.
  UINumberKeyboard::AppendText(text);
  ShowTyped();
}

void UINumberKeyboardExit::ClearText() {
  UINumberKeyboard::ClearText();
  ShowTyped();
}

void UINumberKeyboardExit::OnAccept() {
  const engine::InputField* field = input.Get();
  // Without an input field this test fails whatever was typed, and the keypad clears and shakes
  // instead of quitting.
  if (field && field->text() == password) {
    engine::Application::Quit();
    return;
  }
  ClearText();
  if (engine::GameObject* panel = content.Get())
    engine::DOShakePosition(panel->transform(), 1.0f, 10.0f, 10, 90.0f, false, true);
}

}  // namespace game
