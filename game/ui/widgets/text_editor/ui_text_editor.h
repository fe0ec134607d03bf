#pragma once
// A picker window for one short styled text: bold and italic toggles, an upper-case toggle and
// a palette of colour swatches. The style lives in the input's text component (colour and font
// style); Text reads it back as rich-text tags around the typed text, and writing Text keeps
// only the text between tags.
//
// The format buttons answer per editor: a button registers with the editor above it, and "an
// Italic button is selected" asks the first live Italic button of that editor, so two editors
// never steer each other and destroyed buttons drop out.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/event_handlers.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/ui/widgets/pickers/picker.h"

namespace engine {
class Graphic;
class Image;
class InputField;
class ScrollRect;
}  // namespace engine

namespace game {

class UITextEditor;

class UITextEditorButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Graphic> target;
  glm::vec4 selectedColor{1.0f};
  glm::vec4 unselectedColor{1.0f};

  bool IsSelected() const { return is_selected_; }
  void SetIsSelected(bool on) { is_selected_ = on; }

  void OnPointerClick(engine::PointerEventData& e) override;
  virtual void Select();
  virtual void Unselect();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  UITextEditor* Editor() const { return text_editor_.Get(); }
  engine::Ref<UITextEditor> text_editor_;

 private:
  bool is_selected_ = false;
};

class UITextEditorFormatButton : public UITextEditorButton {
 public:
  enum class Format { Bold = 0, Italic = 1 };
  Format format = Format::Bold;

  void Select() override;
  void Unselect() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

class UITextEditorCaseButton : public UITextEditorButton {
 public:
  void Select() override;
  void Unselect() override;
  // The input's text in upper case when selected, else in lower case.
  void Refresh();
};

class UITextEditorColorButton : public UITextEditorButton {
 public:
  engine::Ref<engine::Image> background;

  glm::vec4 Color() const { return color_; }
  void SetColor(glm::vec4 color);

  void Select() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  glm::vec4 color_{1.0f};
};

class UITextEditor : public Picker {
 public:
  UITextEditor() = default;
  // A copy (Instantiate) takes the settings; its swatches and buttons are its own.
  UITextEditor(const UITextEditor& other)
      : Picker(other),
        inputField(other.inputField),
        boldButton(other.boldButton),
        italicButton(other.italicButton),
        caseButton(other.caseButton),
        colorsScrollRect(other.colorsScrollRect),
        availableColors(other.availableColors),
        selected_color_index_(other.selected_color_index_) {}

  engine::Ref<engine::InputField> inputField;
  engine::Ref<UITextEditorFormatButton> boldButton;
  engine::Ref<UITextEditorFormatButton> italicButton;
  engine::Ref<UITextEditorCaseButton> caseButton;
  engine::Ref<engine::ScrollRect> colorsScrollRect;
  std::vector<glm::vec4> availableColors;

  engine::InputField* InputField() const { return inputField.Get(); }
  const std::vector<glm::vec4>& AvailableColors() const { return availableColors; }
  void SetAvailableColors(std::vector<glm::vec4> colors) { availableColors = std::move(colors); }
  bool Bold() const;
  void SetBold(bool on);
  bool Italic() const;
  void SetItalic(bool on);
  bool Upper() const;
  void SetUpper(bool on);
  int SelectedColorIndex() const { return selected_color_index_; }
  void SetSelectedColorIndex(int index);
  const std::vector<engine::Ref<UITextEditorColorButton>>& ColorButtons() const {
    return color_buttons_;
  }

  // The typed text in its colour tag, inside the style's tags.
  std::string Text() const;
  void SetText(std::string_view value);

  void Show() override;
  void UnselectAllColors();

  // Whether the first live format button of this editor with that format is selected.
  bool FormatSelected(UITextEditorFormatButton::Format format) const;
  void RegisterFormatButton(UITextEditorFormatButton* button);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  static void SetToggle(UITextEditorButton* button, bool on);

  engine::Ref<PooleableBehaviour> colors_pool_;
  std::vector<engine::Ref<UITextEditorColorButton>> color_buttons_;
  std::vector<engine::Ref<UITextEditorFormatButton>> format_buttons_;
  int selected_color_index_ = 0;
};

}  // namespace game
