/*
 * Exercises helpers that change one component of a RectTransform, test whether a point lies in its
 * rectangle, and set the alpha of an image. The fixture fixes the screen size and builds a canvas;
 * each test then takes a fresh child from Box(), whose known edges let the expected numbers be
 * worked out by hand.
 */
#include "game/foundation/extensions/rect_transform_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

using RTE = RectTransformExtensions;

class RectTransformExtensionsTest : public game_testing::EngineTest {
 protected:
  RectTransformExtensionsTest() {
    // The echo setting lives outside the fixture object, so the destructor has to turn it back on
    // for later tests.
    engine::Debug::SetEcho(false);
    engine_.Service<engine::CanvasRegistry>().SetScreenSize({800, 600});
    canvasObject_ = engine::CreateUIObject("Canvas");
    canvas_ = canvasObject_->AddComponent<engine::Canvas>();
  }
  ~RectTransformExtensionsTest() override { engine::Debug::SetEcho(true); }

  // A 100 x 50 box whose bottom-left corner is at (10, 20) on the screen.
  engine::RectTransform* Box() {
    engine::GameObject* go = engine::CreateUIObject("Box", canvasObject_->transform());
    auto* rt = engine::AsRectTransform(go->transform());
    // With both anchors in one corner the size delta is the full size, and with the pivot at (0,
    // 0) the anchored position is the bottom-left corner: x spans 10 to 110, y 20 to 70.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({100, 50});
    rt->SetAnchoredPosition({10, 20});
    return rt;
  }

  engine::GameObject* canvasObject_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
};

TEST_F(RectTransformExtensionsTest, AxisSettersChangeOneComponent) {
  auto* rt = Box();
  // Moves both anchors, while SetAnchorMaxY below moves only the upper one. Later checks build on
  // the values left by earlier steps.
  RTE::SetAnchorX(rt, 0.25f);
  EXPECT_EQ(rt->anchorMin(), glm::vec2(0.25f, 0));
  EXPECT_EQ(rt->anchorMax(), glm::vec2(0.25f, 0));
  RTE::SetAnchorMaxY(rt, 1);
  EXPECT_EQ(rt->anchorMax(), glm::vec2(0.25f, 1));
  RTE::SetSizeDeltaY(rt, 7);
  EXPECT_EQ(rt->sizeDelta(), glm::vec2(100, 7));
  RTE::SetPivotX(rt, 0.5f);
  EXPECT_EQ(rt->pivot(), glm::vec2(0.5f, 0));
  RTE::SetAnchoredPositionY(rt, 33);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, 33));
  RTE::SetAnchoredPosition3DZ(rt, 4);
  EXPECT_EQ(rt->anchoredPosition3D(), glm::vec3(10, 33, 4));
}

TEST_F(RectTransformExtensionsTest, ContainsOnAnOverlayCanvas) {
  auto* rt = Box();
  struct Case {
    glm::vec2 point;
    float offset;
    bool inside;
  };
  // A positive offset moves the edges inwards: with 5 the box starts at (15, 25), so (12, 22) is
  // out; with -5 it starts at (5, 15), so (7, 20) is in. At 60 the width would be 100 - 120 = -20.
  const Case cases[] = {
      {{10, 20}, 0, true},                          // left and bottom edges belong to it
      {{110, 40}, 0, false},                        // right edge does not
      {{50, 70}, 0, false},                         // nor the top edge
      {{109, 69}, 0, true},  {{12, 22}, 5, false},  // shrunk by 5 on every side
      {{7, 20}, -5, true},                          // grown by 5
      {{50, 40}, 60, false},                        // more than half the size: empty
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RTE::Contains(rt, c.point, c.offset), c.inside)
        << c.point.x << "," << c.point.y << " offset " << c.offset;
  }
  EXPECT_TRUE(RTE::Contains(rt, canvas_, {50, 40}));
}

TEST_F(RectTransformExtensionsTest, ChangeAlphaKeepsTheColour) {
  auto* image = Box()->gameObject()->AddComponent<engine::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1});
  UIExtensions::ChangeAlpha(image, 0.25f);
  EXPECT_EQ(image->color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
}

}  // namespace
}  // namespace game
