#pragma once
// An on-screen numeric keypad window: digit keys and a delete key, clear,
// accept and cancel buttons, an optional length limit and digits from a
// hardware keyboard (only while the window is shown and settled).
// UINumberKeyboardExit quits the application when the typed code is its exit
// code and otherwise clears and shakes.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"
#include "game/ui/windows/ui_window.h"

namespace engine {
class Button;
class Canvas;
class InputField;
class Text;
}  // namespace engine

namespace game {

class NumberKeyboardKey : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  using ClickHandler = std::function<void(NumberKeyboardKey* sender, int number)>;
  static constexpr int kDelete = -1;

  // 0 to 9 for digits, -1 for the delete key.
  int number = 0;

  void OnPointerClick(engine::PointerEventData& e) override;
  engine::Event<NumberKeyboardKey*, int> OnSelected;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Text> label_;
};

class UINumberKeyboard : public engine::MonoBehaviour {
 public:
  using TextHandler = std::function<void(UINumberKeyboard* sender, const std::string& text)>;

  engine::Ref<engine::GameObject> content;
  glm::vec2 startViewportPosition{0.5f, 0.5f};
  // Most characters; -1: no limit.
  int charactersLimit = -1;
  bool allowKeyboard = true;
  engine::Ref<engine::Button> clearButton;
  engine::Ref<engine::Button> acceptButton;
  engine::Ref<engine::Button> cancelButton;

  UIAnimatedWindow* Window() const { return window_.Get(); }
  const std::string& Text() const { return text_; }

  void Show();
  void Hide();
  virtual void OnAccept() {}
  virtual void OnCancel() { Hide(); }
  virtual void AppendText(const std::string& text) { text_ += text; }
  virtual void ClearText() { text_.clear(); }
  void OnKeySelected(NumberKeyboardKey* key, int number);

  engine::Event<UINumberKeyboard*, const std::string&> OnTextChanged;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

  std::string text_;

 private:
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<UIAnimatedWindow> window_;
  std::vector<engine::Ref<NumberKeyboardKey>> keys_;
};

class UINumberKeyboardExit : public UINumberKeyboard {
 public:
  // The exit code, and the field that shows what was typed (not editable).
  std::string password;
  engine::Ref<engine::InputField> input;

  void OnAccept() override;
  void AppendText(const std::string& text) override;
  void ClearText() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void ShowTyped();
};

}  // namespace game
