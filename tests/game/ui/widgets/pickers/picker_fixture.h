#pragma once
// Picker windows on the UI scene: a full-screen window (animating for 0.1 s) with a backdrop,
// a 400 x 300 dialog in the middle holding the title and the Submit and Cancel buttons, and
// whatever buttons and labels a picker needs, all named so that taps can find them.
#include <string>
#include <string_view>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/pickers/picker.h"
#include "tests/game/ui/windows/window_fixture.h"

namespace picker_tests {

class PickerScene : public testing_support::WindowScene {
 protected:
  // The window, inactive until Finish: add the picker's parts to Dialog() first.
  template <class T>
  T* Begin(std::string_view name) {
    window_ = Box(name, {400, 300}, {800, 600});
    window_->gameObject()->SetActive(false);
    window_->gameObject()->AddComponent<engine::CanvasGroup>();
    window_->gameObject()->AddComponent<game::UIAnimatedWindow>()->SetAnimTime(0.1f);
    backdrop_ = Box(std::string(name) + "Backdrop", {400, 300}, {800, 600}, window_)
                    ->gameObject()
                    ->AddComponent<engine::Image>();
    dialog_ = Box(std::string(name) + "Dialog", {400, 300}, {400, 300}, window_);
    dialog_->gameObject()->AddComponent<engine::Image>();
    T* picker = window_->gameObject()->AddComponent<T>();
    picker->background = backdrop_;
    picker->title = Label(std::string(name) + "Title", {400, 430});
    picker->submitButton = Button(std::string(name) + "Submit", {300, 180});
    picker->cancelButton = Button(std::string(name) + "Cancel", {500, 180});
    return picker;
  }
  void Finish() {
    window_->gameObject()->SetActive(true);
    Frames();
  }
  // Shows the picker and lets its window settle.
  void Open(game::Picker* picker) {
    picker->Show();
    Seconds(0.2f);
  }

  // A box in the dialog, centred at `at` in screen pixels.
  engine::RectTransform* DialogBox(std::string_view name, glm::vec2 at, glm::vec2 size) {
    return Box(name, at - glm::vec2(200, 150), size, dialog_);
  }
  engine::Button* Button(std::string_view name, glm::vec2 at) {
    engine::RectTransform* rt = DialogBox(name, at, {60, 40});
    rt->gameObject()->AddComponent<engine::Image>();
    return rt->gameObject()->AddComponent<engine::Button>();
  }
  engine::Text* Label(std::string_view name, glm::vec2 at) {
    auto* text = DialogBox(name, at, {100, 30})->gameObject()->AddComponent<engine::Text>();
    text->raycastTarget = false;
    return text;
  }
  static std::string TextOf(std::string_view name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    const auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no label " + std::string(name) + ">";
  }

  engine::RectTransform* window_ = nullptr;
  engine::RectTransform* dialog_ = nullptr;
  engine::Image* backdrop_ = nullptr;
};

}  // namespace picker_tests
