#pragma once
// Draws one frame of an engine into the current GL context: every enabled camera in depth order
// (each into its target texture or its part of the screen, cleared as its flags say), then the
// UI canvases on top. Screenshots read the finished frame back as PNG.
#include <memory>
#include <string>

#include "engine/window/canvas_drawer.h"
#include "engine/window/draw_list.h"
#include "engine/window/gl_device.h"
#include "engine/window/glyph_atlas.h"
#include "engine/window/scene_drawer.h"

namespace engine {

class Engine;

class FrameRenderer {
 public:
  // Fonts come from the engine's assets folder ("fonts/").
  explicit FrameRenderer(Engine& engine);

  void Draw(int width, int height);
  // The last frame drawn, as a PNG file (written whole or not at all).
  bool SaveScreenshot(const std::string& path, int width, int height, std::string* error);

  struct Stats {
    int cameras = 0;
    std::size_t sceneDraws = 0;
    std::size_t uiTriangles = 0;
    std::size_t uiBatches = 0;
  };
  const Stats& stats() const { return stats_; }
  // What draws the cameras' worlds (its tint hook colours objects).
  SceneDrawer& scene() { return scene_; }

 private:
  Engine& engine_;
  GlyphAtlas glyphs_;
  CanvasDrawer canvas_;
  SceneDrawer scene_;
  GlDevice device_;
  DrawList ui_;
  SceneDrawList world_;
  Stats stats_;
};

}  // namespace engine
