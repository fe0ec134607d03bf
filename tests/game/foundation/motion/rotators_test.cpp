/*
 * Steps a real engine at 60 frames a second and reads the z angle of each rotator's transform.
 * Angles read back within 0..360, so clockwise turns appear as 360 minus the amount turned.
 */
#include "game/foundation/motion/rotators.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

class RotatorsTest : public game_testing::EngineTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f);
  }
  static float Z(engine::Component* c) { return c->transform()->localEulerAngles().z; }
};

TEST_F(RotatorsTest, ContinuousRotations) {
  auto* rotate = engine::GameObject::Create("A")->AddComponent<Rotate>();
  auto* simple = engine::GameObject::Create("B")->AddComponent<SimpleRotation>();
  EXPECT_EQ(simple->mult, -1);  // clockwise by default
  Frames(60);
  EXPECT_NEAR(Z(rotate), 10, 0.05);
  // One second of clockwise turning covers 50 degrees, read back as 310.
  EXPECT_NEAR(Z(simple), 310, 0.1);
}

TEST_F(RotatorsTest, StepRotateTurnsInWholeDegreeSteps) {
  auto* go = engine::GameObject::Create("C");
  // The object stays inactive until the fields are set, because activation takes the first step at
  // once.
  go->SetActive(false);
  auto* step = go->AddComponent<StepRotate>();
  step->steps = 7;
  step->clockwise = true;
  go->SetActive(true);  // first step at once
  // 360 / 7 is 51.43, cut to 51 whole degrees, so two steps make 102.
  EXPECT_NEAR(Z(step), 360 - 51, 1e-3);
  Frames(7);  // 0.1 s later the next
  EXPECT_NEAR(Z(step), 360 - 102, 1e-3);
  step->SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(Z(step), 360 - 102, 1e-3);

  auto* defaults = engine::GameObject::Create("D")->AddComponent<StepRotate>();
  EXPECT_NEAR(Z(defaults), 72, 1e-3);  // 360 / 5, counter-clockwise
}

}  // namespace
}  // namespace game
