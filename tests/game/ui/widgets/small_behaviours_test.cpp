// The small UI behaviours scenes attach: fades, the shared shrink factor, click switches,
// the frame-rate line and event forwarding (clicks through the engine's input).
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "game/ui/widgets/ui_fade_in_out.h"
#include "game/ui/widgets/ui_forward_events.h"
#include "game/ui/widgets/ui_fps.h"
#include "game/ui/widgets/ui_scaler.h"
#include "game/ui/widgets/ui_scene_behaviours.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

// Behaviours are advanced by whole frames, so every duration in these tests is turned into a step
// count first.
class SmallBehaviours : public ui_test::UiTest {
 protected:
  // Sixty steps make a second. Adding 0.5 rounds to the nearest step, so 1.1 s gives 66 even if
  // the product comes out slightly below that.
  void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// Each wait of 1.1 s covers one fade with a little to spare. The first ends just after the
// fade-in, when the fade-out has begun but not yet reported; the second sees it through.
TEST_F(SmallBehaviours, FadeInOutOnAnInactiveFaderRunsOnceEachWayAndSwitchesOff) {
  auto* rt = Box("Fader", nullptr, {100, 100}, {50, 50});
  rt->gameObject()->SetActive(false);
  auto* fader = rt->gameObject()->AddComponent<game::UIFadeInOut>();
  std::vector<std::string> events;
  fader->OnFadeIn.Add([&] { events.push_back("in"); });
  fader->OnFadeOut.Add([&] { events.push_back("out"); });
  // Works from an inactive object: the call itself switches it on and sets the alpha to 0, before
  // any frame runs.
  fader->FadeInOut();
  EXPECT_TRUE(rt->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(fader->Group()->alpha(), 0.0f);
  Run(1.1f);
  EXPECT_EQ(events, std::vector<std::string>{"in"});
  EXPECT_FALSE(fader->Group()->interactable) << "a fade-out takes interaction away at once";
  Run(1.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
  EXPECT_FALSE(rt->gameObject()->activeSelf());
  EXPECT_FALSE(fader->fullAnim);
}

// Stopping halfway leaves the alpha between 0 and 1, and a further second must neither move it nor
// raise the event that a finished fade would.
TEST_F(SmallBehaviours, StopDuringAFadeInKeepsTheAlphaAndRaisesNothing) {
  auto* fader =
      Box("Fader", nullptr, {100, 100}, {50, 50})->gameObject()->AddComponent<game::UIFadeInOut>();
  bool faded = false;
  fader->OnFadeIn.Add([&] { faded = true; });
  fader->FadeIn();
  Run(0.5f);
  fader->Stop();
  const float alpha = fader->Group()->alpha();
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, 1.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(fader->Group()->alpha(), alpha);
  EXPECT_FALSE(faded);
  EXPECT_TRUE(fader->gameObject()->activeSelf());
}

TEST_F(SmallBehaviours, ScalerShrinksNarrowScreensAndLinkedScalersApplyIt) {
  struct Case {
    float w, h, target, scale;
  };
  // The scale is the screen's width over height divided by the target, and never above 1. 1080 /
  // 2160 is 0.5, and 0.5 / 0.5625 is about 0.889; the wide screen would give about 3.16 and stays
  // at 1.
  for (const Case& c : {Case{1080, 2160, 0.5625f, 0.5f / 0.5625f}, Case{1080, 1920, 0.5625f, 1.0f},
                        Case{1920, 1080, 0.5625f, 1.0f}})
    EXPECT_NEAR(game::UIScaler::ScaleFor(c.w, c.h, c.target), c.scale, 1e-5f) << c.w << "x" << c.h;
  game::UIScaler::SetNewScale(0.8f);
  auto* horizontal = Box("H", nullptr, {100, 100}, {10, 10});
  horizontal->gameObject()->AddComponent<game::UILinkedScaler>()->scale =
      game::UILinkedScaler::SCALE::HORIZONTAL;
  Step();
  EXPECT_EQ(horizontal->localScale(), glm::vec3(0.8f, 1.0f, 1.0f));
  // The factor is static, so this also restores it for later tests. At 1 a linked scaler leaves a
  // scale set by hand, here 2, as it was.
  game::UIScaler::SetNewScale(1.0f);
  auto* untouched = Box("U", nullptr, {100, 100}, {10, 10});
  untouched->SetLocalScale({2, 2, 2});
  untouched->gameObject()->AddComponent<game::UILinkedScaler>();
  Step();
  EXPECT_EQ(untouched->localScale(), glm::vec3(2.0f));
}

TEST_F(SmallBehaviours, ButtonActivateSetsOrTogglesItsTargetOnATap) {
  auto* target = engine::CreateUIObject("Target", root());
  auto* button = Target("Switch", nullptr, {200, 200}, {80, 80})->gameObject();
  auto* activate = button->AddComponent<game::UIButtonActivate>();
  Tap(0, {200, 200});  // no target: nothing happens
  activate->target = target;
  activate->state = false;
  Tap(0, {200, 200});
  EXPECT_FALSE(target->activeSelf());
  // Toggling ignores the state field, which is still false: the target goes on with one tap and
  // off with the next.
  activate->toggleMode = true;
  Tap(0, {200, 200});
  EXPECT_TRUE(target->activeSelf());
  Tap(0, {200, 200});
  EXPECT_FALSE(target->activeSelf());
}

TEST_F(SmallBehaviours, BringToFrontMovesUnderItsRootAsTheLastChild) {
  auto* a = Box("A", nullptr, {100, 100}, {10, 10});
  auto* inner = Box("Inner", a, {0, 0}, {10, 10});
  // Added after A, so B is the last child until Inner is moved behind it.
  Box("B", nullptr, {100, 100}, {10, 10});
  // The move happens on activation, so the root has to be assigned while the object is still
  // inactive.
  inner->gameObject()->SetActive(false);
  auto* front = inner->gameObject()->AddComponent<game::UIBringToFront>();
  front->root = root();
  inner->gameObject()->SetActive(true);
  EXPECT_EQ(inner->parent(), root());
  EXPECT_EQ(root()->GetChild(root()->childCount() - 1), inner);
}

TEST(UIFPSLine, MinimumAverageAndMaximum) {
  // The average is 149 / 3, about 49.67, rounded to 50 rather than cut to 49.
  EXPECT_EQ(game::UIFPS::Line({30, 60, 59}), "30 FPS MIN  |  50 FPS AVG  |  60 FPS MAX");
}

// A kind in the list is registered once, while each AddTrigger call for an unlisted kind adds
// another forwarding.
TEST_F(SmallBehaviours, ForwardedEventsReachTheTargetOncePerForwarding) {
  auto* receiver = Target("Receiver", nullptr, {600, 500}, {10, 10});
  auto* source = Target("Source", nullptr, {300, 300}, {100, 100})->gameObject();
  auto* forward = source->AddComponent<game::UIForwardEvents>();
  forward->SetTarget(receiver->gameObject());
  using Kind = game::UIForwardEvents::EventTriggerType;
  forward->triggers = {Kind::PointerDown};
  Step();                                   // the listed kinds are added at the first frame
  forward->AddTrigger(Kind::PointerDown);   // listed: never added again
  forward->AddTrigger(Kind::PointerClick);  // twice: forwarded twice
  forward->AddTrigger(Kind::PointerClick);
  // Clears earlier entries, so the counts below come from this one tap.
  log_.clear();
  Tap(0, {300, 300});
  const auto count = [&](const std::string& what) {
    return std::count(log_.begin(), log_.end(), what);
  };
  EXPECT_EQ(count("Receiver.down"), 1);
  EXPECT_EQ(count("Receiver.click"), 2);
  // The tap also releases the pointer, but that kind was never registered and must not get
  // through.
  EXPECT_EQ(count("Receiver.up"), 0);
}

}  // namespace
