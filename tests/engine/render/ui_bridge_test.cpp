/*
 * Checks the connection between the render side and the UI: images find atlas sprites by name,
 * canvases follow the screen size, raw images show textures, and cameras serve canvases. The
 * fixture writes one atlas and connects the two sides before a test starts. Screen changes and
 * cameras go through the helper functions of the render tests, so this source needs neither header
 * itself.
 */
#include "engine/render/ui_bridge.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/render/error_counter.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/engine/render/screen_helper.h"

namespace {

class UiBridgeTest : public ::testing::Test {
 protected:
  // Declared with its initializer, so the engine exists before the constructor body sets the
  // screen and connects to it.
  engine::Engine engine_{render_testing::TestDef("ui_bridge")};

  UiBridgeTest() {
    render_testing::SetScreen(200, 100);
    const auto folder = std::filesystem::path(engine_.def().assetsPath) / "atlases";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Skills.json") << R"({"sprites": [
        {"name": "skill 01-000", "rect": [0, 0, 96, 48], "border": [1, 2, 3, 4]}]})";
    // Runs after the screen was set, so the canvases have to pick up a size that was already there
    // and not just later changes.
    engine::ConnectRenderToUI(engine_);
  }
  engine::Image* MakeImage() {
    auto* go = engine::GameObject::Create("Icon");
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Image>();
  }
};

TEST_F(UiBridgeTest, ImagesFindAtlasSpritesAndMissesAreReportedOnce) {
  engine::Image* image = MakeImage();
  // The sprite name comes first and the atlas second, the other way round from Sprites::Find.
  image->SetSprite("skill 01-000", "Skills");
  ASSERT_TRUE(image->hasSprite());
  EXPECT_EQ(image->spriteInfo().size, glm::vec2(96, 48));
  EXPECT_EQ(image->spriteInfo().border, glm::vec4(1, 2, 3, 4));

  render_testing::ErrorCounter errors;
  image->SetSprite("skill 09-009", "Skills");
  // A miss clears the sprite that was set before; the image does not keep showing the old one.
  EXPECT_FALSE(image->hasSprite());
  image->SetSprite("a", "NoAtlas");
  EXPECT_FALSE(image->hasSprite());
  // One error per miss, from the image (the library stays quiet for it).
  EXPECT_EQ(errors.errors, 2);
  EXPECT_NE(errors.last.find("NoAtlas"), std::string::npos);
}

TEST_F(UiBridgeTest, CanvasesFollowTheScreenAndRawImagesShowTextures) {
  auto* canvases = engine::CanvasRegistry::Current();
  EXPECT_EQ(canvases->screenSize(), glm::vec2(200, 100));
  render_testing::SetScreen(1280, 720);
  EXPECT_EQ(canvases->screenSize(), glm::vec2(1280, 720));
  engine::ConnectRenderToUI(engine_);  // a second call adds nothing

  auto texture = engine::Texture2D::Create(64, 32);
  auto* go = engine::GameObject::Create("Raw");
  auto* rt = go->AddComponent<engine::RectTransform>();
  auto* raw = go->AddComponent<engine::RawImage>();
  raw->SetTexture(texture.get());
  // Takes the size from the 64 x 32 texture. The local shared_ptr keeps that texture alive, since
  // the image was given a plain pointer.
  raw->SetNativeSize();
  EXPECT_EQ(raw->texture(), texture.get());
  EXPECT_EQ(rt->sizeDelta(), glm::vec2(64, 32));
}

TEST_F(UiBridgeTest, CamerasServeCanvases) {
  engine::GameObject* go = nullptr;
  engine::CanvasCamera* cam = render_testing::MakeCamera(go);
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  canvas->SetWorldCamera(cam);
  EXPECT_EQ(canvas->worldCamera(), cam);
  glm::vec3 origin, direction;
  canvas->worldCamera()->ScreenPointToRay({100, 50}, origin, direction);
  // (100, 50) is the middle of the 200 x 100 screen, so the ray runs straight along the camera's
  // +z axis. In the other direction, a point on that axis lands at x = 100.
  EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
  EXPECT_NEAR(canvas->worldCamera()->WorldToScreenPoint({0, 0, 10}).x, 100.0f, 1e-3f);
  // The canvas holds the camera by handle: a destroyed camera is gone, not dangling.
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(canvas->worldCamera(), nullptr);
}

}  // namespace
