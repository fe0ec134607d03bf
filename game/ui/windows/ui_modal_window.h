#pragma once
// The question dialog: a text, an optional icon (a sprite or a texture) and one to three buttons.
// Each Show variant fills the text, shows the buttons it uses (and hides the others), binds each
// of them so that a click first starts hiding the dialog and then runs the caller's callback,
// and shows the window. One instance, reached through Singleton<UIModalWindow>::GetInstance.
#include <functional>
#include <string>
#include <string_view>

#include "game/foundation/singleton.h"
#include "game/ui/windows/ui_window.h"

namespace engine {
class Button;
class Image;
class RawImage;
class Sprite;
class Text;
class UITexture;
}  // namespace engine

namespace game {

class UIModalWindow : public Singleton<UIModalWindow> {
 public:
  using Callback = std::function<void()>;

  // Scene values.
  engine::Ref<engine::GameObject> imagesContainer;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::RawImage> textureImage;
  engine::Ref<engine::Text> question;
  engine::Ref<engine::Button> yesButton;
  engine::Ref<engine::Button> noButton;
  engine::Ref<engine::Button> cancelButton;

  UIAnimatedWindow* Window() const { return window_.Get(); }

  void Show(std::string_view question, Callback cancelEvent);
  void Show(std::string_view question, Callback yesEvent, Callback noEvent);
  void Show(std::string_view question, Callback yesEvent, Callback noEvent, Callback cancelEvent);
  void Show(std::string_view question, const engine::Sprite& sprite, Callback cancelEvent);
  void Show(std::string_view question, const engine::Sprite& sprite, Callback yesEvent,
            Callback noEvent);
  void Show(std::string_view question, const engine::Sprite& sprite, Callback yesEvent,
            Callback noEvent, Callback cancelEvent);
  void Show(std::string_view question, engine::UITexture* texture, Callback cancelEvent);
  void Show(std::string_view question, engine::UITexture* texture, Callback yesEvent,
            Callback noEvent);
  void Show(std::string_view question, engine::UITexture* texture, Callback yesEvent,
            Callback noEvent, Callback cancelEvent);
  virtual void Show();
  virtual void Hide();

  void SetYesText(std::string_view text);
  void SetNoText(std::string_view text);
  void SetCancelText(std::string_view text);
  void SetIcon(const engine::Sprite& sprite);
  void SetIcon(engine::UITexture* texture);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  enum Buttons { kYes = 1, kNo = 2, kCancel = 4 };
  void Open(std::string_view question, int buttons, Callback yes, Callback no, Callback cancel);
  void Bind(engine::Button* button, Callback callback);

  engine::Ref<UIAnimatedWindow> window_;
  engine::Ref<engine::Text> yes_button_text_;
  engine::Ref<engine::Text> no_button_text_;
  engine::Ref<engine::Text> cancel_button_text_;
};

}  // namespace game
