#pragma once
// A UI test engine with the render layer connected, a glyph atlas on the game's fonts and a
// canvas drawer, plus helpers that read a draw list back.
#include <algorithm>
#include <set>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/ui_bridge.h"
#include "engine/window/canvas_drawer.h"
#include "engine/window/glyph_atlas.h"
#include "tests/engine/ui/ui_fixture.h"

namespace window_test {

class DrawTest : public ui_test::UiTest {
 protected:
  DrawTest() { engine::ConnectRenderToUI(engine_); }

  const engine::DrawList& Draw() {
    drawer_.Build(list_, {800, 600});
    return list_;
  }
  // A loose sprite of the whole texture, `size` pixels, with a nine-slice border.
  void AddSprite(const std::string& name, glm::vec2 size, glm::vec4 border = glm::vec4(0.0f)) {
    auto texture = engine::Texture2D::Create(static_cast<int>(size.x), static_cast<int>(size.y),
                                             engine::TextureFormat::RGBA32, false);
    textures_.push_back(texture);
    auto sprite =
        engine::Sprite::Create(texture, engine::Rect({0, 0}, size), {0.5f, 0.5f}, 100.0f, border);
    sprite->SetName(name);
    engine_.Service<engine::SpriteLibrary>().Register(sprite);
  }
  engine::Image* ImageBox(const std::string& name, glm::vec2 centre, glm::vec2 size,
                          engine::Transform* parent = nullptr) {
    return Box(name, parent, centre, size)->gameObject()->AddComponent<engine::Image>();
  }

  // Bounds of every vertex of the list: min x, min y, max x, max y.
  static glm::vec4 Bounds(const engine::DrawList& list) {
    glm::vec2 mn{1e9f}, mx{-1e9f};
    for (const auto& v : list.vertices()) {
      mn = glm::min(mn, v.position);
      mx = glm::max(mx, v.position);
    }
    return {mn, mx};
  }
  static std::set<float> Xs(const engine::DrawList& list) {
    std::set<float> xs;
    for (const auto& v : list.vertices()) xs.insert(v.position.x);
    return xs;
  }

  engine::GlyphAtlas glyphs_{MONSTER_TEST_FONTS};
  engine::CanvasDrawer drawer_{engine_, glyphs_};
  engine::DrawList list_;
  std::vector<std::shared_ptr<engine::Texture2D>> textures_;
};

}  // namespace window_test
