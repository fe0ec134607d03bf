#pragma once
// A single- or multi-line text entry.
//
// Text from code or typing is filtered by the content type (digits for integers and pins,
// letters and digits for alphanumerics, ...) and cut to characterLimit characters (UTF-8 code
// points; 0: no limit). onValueChanged follows every change; onEndEdit is raised when editing
// ends (Return on a single line, deselection, DeactivateInputField); Escape ends editing with
// the text it had when editing began. Typed characters arrive as the input's text of the frame
// (the platform's text input, scripts) or through ProcessTyped; Backspace, Return and Escape
// through the keyboard.
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
 public:
  enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
  };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
  using StringEvent = UIEvent<const std::string&>;

  StringEvent onValueChanged;
  StringEvent onEndEdit;
  StringEvent onSubmit;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  int characterLimit() const { return character_limit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return content_type_; }
  void SetContentType(ContentType type);
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Characters typed while focused (filtered and limited like any text).
  void ProcessTyped(std::string_view typed);
  // Whether a character may be appended to `current` (the content type's rule).
  bool IsValidCharacter(std::string_view current, char32_t c) const;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override { UpdateLabel(); }
  void OnDisable() override;

 private:
  std::string Filter(std::string_view base, std::string_view add) const;
  void Apply(std::string next, bool notify);
  void UpdateLabel();
  std::string text_;
  std::string original_;
  int character_limit_ = 0;
  ContentType content_type_ = ContentType::Standard;
  bool focused_ = false;

 public:
  InputField() = default;
  InputField(const InputField& other)
      : Selectable(other),
        IPointerClickHandler(other),
        ISubmitHandler(other),
        IUpdateSelectedHandler(other),
        textComponent(other.textComponent),
        placeholder(other.placeholder),
        lineType(other.lineType),
        readOnly(other.readOnly),
        text_(other.text_),
        character_limit_(other.character_limit_),
        content_type_(other.content_type_) {}
};

}  // namespace engine
