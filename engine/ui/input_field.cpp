/*
 * Edits a UTF-8 string while the field is focused. A click or submit starts the focus;
 * update-selected events then turn keys and typed characters into edits at the end of the text.
 * Setters and typing pass through Filter, which drops refused characters, and together with
 * Backspace they end in Apply, which updates the label and notifies only on a real change. Escape,
 * deselection, disabling, or Return outside newline mode ends the edit and fires onEndEdit.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/runtime/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
// Decodes one UTF-8 code point at `i` (advancing it); malformed bytes decode as U+FFFD.
char32_t Decode(std::string_view s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so three bytes. A stray
  // continuation byte matches no case and gives 0.
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits. For C3 A9 the mask is 0x1F, leaving 3; the loop then makes
  // (3 << 6) | 0x29, which is U+00E9.
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      // Skips the lead byte alone, so the byte that broke the sequence is decoded again as a
      // possible start.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(len);
  return cp;
}

// The inverse of Decode for valid code points: U+20AC becomes E2 82 AC.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int CodePointCount(std::string_view s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) {
    Decode(s, i);
    ++n;
  }
  return n;
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

// Judges a character against the text accepted before it, so position matters: as a decimal number
// "1.2.3" becomes "1.23", and '-' is accepted only as the first character.
bool InputField::IsValidCharacter(std::string_view current, char32_t c) const {
  // Decode reports malformed bytes as U+FFFD, so refusing it here keeps broken UTF-8 out of
  // filtered text.
  if (c == 0 || c == 0xFFFD) return false;
  bool multiLine = lineType != LineType::SingleLine;
  if (c == '\n' || c == '\r')
    return multiLine &&
           (content_type_ == ContentType::Standard || content_type_ == ContentType::Autocorrected ||
            content_type_ == ContentType::Custom);
  if (c < 0x20) return false;
  switch (content_type_) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
      return true;
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && current.empty());
    case ContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && current.empty()) ||
             (c == '.' && current.find('.') == std::string_view::npos);
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Name:
      return IsAsciiLetter(c) || c >= 0xC0 ||
             (c == ' ' && !current.empty() && current.back() != ' ') ||
             (c == '\'' && !current.empty() && current.back() != '\'');
    case ContentType::EmailAddress: {
      if (IsDigit(c) || IsAsciiLetter(c)) return true;
      if (c == '@') return current.find('@') == std::string_view::npos;
      static constexpr std::string_view kSpecial = "!#$%&'*+-/=?^_`{|}~.";
      // The range test must come before the cast: U+0121 cut to one byte would be 0x21 and pass as
      // '!'.
      return c < 0x80 && kSpecial.find(static_cast<char>(c)) != std::string_view::npos;
    }
  }
  return false;
}

// The base is kept unchecked but counts towards the limit, in code points: with a limit of 5,
// "abcd" plus "xyz" gives "abcdx". A limit of 0 means no limit.
std::string InputField::Filter(std::string_view base, std::string_view add) const {
  std::string out(base);
  int count = CodePointCount(out);
  for (std::size_t i = 0; i < add.size();) {
    char32_t c = Decode(add, i);
    if (character_limit_ > 0 && count >= character_limit_) break;
    if (!IsValidCharacter(out, c)) continue;
    Encode(c, out);
    ++count;
  }
  return out;
}

void InputField::Apply(std::string next, bool notify) {
  if (next == text_) return;
  // Stored before the label and listeners run, so both see the new text.
  text_ = std::move(next);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) {
  Apply(Filter({}, text), true);
}
void InputField::SetTextWithoutNotify(std::string_view text) {
  Apply(Filter({}, text), false);
}

void InputField::SetCharacterLimit(int limit) {
  character_limit_ = std::max(0, limit);
  // Filtering the current text from an empty base cuts it to the new limit; a negative limit has
  // become 0 and cuts nothing.
  Apply(Filter({}, text_), true);
}

void InputField::SetContentType(ContentType type) {
  content_type_ = type;
  if (type == ContentType::Pin || type == ContentType::IntegerNumber ||
      type == ContentType::DecimalNumber || type == ContentType::Alphanumeric ||
      type == ContentType::Name || type == ContentType::EmailAddress)
    lineType = LineType::SingleLine;
  // Existing text must meet the new rules too: "a1b2" becomes "12" on a switch to Pin.
  Apply(Filter({}, text_), true);
}

void InputField::UpdateLabel() {
  Text* label = textComponent.Get();
  if (label) {
    if (content_type_ == ContentType::Password || content_type_ == ContentType::Pin)
      label->SetText(std::string(static_cast<std::size_t>(CodePointCount(text_)), '*'));
    else
      label->SetText(text_);
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable() || focused_) return;
  // Set before selecting, so a call back into this method during the selection returns at the
  // first test. The text is saved for Escape to restore.
  focused_ = true;
  original_ = text_;
  if (auto* es = EventSystem::current();
      es && es->currentSelectedGameObject() != gameObject() && !es->alreadySelecting())
    es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deselects or disables the field cannot fire
  // onEndEdit a second time.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::ProcessTyped(std::string_view typed) {
  if (!focused_ || readOnly) return;
  Apply(Filter(text_, typed), true);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  if (!focused_) ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& e) {
  if (!focused_) return;
  Engine* engine = Engine::Current();
  if (!engine) return;
  const InputState& in = engine->input();
  if (in.GetKeyDown(KeyCode::Escape)) {
    // Restores the text from when focus began, so onEndEdit receives that text; onValueChanged
    // fires first if it differs.
    Apply(original_, true);
    DeactivateInputField();
    e.Use();
    return;
  }
  if (in.GetKeyDown(KeyCode::Return)) {
    if (lineType == LineType::MultiLineNewline) {
      // The newline still goes through Filter, so a full field, a read-only one or a password
      // field does not take it.
      ProcessTyped("\n");
    } else {
      onSubmit.Invoke(text_);
      DeactivateInputField();
    }
    e.Use();
    return;
  }
  if (in.GetKeyDown(KeyCode::Backspace) && !readOnly && !text_.empty()) {
    // Remove the last code point, never half of one.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    Apply(text_.substr(0, end), true);
    e.Use();
    return;
  }
  if (!in.inputString().empty()) {
    ProcessTyped(in.inputString());
    e.Use();
  }
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnDisable() {
  // Ends a running edit, so its listeners still get onEndEdit when the field is switched off.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("text", text_);
  v.Field("characterLimit", character_limit_);
  v.Field("contentType", content_type_);
  v.Field("lineType", lineType);
  v.Field("readOnly", readOnly);
  v.Field("textComponent", textComponent);
  v.Field("placeholder", placeholder);
}

}  // namespace engine
