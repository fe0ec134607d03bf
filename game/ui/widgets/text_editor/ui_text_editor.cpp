/*
 * Edits a text together with its bold, italic, case and colour settings and returns it as rich
 * text. The buttons act directly on the input field: format and colour buttons change its text
 * component, the case button rewrites its text. Text reads style and colour back from that
 * component, not from the buttons. Format buttons register with the editor, which lets each ask
 * whether the other format is on and combine with it. Show refills the colour swatches from a pool
 * and applies the chosen colour one frame later.
 */
#include "game/ui/widgets/text_editor/ui_text_editor.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/extensions/culture_info.h"
#include "game/foundation/extensions/string_extensions.h"
#include "game/foundation/runtime_helpers.h"

namespace game {

namespace {

using FontStyle = engine::Text::FontStyle;

// Null as soon as the editor, its field or the field's text component is missing; callers test
// this one result.
engine::Text* TextComponentOf(const UITextEditor* editor) {
  const engine::InputField* field = editor ? editor->InputField() : nullptr;
  return field ? field->textComponent.Get() : nullptr;
}

// Converts by the rules of the current culture, over all of Unicode, so the result depends on the
// locale (i has a dotted capital in Turkish) and may differ in length (the German sharp s becomes
// SS).
std::string ChangeCase(std::string_view text, bool upper) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  const icu::Locale& locale = CultureInfo::CurrentCulture().Locale();
  if (upper) {
    s.toUpper(locale);
  } else {
    s.toLower(locale);
  }
  std::string out;
  s.toUTF8String(out);
  return out;
}

// The clamp keeps the result within two hexadecimal digits: 0.5 gives 127.5, rounded to 128, and
// 1.7 gives 255.
int Channel(float value) {
  return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// [SECTION] Toggle buttons

void UITextEditorButton::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("target", target);
  v.Field("selectedColor", selectedColor);
  v.Field("unselectedColor", unselectedColor);
}

void UITextEditorButton::Awake() {
  text_editor_ = GetComponentInParent<UITextEditor>();
}

void UITextEditorButton::OnPointerClick(engine::PointerEventData&) {
  const bool was = is_selected_;
  is_selected_ = !is_selected_;
  if (was) {
    Unselect();
  } else {
    Select();
  }
}

void UITextEditorButton::Select() {
  is_selected_ = true;
  if (engine::Graphic* g = target.Get()) g->SetColor(selectedColor);
}

void UITextEditorButton::Unselect() {
  is_selected_ = false;
  if (engine::Graphic* g = target.Get()) g->SetColor(unselectedColor);
}

void UITextEditorFormatButton::Fields(engine::FieldVisitor& v) {
  UITextEditorButton::Fields(v);
  v.Field("format", format);
}

void UITextEditorFormatButton::Awake() {
  UITextEditorButton::Awake();
  // Has to follow the base Awake, which looks up the editor to register with.
  if (UITextEditor* editor = Editor()) editor->RegisterFormatButton(this);
}

void UITextEditorFormatButton::Select() {
  UITextEditorButton::Select();
  UITextEditor* editor = Editor();
  engine::Text* text = TextComponentOf(editor);
  if (!text) return;
  const Format other = format == Format::Bold ? Format::Italic : Format::Bold;
  // Asks only about the other format, since this one has just been switched on: selecting bold
  // while italic is on gives BoldAndItalic, otherwise plain Bold.
  const bool both = editor->FormatSelected(other);
  text->fontStyle = both ? FontStyle::BoldAndItalic
                         : (format == Format::Bold ? FontStyle::Bold : FontStyle::Italic);
}

void UITextEditorFormatButton::Unselect() {
  UITextEditorButton::Unselect();
  UITextEditor* editor = Editor();
  engine::Text* text = TextComponentOf(editor);
  if (!text) return;
  const Format other = format == Format::Bold ? Format::Italic : Format::Bold;
  // The other format survives: switching bold off while italic is on leaves Italic, otherwise
  // Normal.
  const bool keep = editor->FormatSelected(other);
  text->fontStyle =
      !keep ? FontStyle::Normal : (other == Format::Bold ? FontStyle::Bold : FontStyle::Italic);
}

void UITextEditorCaseButton::Select() {
  UITextEditorButton::Select();
  Refresh();
}

void UITextEditorCaseButton::Unselect() {
  UITextEditorButton::Unselect();
  Refresh();
}

// Rewrites the field's text in place, and the original case is not kept. Off means lower case, not
// the text as typed: "Hello" becomes "HELLO" when selected and "hello" when not.
void UITextEditorCaseButton::Refresh() {
  const UITextEditor* editor = Editor();
  if (engine::InputField* field = editor ? editor->InputField() : nullptr)
    field->SetText(ChangeCase(field->text(), IsSelected()));
}

void UITextEditorColorButton::Fields(engine::FieldVisitor& v) {
  UITextEditorButton::Fields(v);
  v.Field("background", background);
  v.Field("color", color_);
}

void UITextEditorColorButton::Start() {
  // Looked up again after Awake, so that a parent given to the swatch in between is taken into
  // account.
  text_editor_ = GetComponentInParent<UITextEditor>();
}

void UITextEditorColorButton::SetColor(glm::vec4 color) {
  color_ = color;
  if (engine::Image* image = background.Get()) image->SetColor(color);
}

void UITextEditorColorButton::Select() {
  // Clears every listed swatch, this one included, so it has to come before the base Select marks
  // this one. In the other order the swatch would end up unselected.
  if (UITextEditor* editor = Editor()) editor->UnselectAllColors();
  UITextEditorButton::Select();
  // The text takes the colour shown by the background image, not color_, so without a background
  // the text keeps its colour.
  const engine::Image* image = background.Get();
  if (engine::Text* text = TextComponentOf(Editor()); text && image) text->SetColor(image->color());
}

// [SECTION] Editor

void UITextEditor::Fields(engine::FieldVisitor& v) {
  Picker::Fields(v);
  v.Field("inputField", inputField);
  v.Field("boldButton", boldButton);
  v.Field("italicButton", italicButton);
  v.Field("caseButton", caseButton);
  v.Field("colorsScrollRect", colorsScrollRect);
  v.Field("availableColors", availableColors);
  v.Field("selectedColorIndex", selected_color_index_);
}

void UITextEditor::Awake() {
  Picker::Awake();
  colors_pool_ = GetComponent<PooleableBehaviour>();
}

void UITextEditor::RegisterFormatButton(UITextEditorFormatButton* button) {
  // Drops destroyed buttons first; a button that registers twice is listed once.
  std::erase_if(format_buttons_, [](const auto& b) { return !b; });
  if (std::find(format_buttons_.begin(), format_buttons_.end(), button) == format_buttons_.end())
    format_buttons_.emplace_back(button);
}

// The first live button of the format decides. A format without a button counts as not selected,
// so the other one is then applied alone.
bool UITextEditor::FormatSelected(UITextEditorFormatButton::Format format) const {
  for (const auto& ref : format_buttons_) {
    if (const UITextEditorFormatButton* b = ref.Get(); b && b->format == format)
      return b->IsSelected();
  }
  return false;
}

// Runs the action even when the button already has the wanted state, so setting a value again
// applies it to the text again. A missing button is ignored.
void UITextEditor::SetToggle(UITextEditorButton* button, bool on) {
  if (!button) return;
  button->SetIsSelected(on);
  if (on) {
    button->Select();
  } else {
    button->Unselect();
  }
}

bool UITextEditor::Bold() const {
  return boldButton && boldButton->IsSelected();
}
void UITextEditor::SetBold(bool on) {
  SetToggle(boldButton.Get(), on);
}
bool UITextEditor::Italic() const {
  return italicButton && italicButton->IsSelected();
}
void UITextEditor::SetItalic(bool on) {
  SetToggle(italicButton.Get(), on);
}
bool UITextEditor::Upper() const {
  return caseButton && caseButton->IsSelected();
}
void UITextEditor::SetUpper(bool on) {
  SetToggle(caseButton.Get(), on);
}

void UITextEditor::UnselectAllColors() {
  for (const auto& ref : color_buttons_) {
    if (UITextEditorColorButton* b = ref.Get()) {
      b->SetIsSelected(false);
      b->Unselect();
    }
  }
}

// The index is stored whatever its value. One outside the list, such as -1, leaves no swatch
// selected and the text's colour unchanged.
void UITextEditor::SetSelectedColorIndex(int index) {
  selected_color_index_ = index;
  UnselectAllColors();
  // While the editor is inactive the choice only waits in selected_color_index_; the callback set
  // up by Show applies it.
  if (!gameObject()->activeInHierarchy()) return;
  if (index >= 0 && index < static_cast<int>(color_buttons_.size()))
    if (UITextEditorColorButton* b = color_buttons_[static_cast<std::size_t>(index)].Get())
      b->Select();
}

void UITextEditor::Show() {
  Picker::Show();
  PooleableBehaviour* pool = colors_pool_.Get();
  // The old swatches go back to the pool before the list that refers to them is cleared.
  for (const auto& ref : color_buttons_)
    if (UITextEditorColorButton* b = ref.Get(); b && pool) pool->Return(b);
  color_buttons_.clear();
  for (const glm::vec4& color : availableColors) {
    UITextEditorColorButton* swatch = pool ? pool->Get<UITextEditorColorButton>() : nullptr;
    // Stops instead of skipping, so that a swatch's place in color_buttons_ stays equal to its
    // colour's index in availableColors.
    if (!swatch) break;
    swatch->SetColor(color);
    // A pooled object may come back at any place among its siblings; moving each one last puts
    // them in the order of availableColors.
    swatch->transform()->SetAsLastSibling();
    color_buttons_.emplace_back(swatch);
  }
  // A vertical position of 1 is the top of the list.
  if (engine::ScrollRect* scroll = colorsScrollRect.Get())
    scroll->SetVerticalNormalizedPosition(1.0f);
  // The callback reads the list and the index when it runs, so an index set during the frame in
  // between is the one applied.
  BehaviourExtensions::InvokeAfterFrames(
      this,
      [this] {
        for (std::size_t i = 0; i < color_buttons_.size(); ++i) {
          UITextEditorColorButton* b = color_buttons_[i].Get();
          if (!b) continue;
          // Select clears the other swatches itself, and later turns of the loop touch only other
          // indexes, so one swatch at most stays selected.
          if (static_cast<int>(i) == selected_color_index_) {
            b->Select();
          } else {
            b->SetIsSelected(false);
            b->Unselect();
          }
        }
      },
      1);
}

// Wraps the field's text in a colour tag and, by style, in bold and italic tags outside it: bold
// text in opaque red gets the colour FF0000FF inside a bold tag. Without a text component the
// colour is white and the style normal.
std::string UITextEditor::Text() const {
  const engine::Text* text = TextComponentOf(this);
  const engine::InputField* field = inputField.Get();
  const glm::vec4 c = text ? text->color() : glm::vec4(1.0f);
  const std::string hex = fmt::format("{:02X}{:02X}{:02X}{:02X}", Channel(c.r), Channel(c.g),
                                      Channel(c.b), Channel(c.a));
  const std::string s = fmt::format("<color=#{0}>{1}</color>", hex, field ? field->text() : "");
  switch (text ? text->fontStyle : FontStyle::Normal) {
    case FontStyle::Bold:
      return fmt::format("<b>{0}</b>", s);
    case FontStyle::Italic:
      return fmt::format("<i>{0}</i>", s);
    case FontStyle::BoldAndItalic:
      return fmt::format("<b><i>{0}</i></b>", s);
    case FontStyle::Normal:
      break;
  }
  return s;
}

// Takes the wording only; tags in the value do not set the buttons or the colour. They are
// stripped because Text adds its own, which would otherwise pile up when its result is passed back
// in.
void UITextEditor::SetText(std::string_view value) {
  if (engine::InputField* field = inputField.Get())
    field->SetText(StringExtensions::StripHtml(value));
  // Brings the new text into the case button's current state, so with the button off it turns to
  // lower case.
  if (UITextEditorCaseButton* b = caseButton.Get()) b->Refresh();
}

}  // namespace game
