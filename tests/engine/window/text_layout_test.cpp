/*
 * Lays out labels with the fixture's glyph atlas and checks line widths, total height and glyph
 * quads. Tests change fields of a Text and call Layout again to compare the results. In the 200 by
 * 100 rectangle y grows upwards, and the bounds are loose because exact glyph sizes depend on the
 * font.
 */
#include "engine/window/text_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/engine/window/window_fixture.h"

namespace {

using engine::Text;
using engine::TextAnchor;

class TextLayoutTest : public window_test::DrawTest {
 protected:
  Text* Label(const std::string& s, int size = 20) {
    auto* t = Box("Label", nullptr, {400, 300}, {200, 100})->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    return t;
  }
  engine::TextLayout Layout(Text* t, engine::Rect rect = {0, 0, 200, 100}) {
    return engine::LayoutText(glyphs_, *t, rect, 1.0f);
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
  Text* t = Label("the quick brown fox jumps over the lazy dog");
  auto layout = Layout(t);
  ASSERT_GE(layout.lineWidths.size(), 2u);
  for (float w : layout.lineWidths) EXPECT_LE(w, 200.0f);
  // Once overflow is allowed nothing wraps, so the sentence becomes a single line wider than the
  // rectangle.
  t->horizontalOverflow = Text::Overflow::Overflow;
  EXPECT_EQ(Layout(t).lineWidths.size(), 1u);
  EXPECT_GT(Layout(t).lineWidths[0], 200.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLinesInTheRectangle) {
  Text* t = Label("Hi");
  struct Case {
    TextAnchor anchor;
    bool right, bottom;
  } cases[] = {{TextAnchor::UpperLeft, false, false}, {TextAnchor::LowerRight, true, true}};
  for (const Case& c : cases) {
    t->alignment = c.anchor;
    auto layout = Layout(t);
    // One quad for each letter; the indexing below relies on exactly two.
    ASSERT_EQ(layout.quads.size(), 2u);
    float left = layout.quads.front().min.x, right = layout.quads.back().max.x;
    float top = std::max(layout.quads[0].max.y, layout.quads[1].max.y);
    float bottom = std::min(layout.quads[0].min.y, layout.quads[1].min.y);
    if (c.right)
      EXPECT_NEAR(right, 200.0f, 3.0f);
    else
      EXPECT_NEAR(left, 0.0f, 3.0f);
    if (c.bottom)
      EXPECT_LT(bottom, 10.0f);
    else
      EXPECT_GT(top, 85.0f);
  }
}

TEST_F(TextLayoutTest, BestFitShrinksAndTruncationDropsLinesBelow) {
  Text* t = Label("one two three four five six seven eight nine ten", 40);
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = 40;
  auto fitted = Layout(t);
  EXPECT_LT(fitted.fontSize, 40);
  EXPECT_GE(fitted.fontSize, 8);
  EXPECT_LE(fitted.height, 100.0f);

  // At the fixed size of 40 the text needs more than 100 units of height, as the last check shows,
  // so here the lines that do not fit are dropped.
  t->resizeTextForBestFit = false;
  auto cut = Layout(t);
  EXPECT_LE(cut.height, 100.0f);
  t->verticalOverflow = Text::Overflow::Overflow;
  EXPECT_GT(Layout(t).height, 100.0f);
}

TEST_F(TextLayoutTest, RichTextRunsAndUtf8) {
  Text* t = Label("<b>é</b><i>x</i>");
  auto layout = Layout(t);
  // Tags make no quads, and the two bytes of é make one.
  ASSERT_EQ(layout.quads.size(), 2u);
  EXPECT_EQ(layout.quads[0].slant, 0.0f);
  EXPECT_GT(layout.quads[1].slant, 0.0f);
  EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9\xFF"), (std::u32string{U'a', U'\u00E9', 0xFFFD}));
  // A sequence cut short gives one replacement character for each of its bytes, so E2 82 yields
  // two.
  EXPECT_EQ(engine::DecodeUtf8("\xE2\x82"), (std::u32string{0xFFFD, 0xFFFD}));
}

}  // namespace
