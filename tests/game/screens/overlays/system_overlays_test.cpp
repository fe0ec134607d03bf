#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/screens/overlays/error_handler_object.h"
#include "game/screens/overlays/ui_internet_error_screen.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "tests/game/screens/overlays/overlay_fixture.h"

namespace {

using game::ErrorHandlerObject;
using game::ErrorHandlerResult;
using game::UIInternetErrorScreen;
using game::UIPlayfabLoadScreen;
using overlay_test::OverlayTest;

float ScaleOf(engine::Transform* t) {
  return t->localScale().x;
}

TEST_F(OverlayTest, BusyOverlayIsMadeOnceUnderTheCanvasAndHidden) {
  UIPlayfabLoadScreen& screen = UIPlayfabLoadScreen::Instance();
  ASSERT_NE(screen.gameObject(), nullptr);
  EXPECT_EQ(&UIPlayfabLoadScreen::Instance(), &screen);
  EXPECT_EQ(CanvasChildren(), 1);
  EXPECT_EQ(screen.gameObject()->transform()->parent(), canvas_->transform());
  EXPECT_FALSE(screen.isShown());
  ASSERT_NE(screen.loaderImage(), nullptr);
  ASSERT_NE(screen.backgroundImage(), nullptr);
}

TEST_F(OverlayTest, BusyOverlayHidesOnceAfterTheFirstDeactivateWhateverTheActivations) {
  UIPlayfabLoadScreen& screen = UIPlayfabLoadScreen::Instance();
  screen.Activate();
  Advance(0.1f);
  screen.Activate();  // replays the showing, no count kept
  EXPECT_TRUE(screen.isShown());
  Advance(0.45f);
  EXPECT_NEAR(screen.backgroundImage()->alpha(), 0.75f, 1e-4f);
  EXPECT_NEAR(ScaleOf(screen.loaderImage()), 1.0f, 1e-4f);
  float angle = screen.loaderImage()->localEulerAngles().z;
  Advance(0.15f);
  EXPECT_NE(screen.loaderImage()->localEulerAngles().z, angle) << "the spinner turns";
  EXPECT_TRUE(screen.backgroundImage()->raycastTarget);

  screen.Deactivate();
  EXPECT_FALSE(screen.isActive());
  EXPECT_FALSE(screen.backgroundImage()->raycastTarget) << "input is released at once";
  Advance(1.35f);
  EXPECT_TRUE(screen.isShown());
  EXPECT_NEAR(screen.backgroundImage()->alpha(), 0.0f, 1e-4f);
  angle = screen.loaderImage()->localEulerAngles().z;
  Advance(0.1f);
  EXPECT_FALSE(screen.isShown()) << "hidden 1.4 s after the single Deactivate";
  Advance(0.3f);
  EXPECT_EQ(screen.loaderImage()->localEulerAngles().z, angle) << "the spinner has stopped";
}

TEST_F(OverlayTest, BusyOverlayReactivatedWhileHidingStaysShownWithOneSpinner) {
  UIPlayfabLoadScreen& screen = UIPlayfabLoadScreen::Instance();
  screen.Activate();
  Advance(0.5f);
  screen.Deactivate();
  Advance(0.05f);  // the spinner routine has not yet seen the flag drop
  screen.Activate();
  Advance(2.0f);
  EXPECT_TRUE(screen.isShown()) << "the earlier hide was cancelled";
  // One spinner: 72 degrees a step; two routines would turn it twice per step.
  float before = screen.loaderImage()->localEulerAngles().z;
  engine_->Step(0.1f);
  engine_->Step(0.001f);
  float turned = std::fmod(before - screen.loaderImage()->localEulerAngles().z + 720.0f, 360.0f);
  EXPECT_TRUE(std::abs(turned - 72.0f) < 0.5f || std::abs(turned) < 0.5f) << turned;
}

TEST_F(OverlayTest, NoConnectionOverlayIgnoresRepeatsInBothDirections) {
  UIInternetErrorScreen& screen = UIInternetErrorScreen::Instance();
  ASSERT_NE(screen.loaderImage(), nullptr);
  screen.Deactivate();  // already inactive: nothing
  EXPECT_FALSE(screen.isShown());
  Advance(2.0f);
  EXPECT_FALSE(screen.isShown());

  screen.Activate();
  EXPECT_TRUE(screen.IsActive());
  Advance(0.1f);
  screen.Activate();  // ignored: the showing is not replayed
  Advance(0.32f);
  EXPECT_NEAR(screen.backgroundImage()->alpha(), 0.75f, 1e-4f);
  EXPECT_NEAR(ScaleOf(screen.loaderImage()->transform()), 1.0f, 1e-4f)
      << "shown in 0.4 s from the first Activate";

  // The icon blinks on a 3 s cycle while active: a 0.5 s fade out, 1 s out, a 0.5 s fade in,
  // 1 s in. The checks fall just after and just before each turn.
  const std::pair<float, bool> blink[] = {
      {0.55f, false}, {0.85f, false}, {0.65f, true}, {0.85f, true}, {0.65f, false}};
  for (const auto& [step, shown] : blink) {
    Advance(step);
    if (shown)
      EXPECT_GT(screen.loaderImage()->alpha(), 0.95f);
    else
      EXPECT_LT(screen.loaderImage()->alpha(), 0.05f);
  }

  screen.Deactivate();
  EXPECT_FALSE(screen.IsActive());
  Advance(0.5f);
  screen.Deactivate();  // ignored: does not restart the hiding
  Advance(0.95f);
  EXPECT_FALSE(screen.isShown()) << "hidden 1.4 s after the first Deactivate";
}

struct ToastCase {
  ErrorHandlerResult::ERROR error;
  const char* text;
};

TEST_F(OverlayTest, ErrorToastShowsTheLocalisedTextOfEachKindOnItsTimeline) {
  ErrorHandlerObject& toast = ErrorHandlerObject::Instance();
  ASSERT_NE(toast.text(), nullptr);
  toast.textSource = [](std::string_view id) { return "<" + std::string(id) + ">"; };
  const ToastCase cases[] = {
      {ErrorHandlerResult::ERROR::NO_GOLD, "<errors_no_gold>"},
      {ErrorHandlerResult::ERROR::NO_CRYSTALS, "<errors_no_crystals>"},
      {ErrorHandlerResult::ERROR::CLEAN, ""},
      {static_cast<ErrorHandlerResult::ERROR>(7), ""},
  };
  for (const ToastCase& c : cases) {
    SCOPED_TRACE(c.text);
    toast.Activate(c.error);
    EXPECT_TRUE(toast.isShown());
    EXPECT_EQ(toast.text()->text(), c.text);
    Advance(0.52f);  // 0.2 s background, then 0.3 s text
    EXPECT_NEAR(toast.backgroundImage()->alpha(), 0.75f, 1e-4f);
    EXPECT_NEAR(toast.text()->alpha(), 1.0f, 1e-4f);
    Advance(1.15f);  // readable for 1.2 s after it has appeared
    EXPECT_NEAR(toast.text()->alpha(), 1.0f, 1e-4f);
    Advance(0.5f);
    EXPECT_GT(toast.text()->alpha(), 0.0f);
    EXPECT_LT(toast.text()->alpha(), 1.0f);
    EXPECT_TRUE(toast.isShown());
    Advance(0.55f);  // the 1 s fade-out is over
    EXPECT_FALSE(toast.isShown());
    EXPECT_NEAR(toast.backgroundImage()->alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(toast.text()->alpha(), 0.0f, 1e-4f);
  }
}

TEST_F(OverlayTest, ErrorToastRestartsItsTimelineWhenShownAgainAndShowsTheIdWithoutLocalisation) {
  ErrorHandlerObject& toast = ErrorHandlerObject::Instance();
  toast.Activate(ErrorHandlerResult::ERROR::NO_GOLD);
  EXPECT_EQ(toast.text()->text(), "errors_no_gold");
  Advance(1.5f);
  toast.Activate(ErrorHandlerResult::ERROR::NO_CRYSTALS);
  EXPECT_EQ(toast.text()->text(), "errors_no_crystals");
  Advance(1.6f);  // the first toast would be gone by now
  EXPECT_TRUE(toast.isShown());
  EXPECT_NEAR(toast.text()->alpha(), 1.0f, 1e-4f);
  Advance(1.2f);
  EXPECT_FALSE(toast.isShown());
}

TEST_F(OverlayTest, OverlaysComeBackUnderANewCanvasWhenTheirObjectIsGone) {
  UIPlayfabLoadScreen& screen = UIPlayfabLoadScreen::Instance();
  screen.Activate();
  engine::Object::Destroy(canvas_->transform()->parent()->gameObject());
  engine_->Step(kFrame);
  EXPECT_EQ(screen.gameObject(), nullptr);
  engine::GameObject* ui = engine::GameObject::Create("UI");
  canvas_ = engine::GameObject::Create("UI Canvas", ui->transform());
  EXPECT_EQ(&UIPlayfabLoadScreen::Instance(), &screen);
  ASSERT_NE(screen.gameObject(), nullptr);
  EXPECT_EQ(screen.gameObject()->transform()->parent(), canvas_->transform());
  screen.Activate();
  Advance(0.5f);
  EXPECT_NEAR(screen.backgroundImage()->alpha(), 0.75f, 1e-4f);
}

}  // namespace
