/*
 * Builds a zoom camera, a raw image and a glass on a 1920 x 1080 scene, then checks what the
 * camera draws into and where the glass comes to rest. MakeGlass wires the parts while the object
 * is inactive and activates it last, so the glass starts with its fields set. The fixture keeps
 * the camera and image of the latest glass made.
 */
#include "game/ui/widgets/glass.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/common/ui_scene.h"

namespace {

class GlassTest : public testing_support::UiScene {
 protected:
  GlassTest() : UiScene(1920, 1080) {}

  // A glass of `size` world units standing at `position`, outside any canvas.
  game::Glass* MakeGlass(glm::vec3 position, glm::vec2 size, int width = 0, int height = 0,
                         float zoom = 2.0f) {
    camera_ = engine::GameObject::Create("Zoom")->AddComponent<engine::Camera>();
    // Starts disabled so that a camera found enabled later was switched on by the glass.
    camera_->SetEnabled(false);
    engine::GameObject* go = engine::CreateUIObject("Glass");
    go->SetActive(false);
    auto* rt = engine::AsRectTransform(go->transform());
    rt->SetSizeDelta(size);
    rt->SetPosition(position);
    image_ = go->AddComponent<engine::RawImage>();
    auto* glass = go->AddComponent<game::Glass>();
    glass->width = width;
    glass->height = height;
    glass->zoom = zoom;
    glass->zoomCamera = camera_;
    glass->textureImage = image_;
    glass->inertia.SetTime(0.1f);
    go->SetActive(true);
    return glass;
  }
  engine::Camera* camera_ = nullptr;
  engine::RawImage* image_ = nullptr;
};

TEST_F(GlassTest, RendersTheZoomedCameraIntoATextureOfTheScreensSize) {
  auto* glass = MakeGlass({0, 0, 0}, {2, 2}, 0, 512, 4.0f);
  ASSERT_NE(glass->renderTexture(), nullptr);
  EXPECT_EQ(glass->renderTexture()->width(), 1920);
  EXPECT_EQ(glass->renderTexture()->height(), 512);
  EXPECT_EQ(glass->renderTexture()->depth(), 24);
  EXPECT_EQ(camera_->targetTexture(), glass->renderTexture());
  // Half of the 2-unit side divided by the zoom: 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(camera_->orthographicSize(), 0.25f);
  EXPECT_TRUE(camera_->enabled());
  EXPECT_EQ(image_->texture(), glass->renderTexture().get());
}

TEST_F(GlassTest, GlidesToTheOriginKeptWithinItsOwnRange) {
  // The origin lies inside: the glass glides until it stands there.
  auto* inside = MakeGlass({0.5f, -0.5f, 0}, {2, 2});
  Frames();
  EXPECT_EQ(inside->inertia.Target(), glm::vec3(0.0f));
  EXPECT_NE(inside->transform()->position(), glm::vec3(0.0f)) << "glides, does not jump";
  Seconds(2.0f);
  EXPECT_NEAR(glm::length(inside->transform()->position()), 0.0f, 1e-3f);

  // Outside: the target is the nearest point of the range the rectangle covers.
  auto* outside = MakeGlass({5, 3, 0}, {2, 2});
  // The square covers x 4..6 and y 2..4, so the point nearest the origin is its corner (4, 2).
  Frames();
  EXPECT_EQ(outside->inertia.Target(), glm::vec3(4, 2, 0));
}

}  // namespace
