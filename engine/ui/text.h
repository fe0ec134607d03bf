#pragma once
// A text label with rich-text tags.
//
// Tags (when richText is on): <b>, <i>, <size=N>, <color=#RRGGBB[AA]> or <color=name>, each
// closed by its </tag>. Only tags that open and close in proper nesting are markup; any other
// '<...>' is shown as written. Measurement is headless: a glyph is half the font size wide,
// a line is lineSpacing times the font size high; the layout uses it as the preferred size.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_types.h"

namespace engine {

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  int size = 0;  // 0: the label's font size
  bool hasColor = false;
  glm::vec4 color{1.0f};
};

namespace RichText {
// Styled runs of a marked-up string, in order; unmatched tags are text.
std::vector<TextRun> Parse(std::string_view text);
// The text without its markup.
std::string Strip(std::string_view text);
// Length in characters (UTF-8 code points) of the text without its markup.
int PlainLength(std::string_view text);
// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name.
bool ParseColor(std::string_view value, glm::vec4& out);
}  // namespace RichText

class Text : public Graphic, public ILayoutElement {
 public:
  enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
  enum class Overflow { Wrap = 0, Overflow = 1 };

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  bool supportRichText() const { return rich_text_; }
  void SetSupportRichText(bool on);
  int fontSize() const { return font_size_; }
  void SetFontSize(int size);
  std::string font = "Default";
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  Overflow horizontalOverflow = Overflow::Wrap;
  Overflow verticalOverflow = Overflow::Wrap;

  // What is shown: the text without markup (the text itself with rich text off).
  std::string plainText() const;
  int plainTextLength() const;
  std::vector<TextRun> runs() const;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  void Fields(FieldVisitor& visitor) override;

 private:
  std::string text_;
  bool rich_text_ = true;
  int font_size_ = 14;
};

}  // namespace engine
