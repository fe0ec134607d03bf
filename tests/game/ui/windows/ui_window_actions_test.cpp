#include "game/ui/windows/ui_window_actions.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "tests/game/ui/windows/window_fixture.h"

namespace {

class WindowActionsTest : public testing_support::WindowScene {
 protected:
  // The page to leave starts shown; the one to go to starts hidden.
  void SetUp() override {
    from_ = MakeWindow<game::UIWindowFadeEffect>("From", {.startsVisible = true});
    to_ = MakeWindow<game::UIWindowFadeEffect>("To");
    Frames();
  }
  // A clickable button at the bottom of the screen.
  game::UINavigateAction* MakeButton(game::UIAnimatedWindow* show, game::UIAnimatedWindow* hide,
                                     bool immediate = false, bool returnKey = false) {
    engine::GameObject* go = Box("Button", {400, 50}, {120, 40})->gameObject();
    go->AddComponent<engine::Image>();
    auto* a = go->AddComponent<game::UINavigateAction>();
    a->windowToShow = show;
    a->windowToHide = hide;
    a->immediate = immediate;
    a->returnKeyEnabled = returnKey;
    return a;
  }
  game::UIAnimatedWindow* from_ = nullptr;
  game::UIAnimatedWindow* to_ = nullptr;
};

TEST_F(WindowActionsTest, ClickHidesThenShowsAndLeavesBusyWindowsAlone) {
  struct Case {
    const char* name;
    bool setShow;
    bool immediate;
    bool busyHide;
    bool fromHidden;  // settled hidden right after the tap
    bool toChanging;  // showing or shown right after the tap
  };
  const Case cases[] = {
      {"animated", true, false, false, false, true},
      {"only a window to hide, immediate", false, true, false, true, false},
      {"busy window to hide", true, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    from_->Show(0, 0);
    to_->Hide(0, 0);
    from_->SetIsBusy(c.busyHide);
    auto* button = MakeButton(c.setShow ? to_ : nullptr, from_, c.immediate);
    Tap("Button");
    EXPECT_EQ(Hidden(from_), c.fromHidden);
    EXPECT_EQ(from_->IsVisible(), c.busyHide) << "a busy window is not hidden";
    EXPECT_EQ(to_->IsVisible() || to_->IsAnimating(), c.toChanging);
    from_->SetIsBusy(false);
    engine::Object::Destroy(button->gameObject());
    Frames();
  }
}

TEST_F(WindowActionsTest, ReturnKeyOnlyFromASettledPage) {
  MakeButton(to_, from_, /*immediate=*/true, /*returnKey=*/true);
  // The page to hide is still showing: nothing.
  from_->Hide(0, 0);
  from_->Show();
  PressKey(engine::KeyCode::Return);
  EXPECT_TRUE(from_->IsAnimating());
  EXPECT_TRUE(Hidden(to_));
  // The page to show is already up: nothing.
  from_->Show(0, 0);
  to_->Show(0, 0);
  PressKey(engine::KeyCode::Return);
  EXPECT_TRUE(Shown(from_));
  // Settled: the action runs.
  to_->Hide(0, 0);
  PressKey(engine::KeyCode::Return);
  EXPECT_TRUE(Hidden(from_));
  EXPECT_TRUE(Shown(to_));
}

TEST_F(WindowActionsTest, BackKeyHidesASettledWindowAndShowsAnother) {
  auto* back = from_->gameObject()->AddComponent<game::UIReturnAction>();
  back->SetWindowToShow(to_);
  back->immediate = true;
  from_->SetDisableOnHidden(false);  // keep the object (and the action) awake while hidden
  from_->Hide();
  PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(Hidden(to_)) << "the window is hiding: the back key does nothing";
  from_->Show(0, 0);
  from_->SetIsBusy(true);
  PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(Shown(from_)) << "busy";
  from_->SetIsBusy(false);
  PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(from_->IsAnimating()) << "hides with its animation";
  EXPECT_TRUE(Shown(to_)) << "shown at once";
}

}  // namespace
