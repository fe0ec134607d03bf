/*
 * Turns a label's rich text into positioned, coloured glyph quads. LayoutText builds a Layouter,
 * which flattens the runs into one list of characters that point at their run's style; Break then
 * cuts that list into measured lines at one font size, and Emit places the glyphs of the lines
 * broken last. Best fit calls Break repeatedly while it searches for a size, so Break runs once
 * more at the chosen size before Emit. Glyphs are measured at whole pixel sizes and divided by the
 * pixel scale to get back to label units.
 */
#include "engine/window/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text.h"
#include "engine/window/glyph_atlas.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes. For C3 A9, C3 means one more
    // byte and leaves 3; A9 adds its low six bits: (3 << 6) | 0x29 = 0xE9.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool good = extra >= 0;
    for (int k = 1; good && k <= extra; ++k) {
      if (i + k >= s.size()) {
        good = false;
        break;
      }
      auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) good = false;
      c = (c << 6) | (cb & 0x3F);
    }
    if (!good) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
      // sequence cut short at the end, E2 82, gives two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {

constexpr float kItalicSlant = 0.2f;

struct Char {
  char32_t c;
  int run;
};

struct RunStyle {
  bool bold, italic;
  float sizeRatio;  // of the label's font size
  glm::vec4 color;
};

struct Line {
  std::size_t begin = 0, end = 0;  // chars [begin, end)
  float width = 0.0f;
  float ascender = 0.0f, descender = 0.0f, lineHeight = 0.0f;
};

class Layouter {
 public:
  // The scale is kept above zero because measures are divided by it.
  Layouter(GlyphAtlas& atlas, const Text& label, float pixelScale)
      : atlas_(atlas), label_(label), scale_(std::max(pixelScale, 1e-3f)) {
    bool bold = label.fontStyle == Text::FontStyle::Bold ||
                label.fontStyle == Text::FontStyle::BoldAndItalic;
    bool italic = label.fontStyle == Text::FontStyle::Italic ||
                  label.fontStyle == Text::FontStyle::BoldAndItalic;
    float base = static_cast<float>(std::max(1, label.fontSize()));
    for (const TextRun& run : label.runs()) {
      // A run's own colour replaces the label's, but its alpha is multiplied by the label's, so
      // fading the label fades coloured runs too.
      RunStyle style{bold || run.bold, italic || run.italic,
                     run.size > 0 ? static_cast<float>(run.size) / base : 1.0f,
                     run.hasColor ? glm::vec4(glm::vec3(run.color), run.color.a * label.color().a)
                                  : label.color()};
      int index = static_cast<int>(styles_.size());
      styles_.push_back(style);
      // Carriage returns are dropped, so "\r\n" breaks a line once.
      for (char32_t c : DecodeUtf8(run.text))
        if (c != '\r') chars_.push_back({c, index});
    }
  }

  // Breaks the text into lines at `fontSize`; false when it does not fit the rectangle (for
  // best fit).
  bool Break(int fontSize, const Rect& rect) {
    // Set before measuring: PixelSize, and through it Advance, reads it.
    font_size_ = fontSize;
    lines_.clear();
    bool wrap = label_.horizontalOverflow == Text::Overflow::Wrap;
    Line line;
    std::size_t lastSpace = SIZE_MAX;
    bool fits = true;
    for (std::size_t i = 0; i < chars_.size(); ++i) {
      char32_t c = chars_[i].c;
      if (c == '\n') {
        line.end = i;
        Finish(line);
        line = Line{};
        line.begin = i + 1;
        lastSpace = SIZE_MAX;
        continue;
      }
      float advance = Advance(i);
      // A space never starts a wrap, so spaces may hang over the edge. Requiring i > line.begin
      // gives a line at least one character, however narrow the rectangle.
      if (wrap && line.width + advance > rect.width + 0.01f && i > line.begin && c != ' ') {
        // Breaks at the last space, which belongs to neither line, or before this character when
        // the line has none. With unit advances and width 4, "ab cd" overflows at 'd': the first
        // line is [0, 2) and the next begins at 3.
        std::size_t next = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
        line.end = lastSpace != SIZE_MAX ? lastSpace : i;
        Finish(line);
        line = Line{};
        line.begin = next;
        lastSpace = SIZE_MAX;
        // The characters moved down were already passed by the loop, so their widths are added
        // here.
        for (std::size_t k = next; k < i; ++k) line.width += Advance(k);
      }
      if (c == ' ') lastSpace = i;
      line.width += advance;
      // A single character wider than the rectangle cannot be wrapped, so best fit must go
      // smaller.
      if (wrap && line.width > rect.width + 0.01f && i == line.begin) fits = false;
    }
    line.end = chars_.size();
    Finish(line);
    return fits && height() <= rect.height + 0.01f;
  }

  TextLayout Emit(const Rect& rect) {
    TextLayout out;
    out.fontSize = font_size_;
    // Lines that do not fit below the rectangle are left out (the first one always shows).
    std::size_t shown = lines_.size();
    if (label_.verticalOverflow == Text::Overflow::Wrap) {
      float h = 0.0f;
      for (std::size_t i = 0; i < lines_.size(); ++i) {
        h += lines_[i].lineHeight * label_.lineSpacing;
        if (i > 0 && h > rect.height + 0.01f) {
          shown = i;
          break;
        }
      }
    }
    float total = 0.0f;
    for (std::size_t i = 0; i < shown; ++i) total += lines_[i].lineHeight * label_.lineSpacing;
    // The alignment's value counts along rows from the top left: 5 is row 1, column 2, the middle
    // right.
    int anchor = static_cast<int>(label_.alignment);
    int row = anchor / 3, column = anchor % 3;
    // y grows upwards. With 30 units of lines in a rectangle from 0 to 100, the top is 100, 65 or
    // 30.
    float top = row == 0   ? rect.yMax()
                : row == 1 ? rect.center().y + total * 0.5f
                           : rect.yMin() + total;
    float y = top;
    for (std::size_t li = 0; li < shown; ++li) {
      const Line& line = lines_[li];
      // Extra line spacing is split evenly above and below the line: a height of 20 at spacing 1.5
      // takes 30, and the baseline drops by 5.
      float baseline = y - line.ascender - (label_.lineSpacing - 1.0f) * line.lineHeight * 0.5f;
      y -= line.lineHeight * label_.lineSpacing;
      float x = column == 0   ? rect.xMin()
                : column == 1 ? rect.center().x - line.width * 0.5f
                              : rect.xMax() - line.width;
      out.lineWidths.push_back(line.width);
      for (std::size_t i = line.begin; i < line.end; ++i) {
        const RunStyle& st = styles_[static_cast<std::size_t>(chars_[i].run)];
        const GlyphAtlas::Glyph& g = atlas_.Get(label_.font, st.bold, PixelSize(i), chars_[i].c);
        if (g.placed) {
          GlyphQuad q;
          // The bearing runs from the pen to the glyph's top left, so its height is taken off to
          // reach the bottom. At scale 2, a 12-pixel-high glyph with a bearing of 10 starts 1 unit
          // below the baseline.
          q.min = {x + g.bearing.x / scale_, baseline + (g.bearing.y - g.size.y) / scale_};
          q.max = q.min + g.size / scale_;
          q.uv = g.uv;
          q.color = st.color;
          q.slant = st.italic ? kItalicSlant : 0.0f;
          out.quads.push_back(q);
        }
        // Moves on for unplaced glyphs too, by the same measure Break used.
        x += Advance(i);
      }
    }
    out.height = total;
    return out;
  }

  bool empty() const { return chars_.empty(); }

 private:
  int PixelSize(std::size_t i) const {
    const RunStyle& st = styles_[static_cast<std::size_t>(chars_[i].run)];
    return std::max(1, static_cast<int>(std::lround(font_size_ * st.sizeRatio * scale_)));
  }
  float Advance(std::size_t i) {
    const RunStyle& st = styles_[static_cast<std::size_t>(chars_[i].run)];
    int px = PixelSize(i);
    float a = atlas_.Advance(label_.font, st.bold, px, chars_[i].c);
    // Kerning applies only within a run, since neighbouring runs may differ in size or weight.
    if (i + 1 < chars_.size() && chars_[i + 1].run == chars_[i].run)
      a += atlas_.Kerning(label_.font, st.bold, px, chars_[i].c, chars_[i + 1].c);
    return a / scale_;
  }
  void Finish(Line& line) {
    // Measured again from its own characters (a wrap moved the last word on); trailing spaces
    // take no room.
    std::size_t end = line.end;
    while (end > line.begin && chars_[end - 1].c == ' ') --end;
    line.width = 0.0f;
    for (std::size_t i = line.begin; i < end; ++i) line.width += Advance(i);
    int px = std::max(1, static_cast<int>(std::lround(font_size_ * scale_)));
    // An empty line has no characters to measure, so it takes its height from the label's regular
    // font and blank lines keep their room.
    if (line.begin >= line.end) {
      auto m = atlas_.MetricsFor(label_.font, false, px);
      line.ascender = m.ascender / scale_;
      line.descender = m.descender / scale_;
      line.lineHeight = m.lineHeight / scale_;
    }
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const RunStyle& st = styles_[static_cast<std::size_t>(chars_[i].run)];
      auto m = atlas_.MetricsFor(label_.font, st.bold, PixelSize(i));
      // The tallest run sets the line's measures; descenders are negative, hence the minimum.
      line.ascender = std::max(line.ascender, m.ascender / scale_);
      line.descender = std::min(line.descender, m.descender / scale_);
      line.lineHeight = std::max(line.lineHeight, m.lineHeight / scale_);
    }
    lines_.push_back(line);
  }
  float height() const {
    float h = 0.0f;
    for (const Line& l : lines_) h += l.lineHeight * label_.lineSpacing;
    return h;
  }

  GlyphAtlas& atlas_;
  const Text& label_;
  float scale_;
  int font_size_ = 0;
  std::vector<RunStyle> styles_;
  std::vector<Char> chars_;
  std::vector<Line> lines_;
};

}  // namespace

TextLayout LayoutText(GlyphAtlas& atlas, const Text& label, const Rect& rect, float pixelScale) {
  Layouter layouter(atlas, label, pixelScale);
  if (layouter.empty()) return {};
  int size = label.fontSize();
  if (label.resizeTextForBestFit) {
    // The largest size from the maximum down that fits, else the minimum.
    int lo = std::max(1, label.resizeTextMinSize), hi = std::max(lo, label.resizeTextMaxSize);
    // Fitting only gets easier as the size shrinks: a binary search finds it.
    size = lo;
    // If sizes up to 18 fit in 10 to 40, it tries 25, 17, 21, 19 and 18, and keeps 18.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (layouter.Break(mid, rect)) {
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  // The last size tried may be one that did not fit, so the lines are broken again.
  layouter.Break(size, rect);
  return layouter.Emit(rect);
}

}  // namespace engine
