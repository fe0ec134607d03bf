#pragma once
// Modal picker windows: a title, submit and cancel buttons and an optional tap-outside-to-cancel
// backdrop. Submit and cancel hide the window before they raise their event. The number, date
// and time pickers and the rich-text editor derive from Picker.
//
// A tap cancels only when it lands on the backdrop itself: the backdrop forwards its clicks to
// the picker, and a click that bubbles up from the dialog carries another pressed object.
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"
#include "game/ui/windows/ui_window.h"

namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

namespace game {

class Picker : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  using ValueHandler = std::function<void(Picker* sender)>;
  using SubmitHandler = std::function<void(Picker* sender)>;
  using CancelHandler = std::function<void(Picker* sender)>;

  engine::Ref<engine::Graphic> background;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Button> submitButton;
  engine::Ref<engine::Button> cancelButton;
  bool cancelable = false;

  engine::Event<Picker*> OnValueChanged;
  engine::Event<Picker*> OnSubmit;
  engine::Event<Picker*> OnCancel;

  UIAnimatedWindow* Window() const { return window_.Get(); }
  std::string Title() const;
  void SetTitle(std::string_view text);
  bool Cancelable() const { return cancelable; }
  void SetCancelable(bool on) { cancelable = on; }

  void OnPointerClick(engine::PointerEventData& e) override;
  virtual void Show();
  virtual void Hide();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void CallValueChanged() { OnValueChanged.Raise(this); }
  void CallSubmit() { OnSubmit.Raise(this); }
  void CallCancel() { OnCancel.Raise(this); }

 private:
  engine::Ref<UIAnimatedWindow> window_;
};

}  // namespace game
