#include "game/ui/widgets/joysticks/ui_virtual_joystick.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/common/ui_scene.h"

namespace {

// A 200 x 200 joystick centred at (200, 200) with a 50 x 50 handle in its
// middle.
class JoystickTest : public testing_support::UiScene {
 protected:
  template <class J>
  J* Make(std::string_view name) {
    engine::RectTransform* rt = Box(name, {200, 200}, {200, 200});
    engine::GameObject* go = rt->gameObject();
    go->SetActive(false);
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::CanvasGroup>();
    engine::RectTransform* handle = Box("Handle", {100, 100}, {50, 50}, rt);
    handle->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
    auto* j = go->AddComponent<J>();
    j->container = rt;
    j->handler = handle;
    j->OnValueChanged.Add(
        [this](game::UIVirtualJoystickBase*, glm::vec2 axis) { values_.push_back(axis); });
    go->SetActive(true);
    Frames();
    return j;
  }
  std::vector<glm::vec2> values_;
};

TEST_F(JoystickTest, ThumbStickDeadZoneRimAndRelease) {
  auto* stick = Make<game::UIVirtualJoystick>("Stick");
  EXPECT_FLOAT_EQ(stick->GetComponent<engine::CanvasGroup>()->alpha(), 0.75f);
  PointerDown({200, 200});
  // A touch enters (not pressed yet: a zero axis), then presses (the axis at once).
  EXPECT_EQ(values_.size(), 2u);
  Drag({210, 200});  // begins the drag: 0.1 of the radius, inside the dead zone
  EXPECT_EQ(stick->Axis(), glm::vec2(0.0f));
  EXPECT_NEAR(stick->RawAxis().x, 0.1f, 1e-4f);
  Drag({260, 200});
  EXPECT_NEAR(stick->Axis().x, 0.6f, 1e-4f);
  Drag({400, 200});  // past the rim
  EXPECT_NEAR(glm::length(stick->Axis()), 1.0f, 1e-5f);
  EXPECT_NEAR(stick->Center().x, 75.0f, 1e-3f) << "at its travel limit";
  values_.clear();
  PointerUp({400, 200});
  EXPECT_EQ(values_, (std::vector<glm::vec2>{glm::vec2(0.0f), glm::vec2(0.0f)}))
      << "one from the pointer-up, one from the end of the drag";
  Seconds(0.5f);
  EXPECT_NEAR(glm::length(stick->Center()), 0.0f, 1e-3f) << "springs back";
  EXPECT_FLOAT_EQ(stick->GetComponent<engine::CanvasGroup>()->alpha(), 0.75f);
}

TEST_F(JoystickTest, DialFacesTheFingerOrTurnsByItsTurn) {
  auto* dial = Make<game::UIVirtualAngleJoystick>("Dial");
  std::vector<float> angles, turns;
  dial->OnAngleChanged.Add([&](game::UIVirtualAngleJoystick* d, float a) {
    angles.push_back(a);
    turns.push_back(d->Offset());
  });
  // Absolute: the handle faces the finger (its up is the finger's direction).
  PointerDown({200, 200});
  Drag({280, 200});
  EXPECT_NEAR(dial->Angle(), 270.0f, 1e-3f);
  ASSERT_EQ(angles.size(), 1u);
  values_.clear();
  PointerUp({280, 200});
  EXPECT_TRUE(values_.empty()) << "a dial's release raises no value event";
  EXPECT_EQ(dial->Axis(), glm::vec2(0.0f));
  EXPECT_NEAR(dial->Angle(), 270.0f, 1e-3f) << "keeps its rotation";

  // Relative: the first drag event only takes the finger's angle; later ones
  // turn by its turn, the short way across the left.
  dial->mode = game::UIVirtualAngleJoystick::Mode::Relative;
  dial->SetAngle(0.0f);
  angles.clear();
  turns.clear();
  PointerDown({200, 200});
  Drag({120, 210});  // begin drag at about 173 degrees
  EXPECT_TRUE(angles.empty());
  EXPECT_NEAR(dial->Angle(), 0.0f, 1e-3f);
  Drag({120, 190});  // to about 187 degrees (-173): a turn of about 14
  ASSERT_EQ(angles.size(), 1u);
  EXPECT_NEAR(turns[0], 14.25f, 0.1f);
  EXPECT_NEAR(dial->Angle(), 14.25f, 0.1f);
  PointerUp({120, 190});
}

}  // namespace
