#pragma once
// Turns the enabled canvases of an engine into a draw list, the way the raycaster sees them:
// world and camera canvases first, then overlays, each group by sorting order (hierarchy order
// among equals), and inside a canvas depth-first in hierarchy order (later siblings on top).
//
// - Images: simple; sliced (nine pieces from the sprite's border, the centre left out without
//   fillCenter, borders shrunk to fit a small rectangle); filled horizontally, vertically or
//   radially (90, 180 and 360 degrees from the fill origin, either way round); preserveAspect.
//   An image without a sprite is a plain rectangle of its colour; one whose sprite is missing
//   draws nothing.
// - Raw images: their texture's uvRect, or plain colour without a texture.
// - Images and raw images whose material is "UI/GreyScale" are drawn in shades of grey.
// - Text: the label's rich text laid out on the glyph atlas.
// - Canvas groups multiply their alpha into everything below them (ignoreParentGroups stops
//   at the group).
// - Mask (with a graphic) and RectMask2D clip what is below them to the screen rectangle around
//   their own rectangle (a scissor); nested masks intersect. A mask with showMaskGraphic off does
//   not draw its own graphic.
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/rect.h"
#include "engine/window/draw_list.h"

namespace engine {

class CanvasCamera;
class Engine;
class GlyphAtlas;
class Image;
class RawImage;
class RectTransform;
class Text;

class CanvasDrawer {
 public:
  // The one UI material besides the default: what it is on is drawn in shades of grey.
  static constexpr std::string_view kGreyScaleMaterial = "UI/GreyScale";

  CanvasDrawer(Engine& engine, GlyphAtlas& glyphs) : engine_(engine), glyphs_(glyphs) {}

  // Clears `list` and fills it with this frame's canvases for a screen of `screenSize` pixels.
  void Build(DrawList& list, glm::vec2 screenSize);

 private:
  struct Pass {
    DrawList* list;
    const CanvasCamera* camera;  // null: overlay (world units are screen pixels)
    glm::vec2 screen;
    std::optional<ClipRect> clip;  // of the graphic being drawn
  };
  void Walk(Pass& pass, RectTransform* rt, const glm::mat4& parent, const Rect& parentRect,
            float alpha, const std::optional<ClipRect>& clip);
  void DrawImage(Pass& pass, Image& image, const glm::mat4& m, Rect rect, glm::vec4 color);
  void DrawRawImage(Pass& pass, RawImage& image, const glm::mat4& m, const Rect& rect,
                    glm::vec4 color);
  void DrawText(Pass& pass, Text& text, const glm::mat4& m, const Rect& rect, float alpha);
  // A local rectangle with its texture rectangle, as one quad.
  void Quad(Pass& pass, const glm::mat4& m, const Rect& r, const Rect& uv, glm::vec4 color,
            float slant = 0.0f);
  glm::vec2 ToScreen(const Pass& pass, const glm::mat4& m, glm::vec2 local) const;
  ClipRect ScreenBounds(const Pass& pass, const glm::mat4& m, const Rect& r) const;

  Engine& engine_;
  GlyphAtlas& glyphs_;
};

}  // namespace engine
