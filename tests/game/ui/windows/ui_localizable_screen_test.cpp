/*
 * Checks two screen base classes on a real window: setting data leads to one UpdateData call, and
 * showing the window reaches the screen's ShowStarted and ShowCompleted. Small subclasses record
 * the calls, and Make builds the object they sit on.
 */
#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/windows/ui_localizable_screen.h"
#include "tests/common/test_engine_def.h"

namespace {

struct Card {
  std::string title;
};

struct CardScreen : game::UILocalizableScreen<Card> {
  int draws = 0;
  void UpdateData(const game::CultureInfo&) override { ++draws; }
};

struct Counting : game::UIBaseScreen {
  std::vector<std::string> calls;
  void ShowStarted(game::UIWindow*) override { calls.push_back("ShowStarted"); }
  void ShowCompleted(game::UIWindow*) override { calls.push_back("ShowCompleted"); }
};

class ScreenBasesTest : public ::testing::Test {
 protected:
  engine::Engine engine_{testing_support::TestEngineDef()};
  template <class S>
  S* Make() {
    auto* go = engine::GameObject::Create("Screen");
    // Stays inactive until the window and canvas group are there, so the screen wakes with both
    // beside it.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::CanvasGroup>();
    go->AddComponent<game::UIAnimatedWindow>();
    auto* s = go->AddComponent<S>();
    go->SetActive(true);
    return s;
  }
};

TEST_F(ScreenBasesTest, SettingDataDrawsOnce) {
  auto* screen = Make<CardScreen>();
  engine_.Step(0.016f);
  // Without data, the first frame draws nothing.
  EXPECT_EQ(screen->draws, 0);
  screen->SetData(std::make_shared<Card>(Card{"Ember"}));
  EXPECT_EQ(screen->draws, 1);
}

TEST_F(ScreenBasesTest, ScreenVirtualsFollowTheWindow) {
  auto* screen = Make<Counting>();
  engine_.Step(0.016f);
  // With zero times the show finishes inside the call, so no further step is needed.
  screen->Window()->Show(0, 0);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"ShowStarted", "ShowCompleted"}));
}

}  // namespace
