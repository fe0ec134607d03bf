/*
 * Checks the camera's conversions between world, viewport and screen, its rays and matrices, its
 * pixel area, the choice of the main camera, and the frustum and ray geometry around it. Expected
 * values come from a 200 x 100 screen and a 90 degree view, which keep the arithmetic simple
 * enough to follow by hand. Most conversions are tested both ways, and the matrices are checked
 * against the same conversions so that the two cannot drift apart.
 */
#include "engine/render/camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/texture.h"
#include "tests/common/glm_expect.h"
#include "tests/engine/render/render_fixture.h"

using engine::Camera;
using engine::GameObject;

namespace {

using test_support::ExpectNear;

class CameraTest : public render_testing::RenderTest {
 protected:
  Camera* MakeCamera(const glm::vec3& position = {0, 0, 0}, const glm::vec3& euler = {0, 0, 0}) {
    auto* go = GameObject::Create("Camera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    // The tangent of half of 90 degrees is 1, so the visible half height equals the depth.
    cam->SetFieldOfView(90.0f);
    return cam;
  }
};

// 200 x 100 screen: aspect 2. With a 90 degree vertical view the half height at depth d is d.
TEST_F(CameraTest, PerspectiveConversionsHitKnownPoints) {
  Camera* cam = MakeCamera();
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  struct Case {
    glm::vec3 world, viewport, screen;
  };
  // The z of viewport and screen points is the depth in world units. For (10, 10, 10) the half
  // width is 20 and the half height 10, which gives viewport 0.5 + 0.5 * 10 / 20 = 0.75 and 1.0,
  // or pixels 150 and 100.
  const Case cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}, {100, 50, 10}},
      {{10, 10, 10}, {0.75f, 1.0f, 10}, {150, 100, 10}},
      {{-20, -10, 10}, {0.0f, 0.0f, 10}, {0, 0, 10}},
      {{1, -0.5f, 2}, {0.625f, 0.375f, 2}, {125, 37.5f, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
  }
  std::vector<glm::vec3> world, batch(4);
  for (const Case& c : cases) world.push_back(c.world);
  // The batch form writes into storage the caller has already sized, here four entries for four
  // cases.
  cam->WorldToViewportPoints(world, batch);
  for (std::size_t i = 0; i < world.size(); ++i) ExpectNear(batch[i], cases[i].viewport);
  // A point behind the camera has a negative depth.
  EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, ConversionsFollowTheCameraTransform) {
  // Ten units up, looking straight down: the origin is in the middle of the view, 10 deep;
  // the camera's up is world +Z, its right world +X.
  Camera* cam = MakeCamera({0, 10, 0}, {90, 0, 0});
  ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
  // The point is 10 to the right of a half width of 20 and 5 up of a half height of 10, so both
  // coordinates come to 0.75.
  ExpectNear(cam->WorldToViewportPoint({10, 0, 5}), {0.75f, 0.75f, 10});
  ExpectNear(cam->ViewportToWorldPoint({0.75f, 0.75f, 10}), {10, 0, 5});
}

TEST_F(CameraTest, OrthographicConversionsIgnoreDepth) {
  Camera* cam = MakeCamera();
  cam->SetOrthographic(true);
  // The size is half the visible height, so with aspect 2 the view spans -10 to 10 across, and x
  // -5 lands at 0.25 at either depth.
  cam->SetOrthographicSize(5.0f);
  for (float depth : {1.0f, 50.0f}) {
    ExpectNear(cam->WorldToViewportPoint({10, 5, depth}), {1.0f, 1.0f, depth});
    ExpectNear(cam->WorldToViewportPoint({-5, 0, depth}), {0.25f, 0.5f, depth});
    ExpectNear(cam->ViewportToWorldPoint({0.25f, 0.5f, depth}), {-5, 0, depth});
  }
  // Pixel 150 of 200 is viewport 0.75, or x 5; the top row is y 5. The rays of an orthographic
  // view are parallel, so position changes the origin and not the direction.
  const engine::Ray ray = cam->ScreenPointToRay(glm::vec2(150, 100));
  ExpectNear(ray.origin, {5, 5, cam->nearClipPlane()});
  ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPointAwayFromTheCamera) {
  Camera* cam = MakeCamera({1, 2, 3});
  cam->SetNearClipPlane(1.0f);
  const engine::Ray centre = cam->ScreenPointToRay(glm::vec2(100, 50));
  ExpectNear(centre.origin, {1, 2, 4});
  ExpectNear(centre.direction, {0, 0, 1});
  // Top right corner: direction (2, 1, 1) normalised.
  const engine::Ray corner = cam->ViewportPointToRay({1, 1, 0});
  // At near distance 1 the half width is 2 and the half height 1, which are added to the camera's
  // position (1, 2, 3) along with 1 in depth.
  ExpectNear(corner.origin, {3, 3, 4});
  ExpectNear(corner.direction, glm::normalize(glm::vec3(2, 1, 1)));
  // Every point along a screen ray projects back to the same pixel.
  const glm::vec3 far = cam->WorldToScreenPoint(corner.GetPoint(7.0f));
  // A looser tolerance than elsewhere, since pixel coordinates in the hundreds magnify float
  // error.
  EXPECT_NEAR(far.x, 200.0f, 1e-3f);
  EXPECT_NEAR(far.y, 100.0f, 1e-3f);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelArea) {
  Camera* cam = MakeCamera();
  // The right half of the screen: 100 x 100 pixels starting at x 100, so the middle of the view is
  // at pixel 150.
  cam->SetRect(engine::Rect(0.5f, 0.0f, 0.5f, 1.0f));
  EXPECT_EQ(cam->pixelWidth(), 100);
  EXPECT_EQ(cam->pixelHeight(), 100);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {150, 50, 10});
  ExpectNear(cam->ScreenToViewportPoint({150, 50, 3}), {0.5f, 0.5f, 3});

  // Back to the full rect, so that the sizes below come from the texture alone.
  cam->SetRect(engine::Rect(0, 0, 1, 1));
  cam->SetTargetTexture(engine::RenderTexture::Create(64, 32));
  EXPECT_EQ(cam->pixelWidth(), 64);
  EXPECT_EQ(cam->pixelHeight(), 32);
  // An explicit aspect overrides the one from the pixel area until ResetAspect; 64 / 32 then gives
  // 2 again.
  cam->SetAspect(1.5f);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // The view angle is clamped, so 500 reads back as 179.
  EXPECT_FLOAT_EQ((cam->SetFieldOfView(500.0f), cam->fieldOfView()), 179.0f);
}

// The matrices a window layer draws with agree with the conversions.
TEST_F(CameraTest, MatricesMatchViewportConversions) {
  Camera* cam = MakeCamera({3, 4, -5}, {20, 40, 0});
  for (bool ortho : {false, true}) {
    cam->SetOrthographic(ortho);
    // The product applies right to left: world to camera first, then projection.
    const glm::mat4 m = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (const glm::vec3 p : {glm::vec3(0, 0, 10), glm::vec3(5, -2, 20), glm::vec3(-3, 6, 4)}) {
      const glm::vec4 clip = m * glm::vec4(p, 1.0f);
      const glm::vec3 ndc = glm::vec3(clip) / clip.w;
      const glm::vec3 v = cam->WorldToViewportPoint(p);
      // Viewport coordinates run from 0 to 1 and normalised ones from -1 to 1, hence v * 2 - 1.
      // Depth is left out, because the viewport's z is a distance and not a normalised value.
      EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f) << ortho;
      EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f) << ortho;
    }
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* untagged = MakeCamera();
  // An enabled camera without the tag is not a fallback.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera();
  first->gameObject()->SetTag("MainCamera");
  Camera* second = MakeCamera();
  second->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  untagged->SetDepth(-1.0f);
  // Cameras that are disabled or on an inactive object drop out of the list as well.
  EXPECT_THAT(Camera::allCameras(), testing::ElementsAre(untagged));
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  Camera* cam = MakeCamera();
  EXPECT_TRUE(cam->Culls(0) && cam->Culls(31));
  cam->SetCullingMask(1 << 8);
  EXPECT_TRUE(cam->Culls(8));
  EXPECT_FALSE(cam->Culls(0));
  // Culls is true for a layer in the mask. Layers end at 31, so 32 must give false rather than
  // shift past the width of the mask.
  EXPECT_FALSE(cam->Culls(32));
}

TEST_F(CameraTest, FrustumPlanesTestBoxes) {
  Camera* cam = MakeCamera();
  cam->SetNearClipPlane(1.0f);
  cam->SetFarClipPlane(100.0f);
  const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*cam);
  // Normals point inwards: the middle of the view is on the positive side of every plane.
  for (const auto& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 50}), 0.0f);
  EXPECT_NEAR(planes[4].GetDistanceToPoint({0, 0, 1}), 0.0f, 1e-4f);    // near
  EXPECT_NEAR(planes[5].GetDistanceToPoint({0, 0, 100}), 0.0f, 1e-3f);  // far
  struct Case {
    glm::vec3 centre, size;
    bool visible;
  };
  // The size is the full extent. The box at x 20.5 with size 2 begins at 19.5, inside the half
  // width of 20 at depth 10, so it counts as visible although its centre is outside.
  const Case cases[] = {
      {{0, 0, 10}, {1, 1, 1}, true},       // in the middle
      {{0, 0, -10}, {1, 1, 1}, false},     // behind
      {{30, 0, 10}, {1, 1, 1}, false},     // right of the view (half width 20 at depth 10)
      {{20.5f, 0, 10}, {2, 2, 2}, true},   // straddles the right plane
      {{0, 0, 0.5f}, {1, 1, 1}, true},     // crosses the near plane
      {{0, 0, 150}, {10, 10, 10}, false},  // beyond the far plane
      {{0, 12, 10}, {1, 1, 1}, false},     // above (half height 10)
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::GeometryUtility::TestPlanesAABB(planes, engine::Bounds(c.centre, c.size)),
              c.visible)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

TEST(Geometry, PlaneAndBoundsRayTests) {
  // Built from a normal and a point on the plane, so it lies at y 2, and a ray going down from y
  // 10 meets it after 8.
  const engine::Plane ground({0, 1, 0}, glm::vec3(0, 2, 0));
  float enter = 0;
  EXPECT_TRUE(ground.Raycast(engine::Ray({0, 10, 0}, {0, -1, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 8.0f);
  // Plane behind the ray: false, with the negative distance; parallel: false and 0.
  EXPECT_FALSE(ground.Raycast(engine::Ray({0, 10, 0}, {0, 1, 0}), enter));
  EXPECT_FLOAT_EQ(enter, -8.0f);
  EXPECT_FALSE(ground.Raycast(engine::Ray({0, 10, 0}, {1, 0, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 0.0f);

  engine::Bounds box({0, 0, 0}, {2, 2, 2});
  float d = -1;
  EXPECT_TRUE(box.IntersectRay(engine::Ray({0, 0, -5}, {0, 0, 1}), d));
  EXPECT_FLOAT_EQ(d, 4.0f);
  EXPECT_TRUE(box.IntersectRay(engine::Ray({0, 0, 0}, {1, 0, 0}), d));
  // A ray that starts inside the bounds hits at distance 0.
  EXPECT_FLOAT_EQ(d, 0.0f);
  EXPECT_FALSE(box.IntersectRay(engine::Ray({0, 5, -5}, {0, 0, 1})));
  // Growing to a point moves just the sides it lies beyond: max x goes from 1 to 3 and the rest
  // stays.
  box.Encapsulate(glm::vec3(3, 0, 0));
  EXPECT_EQ(box.min(), glm::vec3(-1, -1, -1));
  EXPECT_EQ(box.max(), glm::vec3(3, 1, 1));
}

}  // namespace
