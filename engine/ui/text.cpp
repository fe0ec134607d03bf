/*
 * Splits marked-up label text into styled runs, strips it to plain text, and estimates a label's
 * size from the result. FindTags alone decides what counts as markup: Parse and Strip both walk
 * the tags it returns and copy the bytes between them, so they agree on what is shown. Text caches
 * nothing: each query works from text_ again, and the setters store a value and mark the layout
 * dirty.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

enum class TagKind { Bold, Italic, Size, Color };

// `end` is one past the '>', so the text between two tags runs from the end of the first to the
// begin of the next. `size` and `color` mean something on opening tags only; a closing tag just
// undoes its partner.
struct Tag {
  std::size_t begin, end;  // byte range of the tag in the text
  TagKind kind;
  bool closing;
  int size = 0;
  glm::vec4 color{1.0f};
  bool matched = false;
};

// Reads what stands between '<' and '>' and fills in kind, closing and value; begin and end come
// from FindTags. Names must match exactly, so "B" or "b " is no tag. A tag may be half filled when
// this returns false, and the caller drops it.
bool ParseTag(std::string_view body, Tag& tag) {
  tag.closing = !body.empty() && body.front() == '/';
  if (tag.closing) body.remove_prefix(1);
  std::string_view name = body, value;
  if (auto eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    if (tag.closing) return false;
  }
  if (name == "b" && value.empty()) {
    tag.kind = TagKind::Bold;
  } else if (name == "i" && value.empty()) {
    tag.kind = TagKind::Italic;
  } else if (name == "size") {
    tag.kind = TagKind::Size;
    if (!tag.closing) {
      if (value.empty()) return false;
      int v = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // The whole value must be a positive number: "12px" leaves p short of the end, "0" and "-3"
      // fail the sign test, and a number too large for int sets ec.
      if (ec != std::errc() || p != value.data() + value.size() || v <= 0) return false;
      tag.size = v;
    }
  } else if (name == "color") {
    tag.kind = TagKind::Color;
    if (!tag.closing && !RichText::ParseColor(value, tag.color)) return false;
  } else {
    return false;
  }
  return true;
}

// Finds the tags and marks those that pair up in proper nesting.
std::vector<Tag> FindTags(std::string_view text) {
  std::vector<Tag> tags;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    auto close = text.find('>', i + 1);
    // With no '>' left, no later '<' can form a tag either.
    if (close == std::string_view::npos) break;
    // A '<' inside the candidate starts a new candidate.
    auto inner = text.find('<', i + 1);
    if (inner != std::string_view::npos && inner < close) continue;
    Tag tag{i, close + 1, TagKind::Bold, false};
    if (ParseTag(text.substr(i + 1, close - i - 1), tag)) {
      tags.push_back(tag);
      // Continue after the '>' (the loop adds one). A rejected candidate moves on by a single byte
      // instead, so its contents are still scanned.
      i = close;
    }
  }
  // Indices of the tags still open. A closing tag pairs only with the innermost one; on a mismatch
  // it is passed over and the stack stays as it is. In b, i, /b the open i blocks the pair, so all
  // three remain text.
  std::vector<std::size_t> stack;
  for (std::size_t k = 0; k < tags.size(); ++k) {
    if (!tags[k].closing) {
      stack.push_back(k);
    } else if (!stack.empty() && tags[stack.back()].kind == tags[k].kind) {
      tags[stack.back()].matched = true;
      tags[k].matched = true;
      stack.pop_back();
    }
  }
  std::erase_if(tags, [](const Tag& t) { return !t.matched; });
  return tags;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). A two-byte character C3 A9
// counts once: A9 & C0 is 80, so the second byte is left out.
int CodePoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

struct NamedColor {
  std::string_view name;
  unsigned rgba;
};
// Packed as 0xRRGGBBAA, the order FromRgba unpacks. ParseColor compares names exactly, so they are
// found in lower case only.
constexpr NamedColor kColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

glm::vec4 FromRgba(unsigned v) {
  return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
          (v & 0xff) / 255.0f};
}

}  // namespace

// `out` is written only on success, so a caller's default survives a bad value.
bool RichText::ParseColor(std::string_view value, glm::vec4& out) {
  if (!value.empty() && value.front() == '"' && value.size() >= 2 && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (value.empty()) return false;
  if (value.front() != '#') {
    for (const auto& c : kColors)
      if (c.name == value) {
        out = FromRgba(c.rgba);
        return true;
      }
    return false;
  }
  value.remove_prefix(1);
  unsigned v = 0;
  auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v, 16);
  // Fails on an empty string, on a character that is no hex digit and on a value over 32 bits. The
  // digit count then picks the format.
  if (ec != std::errc() || p != value.data() + value.size()) return false;
  switch (value.size()) {
    case 3:  // #RGB
      // Times 0x11 doubles a digit: f80 gives ff, 88 and 00, and with full alpha 0xff8800ff.
      v = ((v >> 8 & 0xf) * 0x11u) << 24 | ((v >> 4 & 0xf) * 0x11u) << 16 |
          ((v & 0xf) * 0x11u) << 8 | 0xffu;
      break;
    case 6:
      v = v << 8 | 0xffu;
      break;
    case 8:
      break;
    default:
      return false;
  }
  out = FromRgba(v);
  return true;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Tag> tags = FindTags(text);
  // Counters let a style nest in itself: after b, b, /b the text is still bold. Sizes and colours
  // need stacks, because closing one brings back the enclosing value.
  int bold = 0, italic = 0;
  std::vector<int> sizes;
  std::vector<glm::vec4> colors;
  std::size_t pos = 0;
  auto emit = [&](std::size_t end) {
    // Tags standing side by side have no text between them and add no run.
    if (end <= pos) return;
    TextRun r;
    r.text = std::string(text.substr(pos, end - pos));
    r.bold = bold > 0;
    r.italic = italic > 0;
    r.size = sizes.empty() ? 0 : sizes.back();
    r.hasColor = !colors.empty();
    if (r.hasColor) r.color = colors.back();
    runs.push_back(std::move(r));
  };
  for (const Tag& t : tags) {
    // The text before a tag still has the old style, so it is emitted before the tag takes effect.
    emit(t.begin);
    pos = t.end;
    switch (t.kind) {
      case TagKind::Bold:
        bold += t.closing ? -1 : 1;
        break;
      case TagKind::Italic:
        italic += t.closing ? -1 : 1;
        break;
      case TagKind::Size:
        // The pops need no empty check: FindTags returns only paired tags, each opening one ahead
        // of its closing one.
        if (t.closing)
          sizes.pop_back();
        else
          sizes.push_back(t.size);
        break;
      case TagKind::Color:
        if (t.closing)
          colors.pop_back();
        else
          colors.push_back(t.color);
        break;
    }
  }
  emit(text.size());
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  for (const Tag& t : FindTags(text)) {
    out.append(text.substr(pos, t.begin - pos));
    pos = t.end;
  }
  out.append(text.substr(pos));
  return out;
}

int RichText::PlainLength(std::string_view text) {
  return CodePoints(Strip(text));
}

void Text::SetText(std::string_view text) {
  // Setting the same text again leaves the layout clean.
  if (text == text_) return;
  text_ = text;
  SetLayoutDirty();
}
void Text::SetSupportRichText(bool on) {
  rich_text_ = on;
  SetLayoutDirty();
}
void Text::SetFontSize(int size) {
  font_size_ = std::max(0, size);
  SetLayoutDirty();
}

std::string Text::plainText() const {
  return rich_text_ ? RichText::Strip(text_) : text_;
}
int Text::plainTextLength() const {
  return CodePoints(plainText());
}
std::vector<TextRun> Text::runs() const {
  // With rich text off there is exactly one run, even for empty text, where Parse would return
  // none.
  if (!rich_text_) return {TextRun{text_}};
  return RichText::Parse(text_);
}

float Text::preferredWidth() const {
  // The widest line, each run at its own size.
  float widest = 0, line = 0;
  // `line` carries over from run to run, since a style change does not break a line. At font size
  // 14, "ab" followed by "c" at size 28 measures 2 * 7 + 14 = 28.
  for (const TextRun& r : runs()) {
    float glyph = 0.5f * static_cast<float>(r.size > 0 ? r.size : font_size_);
    std::size_t start = 0;
    for (;;) {
      auto nl = r.text.find('\n', start);
      line += glyph * static_cast<float>(CodePoints(std::string_view(r.text).substr(
                          start, nl == std::string::npos ? std::string::npos : nl - start)));
      if (nl == std::string::npos) break;
      widest = std::max(widest, line);
      line = 0;
      start = nl + 1;
    }
  }
  return std::max(widest, line);
}

float Text::preferredHeight() const {
  if (text_.empty()) return 0;
  // A trailing '\n' counts as one more line: "a\n" is two lines high.
  int lines = 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
  return static_cast<float>(lines) * static_cast<float>(font_size_) * lineSpacing;
}

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("text", text_);
  v.Field("supportRichText", rich_text_);
  v.Field("fontSize", font_size_);
  v.Field("font", font);
  v.Field("fontStyle", fontStyle);
  v.Field("alignment", alignment);
  v.Field("lineSpacing", lineSpacing);
  v.Field("resizeTextForBestFit", resizeTextForBestFit);
  v.Field("resizeTextMinSize", resizeTextMinSize);
  v.Field("resizeTextMaxSize", resizeTextMaxSize);
  v.Field("horizontalOverflow", horizontalOverflow);
  v.Field("verticalOverflow", verticalOverflow);
  // Loading writes the field without going through SetFontSize, so the lower bound is applied
  // again here.
  if (v.IsLoading()) font_size_ = std::max(0, font_size_);
}

}  // namespace engine
