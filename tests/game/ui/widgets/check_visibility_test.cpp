#include "game/ui/widgets/check_visibility.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "tests/common/ui_scene.h"

namespace {

// An orthographic camera at the origin looking along +z, 5 units of half height on an 800 x 600
// screen: 60 pixels a unit; the view spans x in -6.67..6.67 and y in -5..5.
class CheckVisibilityTest : public testing_support::UiScene {
 protected:
  void SetUp() override {
    camera_ = engine::GameObject::Create("View")->AddComponent<engine::Camera>();
    camera_->SetOrthographic(true);
    camera_->SetOrthographicSize(5.0f);
    badge_ = engine::GameObject::Create("Badge");
    engine::GameObject* go = engine::CreateUIObject("Checker");
    go->SetActive(false);
    rect_ = engine::AsRectTransform(go->transform());
    rect_->SetSizeDelta({60, 120});
    rect_->SetPosition({0, 0, 10});
    checker_ = go->AddComponent<game::CheckVisibility>();
    checker_->viewCamera = camera_;
    checker_->objectToSwitch = badge_;
    go->SetActive(true);
    Frames();
  }
  engine::Camera* camera_ = nullptr;
  engine::GameObject* badge_ = nullptr;
  engine::RectTransform* rect_ = nullptr;
  game::CheckVisibility* checker_ = nullptr;
};

TEST_F(CheckVisibilityTest, BoxIsTheRectangleInWorldUnits) {
  EXPECT_FLOAT_EQ(checker_->UIUnitToWorldUnit(), 60.0f);
  EXPECT_EQ(checker_->buttonBounds().size(), glm::vec3(1, 2, 1));
  EXPECT_EQ(checker_->buttonBounds().center, glm::vec3(0, 0, 10));
}

TEST_F(CheckVisibilityTest, SwitchesWithinOneIntervalOfLeavingAndComingBack) {
  EXPECT_TRUE(badge_->activeSelf());
  rect_->SetPosition({20, 0, 10});
  Seconds(0.1f);
  EXPECT_FALSE(badge_->activeSelf()) << "off within 0.1 s";
  rect_->SetPosition({7.0f, 0, 10});  // the box's left half is inside the view again
  Seconds(0.1f);
  EXPECT_TRUE(badge_->activeSelf()) << "on within 0.1 s";
  rect_->SetPosition({0, 0, -5});  // behind the camera
  Seconds(0.1f);
  EXPECT_FALSE(badge_->activeSelf());
}

TEST_F(CheckVisibilityTest, DeactivatingTheCheckerEndsTheChecksForGood) {
  checker_->gameObject()->SetActive(false);
  rect_->SetPosition({20, 0, 10});
  checker_->gameObject()->SetActive(true);
  Seconds(1.0f);
  EXPECT_TRUE(badge_->activeSelf());
}

}  // namespace
