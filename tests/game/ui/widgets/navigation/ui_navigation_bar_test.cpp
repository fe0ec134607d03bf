/*
 * Builds a navigation bar in a window scene and drives it through simulated pointer input and its
 * own setters. The fixture wires all parts of the bar before switching it on, then leaves the
 * pointer over it. The tests subscribe to the bar's events, collect what arrives in local
 * variables, let frames or seconds pass and compare the result.
 */
#include "game/ui/widgets/navigation/ui_navigation_bar.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "tests/game/ui/windows/window_fixture.h"

namespace {

// A bar across the screen from y 50 to 250: three dials, the north button, zoom
// buttons and a zoom slider from 0 to 10.
class NavigationBarTest : public testing_support::WindowScene {
 protected:
  // The object stays inactive until its last field is assigned, so the bar first becomes active
  // fully wired.
  void SetUp() override {
    engine::RectTransform* rt = Box("Bar", {400, 150}, {800, 200});
    engine::GameObject* go = rt->gameObject();
    go->SetActive(false);
    go->AddComponent<engine::CanvasGroup>();
    auto* window = go->AddComponent<game::UIAnimatedWindow>();
    window->SetAnimTime(0.2f);
    window->SetStartsVisible(true);
    bar_ = go->AddComponent<game::UINavigationBar>();
    bar_->background = rt;
    bar_->compassJoystick = Dial("Compass", {100, 150}, rt);
    bar_->viewJoystick = Dial("View", {300, 150}, rt);
    bar_->moveJoystick = Dial("Move", {500, 150}, rt);
    bar_->northButton = MakeButton("North", {700, 200}, rt);
    bar_->zoomUp = MakeButton("ZoomUp", {650, 100}, rt);
    bar_->zoomDown = MakeButton("ZoomDown", {750, 100}, rt);
    auto* slider =
        Box("Zoom", {700, 150}, {100, 20}, rt)->gameObject()->AddComponent<engine::Slider>();
    // The range is widened before the value is written, because a slider limits what it is given;
    // 5 leaves room to step both ways.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(5);
    bar_->zoomSlider = slider;
    go->SetActive(true);
    // The pointer starts inside the bar, so the fade test begins at full alpha.
    engine_.input().InjectMousePosition({400, 150});
    Frames();
  }
  // A dial 150 pixels wide is its own container, and its handle rests in the middle at (75, 75).
  // Drag offsets are therefore read against a half width of 75.
  game::UIVirtualAngleJoystick* Dial(std::string_view name, glm::vec2 at,
                                     engine::Transform* parent) {
    engine::RectTransform* rt = Box(name, at, {150, 150}, parent);
    rt->gameObject()->AddComponent<engine::Image>();
    engine::RectTransform* handle = Box("Handle", {75, 75}, {20, 20}, rt);
    auto* j = rt->gameObject()->AddComponent<game::UIVirtualAngleJoystick>();
    j->container = rt;
    j->handler = handle;
    return j;
  }
  engine::Button* MakeButton(std::string_view name, glm::vec2 at, engine::Transform* parent) {
    engine::RectTransform* rt = Box(name, at, {60, 40}, parent);
    rt->gameObject()->AddComponent<engine::Image>();
    return rt->gameObject()->AddComponent<engine::Button>();
  }
  float Alpha() { return bar_->Window()->canvasGroup()->alpha(); }
  game::UINavigationBar* bar_ = nullptr;
};

// From 190 the short way is up by 170 to 360, not down by 190; from 170 it is down to 0. The event
// must come with the tap, before the turn has run.
TEST_F(NavigationBarTest, NorthTurnsTheShortWayAndTellsAtOnce) {
  struct Case {
    float from, to;
  };
  for (Case c : {Case{190, 360}, Case{170, 0}}) {
    SCOPED_TRACE(c.from);
    bar_->SetCompassAngle(c.from);
    int norths = 0;
    auto token = bar_->OnNorthClick.Add([&](game::UINavigationBar*) { ++norths; });
    Tap("North");
    EXPECT_EQ(norths, 1);
    Seconds(0.1f);
    const float mid = bar_->compassJoystick->Angle();
    EXPECT_TRUE(c.to > c.from ? mid > c.from : mid < c.from) << mid;
    Seconds(0.5f);
    // Taken modulo 360, since the upward turn may end on 360 and the downward one on 0.
    EXPECT_NEAR(std::fmod(bar_->compassJoystick->Angle(), 360.0f), 0.0f, 1e-2f);
    // The handler holds a reference to this round's counter, so it must go before the counter
    // does.
    bar_->OnNorthClick.Remove(token);
  }
}

TEST_F(NavigationBarTest, HeldDialsReportEveryFrameAndTheCompassItsTurn) {
  std::vector<glm::vec2> views, compass;
  bar_->OnViewChanged.Add([&](game::UINavigationBar*, glm::vec2 a) { views.push_back(a); });
  bar_->OnCompassChanged.Add([&](game::UINavigationBar*, glm::vec2 d) { compass.push_back(d); });
  PointerDown({300, 150});
  Drag({350, 150});
  // Drops what the drag itself reported, so exactly the three still frames are counted.
  views.clear();
  Frames(3);  // held still
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0], views[2]);
  EXPECT_NEAR(views[0].x, 50.0f / 75.0f, 1e-4f);
  PointerUp({350, 150});
  views.clear();
  Frames();
  EXPECT_TRUE(views.empty());

  bar_->compassJoystick->mode = game::UIVirtualAngleJoystick::Mode::Relative;
  PointerDown({100, 150});
  Drag({150, 150});  // 0 degrees: the first event only takes the angle
  Drag({150, 200});  // 45 degrees
  // Two drag events give one report: the first sets the reference angle, the second the
  // difference, 45 - 0, in y.
  ASSERT_EQ(compass.size(), 1u);
  EXPECT_EQ(compass[0].x, 0.0f);
  EXPECT_NEAR(compass[0].y, 45.0f, 1e-3f);
  PointerUp({150, 200});
}

TEST_F(NavigationBarTest, FadesWhenThePointerLeavesButNotWhileADialIsHeld) {
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  PointerDown({500, 150});
  Drag({500, 400});  // off the bar, holding the move dial
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  // At y 400 the pointer is above the bar's top edge at 250, so with the dial released nothing
  // holds the fade back.
  engine_.input().InjectMousePosition({500, 400});
  PointerUp({500, 400});
  Seconds(0.3f);
  EXPECT_NEAR(Alpha(), 0.2f, 1e-4f) << "after the release, away";
  engine_.input().InjectMousePosition({400, 150});
  Seconds(0.3f);
  EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
}

TEST_F(NavigationBarTest, ZoomButtonsStepTheSlider) {
  std::vector<float> zooms;
  bar_->OnZoomChanged.Add([&](game::UINavigationBar*, float z) { zooms.push_back(z); });
  Tap("ZoomUp");
  Tap("ZoomDown");
  Tap("ZoomDown");
  bar_->SetZoom(10);
  Tap("ZoomUp");  // clamped: no change, no event
  // From 5 the taps give 6, 5 and 4, and SetZoom reports its 10 like a tap would.
  EXPECT_EQ(zooms, (std::vector<float>{6, 5, 4, 10}));
}

}  // namespace
