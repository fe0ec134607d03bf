/*
 * Checks single windows and their effects without a canvas scene: the order of events, how effects
 * decide when a change is complete, and the timing and start values of the effects. Listeners and
 * a trigger receiver write to one shared log, which the tests compare after a call or a number of
 * 1/60 s frames. An animated window hides itself in its first frame, so tests that follow a show
 * step once and attach their listeners afterwards. Show and Hide with nothing to animate complete
 * inside the call.
 */
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/windows/ui_window.h"
#include "game/ui/windows/ui_window_effect.h"
#include "tests/common/test_engine_def.h"

namespace {

using Log = std::vector<std::string>;

// Receives window triggers by name.
struct TriggerSink : engine::MonoBehaviour {
  // Stays null until a test points it at its log; messages received before that are claimed but
  // not recorded.
  Log* log = nullptr;
  bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override {
    if (method == "OnWindowEvent") {
      if (log) log->push_back("trigger");
      return true;
    }
    // Messages with other names keep their normal handling.
    return MonoBehaviour::ReceiveMessage(method, arg);
  }
};

class WindowTest : public ::testing::Test {
 protected:
  // Declared before the engine and therefore destroyed after it, so listeners that fire during
  // teardown still have a log to write to.
  Log log_;
  engine::Engine engine_{testing_support::TestEngineDef()};

  void Listen(game::UIWindow* w) {
    w->OnShowStarted.Add([this](game::UIWindow*) { log_.push_back("ShowStarted"); });
    w->OnShow.Add([this](game::UIWindow* win) {
      // Notes the target's state at the moment of the event, which tells whether activation or
      // deactivation came before or after it.
      log_.push_back(std::string("Show") + (win->Target()->activeSelf() ? "" : "(target off)"));
    });
    w->OnHideStarted.Add([this](game::UIWindow*) { log_.push_back("HideStarted"); });
    w->OnHide.Add([this](game::UIWindow* win) {
      log_.push_back(std::string("Hide") +
                     (win->Target()->activeSelf() ? "(target on)" : "(target off)"));
    });
  }

  // An animated window on a canvas object, with the given effects, configured before it wakes.
  template <class... Effects>
  game::UIAnimatedWindow* MakeAnimated(float animTime, bool startsVisible = false) {
    auto* go = engine::GameObject::Create("Window");
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::CanvasGroup>();
    auto* w = go->AddComponent<game::UIAnimatedWindow>();
    (go->AddComponent<Effects>(), ...);
    w->SetAnimTime(animTime);
    w->SetStartsVisible(startsVisible);
    go->SetActive(true);
    return w;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f);
  }
};

TEST_F(WindowTest, PlainWindowOrderAndNoStartedEvents) {
  auto* go = engine::GameObject::Create("Plain");
  auto* w = go->AddComponent<game::UIWindow>();
  auto* sink = engine::GameObject::Create("Sink")->AddComponent<TriggerSink>();
  sink->log = &log_;
  // ShowStarted is registered on purpose: a plain window never raises it, so the log holds two
  // trigger entries and not three.
  for (auto type : {game::WindowTrigger::TriggerType::ShowStarted,
                    game::WindowTrigger::TriggerType::ShowCompleted,
                    game::WindowTrigger::TriggerType::HideCompleted}) {
    game::WindowTrigger t;
    t.target = sink->gameObject();
    t.functionName = "OnWindowEvent";
    t.trigger = type;
    w->triggers().push_back(t);
  }
  Listen(w);
  w->Show();
  w->Hide();
  EXPECT_EQ(log_, (Log{"Show", "trigger", "Hide(target on)", "trigger"}));
  EXPECT_FALSE(go->activeSelf()) << "deactivated after OnHide";
}

TEST_F(WindowTest, AnimatedShowActivatesBeforeStartedAndCompletesWithTheLastEffect) {
  auto* w = MakeAnimated<game::UIWindowFadeEffect, game::UIWindowScaleEffect>(0.5f);
  Frames(1);  // first frame: Hide(0, 0)
  EXPECT_FALSE(w->Target()->activeSelf());
  // Half of the window's 0.5 s, so the scale ends at 0.25 s and the fade at 0.5 s.
  w->GetEffect<game::UIWindowScaleEffect>()->SetLength(0.5f);
  Listen(w);
  w->Show();
  EXPECT_TRUE(w->Target()->activeSelf());
  EXPECT_EQ(log_, (Log{"ShowStarted"}));
  EXPECT_TRUE(w->IsAnimating());
  EXPECT_FALSE(w->canvasGroup()->interactable) << "input stays off while showing after a hide";
  Frames(20);  // 0.33 s: the scale effect is done, the fade is not
  EXPECT_EQ(log_, (Log{"ShowStarted"}));
  // 40 frames make 0.67 s, past the end of the fade, which is the last effect to finish.
  Frames(20);
  EXPECT_EQ(log_, (Log{"ShowStarted", "Show"}));
  EXPECT_TRUE(w->IsVisible());
  EXPECT_TRUE(w->canvasGroup()->interactable);
  EXPECT_FLOAT_EQ(w->canvasGroup()->alpha(), 1.0f);
  log_.clear();
  w->Show();
  EXPECT_TRUE(log_.empty()) << "a settled visible window ignores Show";
}

TEST_F(WindowTest, HideDuringShowReversesAndNeverCompletesTheShow) {
  auto* w = MakeAnimated<game::UIWindowFadeEffect>(0.5f);
  Frames(1);
  Listen(w);
  w->Show();
  // About 0.17 s of the 0.5 s fade, so the alpha is between its two ends when the hide comes.
  Frames(10);
  float mid = w->canvasGroup()->alpha();
  EXPECT_GT(mid, 0.0f);
  w->Hide();
  EXPECT_EQ(log_, (Log{"ShowStarted", "HideStarted"}));
  Frames(40);
  // With an effect running, the target is switched off before OnHide, the reverse of the order
  // without effects.
  EXPECT_EQ(log_, (Log{"ShowStarted", "HideStarted", "Hide(target off)"}));
  EXPECT_FLOAT_EQ(w->canvasGroup()->alpha(), 0.0f);
  // A show after the interrupted change completes once, not early from stale subscriptions.
  log_.clear();
  w->Show();
  // About 0.08 s into a 0.5 s show; a completion left over from the interrupted one would appear
  // in the log here.
  Frames(5);
  EXPECT_EQ(log_, (Log{"ShowStarted"}));
  Frames(40);
  EXPECT_EQ(log_, (Log{"ShowStarted", "Show"}));
}

TEST_F(WindowTest, ZeroTimeAndDisabledEffectsCompleteInsideTheCall) {
  auto* w = MakeAnimated<game::UIWindowFadeEffect>(0.5f);
  Frames(1);
  Listen(w);
  w->Show(0, 0);
  // Both events are logged without a frame being stepped.
  EXPECT_EQ(log_, (Log{"ShowStarted", "Show"}));
  EXPECT_FLOAT_EQ(w->AnimTime(), 0.5f) << "the window's own time is put back";
  log_.clear();
  // A disabled effect is not waited for, so the Hide below has nothing to animate.
  w->GetEffect<game::UIWindowFadeEffect>()->SetEnabled(false);
  w->Hide();
  EXPECT_EQ(log_, (Log{"HideStarted", "Hide(target on)"}))
      << "no enabled effect: OnHide before deactivation";
  EXPECT_FALSE(w->Target()->activeSelf());
}

TEST_F(WindowTest, EffectDisabledMidChangeDoesNotLeaveTheWindowAnimating) {
  auto* w = MakeAnimated<game::UIWindowFadeEffect, game::UIWindowScaleEffect>(0.5f);
  Frames(1);
  Listen(w);
  w->Show();
  Frames(5);
  // Disabled after 0.08 s, the scale will not finish by itself; the window must stop waiting for
  // it, or the show would never complete.
  w->GetEffect<game::UIWindowScaleEffect>()->SetEnabled(false);
  Frames(40);
  EXPECT_FALSE(w->IsAnimating());
  EXPECT_EQ(log_, (Log{"ShowStarted", "Show"}));
}

TEST_F(WindowTest, EffectTimingAndClamping) {
  auto* w = MakeAnimated<game::UIWindowFadeEffect>(0.75f);
  auto* fade = w->GetEffect<game::UIWindowFadeEffect>();
  w->SetDelay(0.1f);
  fade->SetDelay(0.5f);
  // The window's delay is in seconds and the effect's is a fraction of the animation time: 0.1 +
  // 0.5 * 0.75 = 0.475.
  EXPECT_FLOAT_EQ(fade->computedDelay(), 0.475f);
  // The delay uses up half of the 0.75 s, which leaves 0.375 s for the effect itself.
  EXPECT_FLOAT_EQ(fade->computedAnimTime(), 0.375f);
  // Delay and length are fractions and are clamped, here at 1 from above and, for the length, at 0
  // from below.
  fade->SetDelay(1.5f);
  EXPECT_EQ(fade->Delay(), 1.0f);
  fade->SetLength(-0.2f);
  EXPECT_EQ(fade->Length(), 0.0f);
}

TEST_F(WindowTest, ImmediatePlayRaisesStartThenCompleteButNeverPlay) {
  auto* w = MakeAnimated<game::UIWindowScaleEffect>(0.5f);
  auto* scale = w->GetEffect<game::UIWindowScaleEffect>();
  Log fx;
  scale->OnPlay.Add([&](game::UIWindowEffect*) { fx.push_back("play"); });
  scale->OnStart.Add([&](game::UIWindowEffect*, bool) { fx.push_back("start"); });
  scale->OnComplete.Add([&](game::UIWindowEffect*, bool) { fx.push_back("complete"); });
  // No frame is stepped: start and complete are raised inside the call, and the target ends at
  // full scale.
  scale->PlayImmediate();
  EXPECT_EQ(fx, (Log{"start", "complete"}));
  EXPECT_FLOAT_EQ(w->Target()->transform()->localScale().x, 1.0f);
}

TEST_F(WindowTest, SlideOffsetsInViewportAndPixelUnits) {
  engine::Screen::SetResolution(1080, 1920, true);
  auto* go = engine::GameObject::Create("Slide");
  go->SetActive(false);
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::CanvasGroup>();
  go->AddComponent<game::UIAnimatedWindow>();
  auto* slide = go->AddComponent<game::UIWindowSlideEffect>();
  go->transform()->SetLocalPosition({40, 0, 0});
  slide->SetStartOffset(-1.0f);
  go->SetActive(true);
  // Viewport units count in screen widths, -1 * 1080, and the object's own x of 40 is not added.
  EXPECT_FLOAT_EQ(slide->initialPosition(), -1080.0f);
  slide->SetUnits(game::UIWindowSlideEffect::UnitType::Pixel);
  // Written again so that the pixel case starts from 40 whatever happened to the object before.
  // Pixel offsets are relative to it: 40 - 200 = -160.
  go->transform()->SetLocalPosition({40, 0, 0});
  slide->SetStartOffset(-200.0f);
  EXPECT_FLOAT_EQ(slide->initialPosition(), -160.0f);
}

TEST_F(WindowTest, RotateKeepsTheOtherAngles) {
  auto* w = MakeAnimated<game::UIWindowRotateEffect>(0.0f);
  w->Target()->transform()->SetLocalEulerAngles({10, 0, 20});
  // The reversed effect ends at 90 degrees around y and must write back x and z as it found them.
  w->GetEffect<game::UIWindowRotateEffect>()->PlayReverseImmediate();
  glm::vec3 e = w->Target()->transform()->localEulerAngles();
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);
  EXPECT_NEAR(e.y, 90.0f, 1e-3f);
  EXPECT_NEAR(e.z, 20.0f, 1e-3f);
}

}  // namespace
