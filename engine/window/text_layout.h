#pragma once
// Lays a label's text out in its rectangle: rich-text runs (bold, italic, size, colour), word
// wrap, line spacing, the nine alignments, best fit, and truncation of lines below the
// rectangle. Positions are in the label's local units; glyphs are rasterised at the size they
// cover on screen (`pixelScale` screen pixels per local unit) so text stays sharp when the
// canvas is scaled.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/rect.h"
#include "engine/ui/ui_types.h"

namespace engine {

class GlyphAtlas;
class Text;

struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};  // local units
  Rect uv;
  glm::vec4 color{1.0f};
  float slant = 0.0f;  // x shift per unit of height above the bottom (italic)
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<float> lineWidths;  // local units, one per line shown
  float height = 0.0f;            // of the lines shown
  int fontSize = 0;               // after best fit
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

TextLayout LayoutText(GlyphAtlas& atlas, const Text& label, const Rect& rect, float pixelScale);

}  // namespace engine
