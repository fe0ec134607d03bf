#include "game/battle/camera/game_camera_focus.h"

#include <gtest/gtest.h>

#include "tests/common/test_engine_def.h"

#include "engine/runtime/engine.h"
#include "tests/common/glm_expect.h"
#include "tests/game/battle/camera/camera_tuning.h"

namespace {

using game::GameCameraFocus;

constexpr float kAspect = 16.0f / 9.0f;

// The shared tuning with the view shifted up by a tenth.
game::CameraParams Params() {
  game::CameraParams p = camera_testing::Tuning();
  p.ShiftY = 0.1f;
  return p;
}

using test_support::ExpectNear;

class GameCameraFocusTest : public ::testing::Test {
 protected:
  engine::Engine engine_{testing_support::TestEngineDef()};
  game::CameraParams params_ = Params();
  GameCameraFocus focus_{params_, kAspect};
};

// Expected positions worked out by hand from the framing rules (kept here with the steps for
// the first two). Tilt 50, Fov 40, HeightFactor 0.8 give fov = 32, ySmallAngle = 16 - 40 = -24
// and yBigAngle = 56 degrees; titans at z = -15 and 15 raised by 2 put the plane centre at
// (0, 2, 0) with axes x and z.
TEST_F(GameCameraFocusTest, CameraPositionsForBothFramingCases) {
  struct Case {
    const char* what;
    glm::vec3 from, to;
    engine::Rect rect;
    glm::vec3 expected;
  } cases[] = {
      // Taller than the view (10 / 16 < 16/9 / 0.8): a = 16 / (1 + tan 56 / tan -24) = -6.867,
      // dist = a / tan -24 = 15.424 above the plane, y = -8 + a; the shift adds
      // dist * tan 40 * 0.1 = 1.294 backwards.
      {"height case", {0, 0, -15}, {0, 0, 15}, {-5, -8, 10, 16}, {0.0f, 17.4242f, -16.1615f}},
      // Wider (30 / 4): dist = 15 / tan(16/9 * 40 / 2) = 21.00 back along the view axis
      // (0, sin 50, -cos 50); the view reaches 10.77 beyond the centre, within MaxViewY.
      {"width case", {0, 0, -15}, {0, 0, 15}, {-15, -2, 30, 4}, {0.0f, 18.0763f, -15.2506f}},
      // The same far up the axis: centre 25 + 10.77 reaches past 30, so the focus point moves
      // back to y = 30 - 10.77.
      {"width case past MaxViewY",
       {0, 0, -15},
       {0, 0, 15},
       {-15, 23, 30, 4},
       {0.0f, 18.0763f, 3.9880f}},
      {"height case, diagonal titans",
       {-10, 0, -10},
       {10, 0, 10},
       {-3, -6, 8, 12},
       {-7.8638f, 13.5681f, -9.2781f}},
      {"width case, diagonal titans",
       {-10, 0, -10},
       {10, 0, 10},
       {-15, -2, 30, 4},
       {-10.7838f, 18.0763f, -10.7838f}},
  };
  for (const Case& c : cases) {
    focus_.Init(c.from, c.to);
    ExpectNear(focus_.GetCameraPos(c.rect), c.expected, c.what, 1e-3f);
  }
}

TEST_F(GameCameraFocusTest, ARectangleOfExactlyTheViewProportionsUsesTheHeightCase) {
  GameCameraFocus wide(params_, 2.0f);  // the view's proportions: 2 / 0.8 = 2.5
  wide.Init({0, 0, -15}, {0, 0, 15});
  ExpectNear(wide.GetCameraPos(engine::Rect(-5, -2, 10, 4)), {0.0f, 5.856f, -4.0404f},
             "10 x 4 at aspect 2", 1e-3f);
}

TEST_F(GameCameraFocusTest, GeometryOfTheTitanAxis) {
  focus_.Init({-10, 0, -10}, {10, 0, 10});
  const auto& g = focus_.geometry();
  const float r = 1.0f / std::sqrt(2.0f);
  ExpectNear(g.from, {-10, 2, -10}, "F is raised by 2", 1e-3f);
  ExpectNear(g.plane.normal, {0, 1, 0}, "level titans: the normal points up", 1e-3f);
  EXPECT_NEAR(g.plane.distance, -2.0f, 1e-5f);
  ExpectNear(g.planeCenter, {0, 2, 0}, "C", 1e-3f);
  ExpectNear(g.planeRot * glm::vec3(0, 0, 1), {r, 0, r}, "plane z is the titan axis", 1e-3f);
  ExpectNear(g.planeRot * glm::vec3(1, 0, 0), {r, 0, -r}, "plane x", 1e-3f);
  const glm::vec3 forward = g.camRot * glm::vec3(0, 0, 1);
  const float c = std::cos(50.0f * 0.017453292f), s = std::sin(50.0f * 0.017453292f);
  ExpectNear(forward, {c * r, -s, c * r}, "the camera looks down the axis at the tilt", 1e-3f);
  EXPECT_NEAR(g.ySmallAngle, -24.0f * 0.017453292f, 1e-5f);
  EXPECT_NEAR(g.yBigAngle, 56.0f * 0.017453292f, 1e-5f);
  EXPECT_NEAR(g.xAngle, kAspect * 40.0f * 0.017453292f, 1e-5f);
  // Plane coordinates: (x, z) of the point projected along the normal, relative to C.
  const glm::vec2 p = focus_.titanGroup()->ProjectPosition({10, 7, 10});
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, std::sqrt(200.0f), 1e-4f);
}

TEST_F(GameCameraFocusTest, RectangleClampTable) {
  struct Case {
    const char* what;
    engine::Rect group, framed;
  } cases[] = {
      {"one unit: margins, then the minimum size", {0, 0, 0, 0}, {-5, -5, 10, 10}},
      {"pushed back from the right bound", {9, 0, 0, 0}, {0, -5, 10, 10}},
      {"pushed back from the left and upper bounds", {-9, 19, 0, 0}, {-10, 10, 10, 10}},
      {"already large enough and inside", {-4, -3, 12, 14}, {-5, -4, 14, 16}},
      {"wider than the bounds: upper edge on the bound", {-20, -1, 40, 2}, {-32, -5, 42, 10}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameCameraFocus::FrameRect(c.group, params_), c.framed) << c.what;
}

TEST_F(GameCameraFocusTest, GroupChoiceTable) {
  using G = GameCameraFocus::GroupChoice;
  struct Case {
    bool wholeArena, tutorial, unitsValid;
    G group;
  } cases[] = {
      {false, false, true, G::Units},   {false, false, false, G::Titans},
      {true, false, true, G::Titans},   {true, false, false, G::Titans},
      {false, true, true, G::Tutorial}, {false, true, false, G::Tutorial},
      {true, true, true, G::Tutorial},  {true, true, false, G::Tutorial},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameCameraFocus::ChooseGroup(c.wholeArena, c.tutorial, c.unitsValid), c.group)
        << c.wholeArena << c.tutorial << c.unitsValid;
}

TEST_F(GameCameraFocusTest, GroupRectangleBoundsItsValidTargetsAndKeepsItWhenEmpty) {
  focus_.Init({0, 0, -15}, {0, 0, 15});
  auto* group = focus_.unitGroup();
  EXPECT_FALSE(group->Valid());
  group->AddPoint({3, 0, 4});
  group->Update();
  EXPECT_EQ(group->Rect(), engine::Rect(3, 4, 0, 0)) << "one target: a rectangle of size zero";
  group->AddPoint({-1, 9, 6});
  group->AddPoint({2, 0, -5});
  group->Update();
  EXPECT_EQ(group->Rect(), engine::Rect::MinMaxRect(-1, -5, 3, 6));
  EXPECT_EQ(group->ValidTargets(), 3);
}

TEST_F(GameCameraFocusTest, TuningIsReadLiveButTheAspectIsTakenOnce) {
  focus_.Init({0, 0, -15}, {0, 0, 15});
  focus_.unitGroup()->AddPoint({0, 0, 0});
  const glm::vec3 before = focus_.GetCameraPos(false, false);
  params_.Tilt = 60.0f;
  const glm::vec3 tilted = focus_.GetCameraPos(false, false);
  EXPECT_GT(glm::length(tilted - before), 0.1f);
  EXPECT_NEAR(focus_.geometry().ySmallAngle, (16.0f - 30.0f) * 0.017453292f, 1e-5f);
  EXPECT_FLOAT_EQ(focus_.camAspect(), kAspect);
}

}  // namespace
