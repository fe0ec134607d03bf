#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/runtime/application.h"
#include "game/foundation/runtime_helpers.h"
#include "game/screens/overlays/global_settings.h"
#include "game/screens/overlays/ui_exit_game_screen.h"
#include "game/screens/overlays/ui_update_game_screen.h"
#include "tests/game/screens/overlays/overlay_fixture.h"

namespace {

using game::GlobalSettings;
using game::UIExitGameScreen;
using game::UIUpdateGameScreen;
using overlay_test::OverlayTest;

class ScreensTest : public OverlayTest {
 protected:
  void PressBack() {
    engine_->input().InjectKey(engine::KeyCode::Escape, true);
    engine_->Step(kFrame);
    engine_->input().InjectKey(engine::KeyCode::Escape, false);
    engine_->Step(kFrame);
  }
  std::size_t OpenExitScreens() const {
    return engine::FindObjectsOfType<UIExitGameScreen>().size();
  }
};

TEST_F(ScreensTest, BackKeyOpensOneExitScreenAndCancelAllowsTheNext) {
  auto* settings = engine::GameObject::Create("Settings")->AddComponent<GlobalSettings>();
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  ASSERT_NE(settings->exitScreenTemplate(), nullptr);
  engine_->Step(kFrame);

  PressBack();
  ASSERT_EQ(OpenExitScreens(), 1u);
  EXPECT_TRUE(settings->isOnExitScreen);
  UIExitGameScreen* screen = engine::FindObjectOfType<UIExitGameScreen>();
  EXPECT_EQ(screen->transform()->parent(), canvas_->transform());
  PressBack();
  EXPECT_EQ(OpenExitScreens(), 1u) << "no second screen while one is open";

  screen->cancelButton->Press();
  engine_->Step(kFrame);
  EXPECT_EQ(OpenExitScreens(), 0u);
  EXPECT_FALSE(settings->isOnExitScreen);
  PressBack();
  EXPECT_EQ(OpenExitScreens(), 1u) << "reopened after Cancel";
  PressBack();
  EXPECT_EQ(OpenExitScreens(), 1u);
}

TEST_F(ScreensTest, YesOnTheExitScreenQuitsAndTellsItsOpener) {
  auto* settings = engine::GameObject::Create("Settings")->AddComponent<GlobalSettings>();
  engine_->Step(kFrame);
  PressBack();
  UIExitGameScreen* screen = engine::FindObjectOfType<UIExitGameScreen>();
  ASSERT_NE(screen, nullptr);
  screen->yesButton->Press();
  EXPECT_TRUE(engine_->quitRequested());
  EXPECT_FALSE(settings->isOnExitScreen);
}

TEST_F(ScreensTest, UpdateScreenShowsBothVersionsAfterTwoSecondsAndOpensTheStorePage) {
  engine::GameObject* tmpl = engine::Resources::Load("Screens/UpdateGameScreen");
  ASSERT_NE(tmpl, nullptr);
  engine::GameObject* go = engine::Instantiate(tmpl, canvas_->transform(), false);
  auto* screen = go->GetComponent<UIUpdateGameScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->loadingSection && screen->infoSection && screen->newVersionText &&
              screen->currentVersionText && screen->updateButton);
  EXPECT_TRUE(screen->loadingSection->activeSelf());
  EXPECT_FALSE(screen->infoSection->activeSelf());

  // The update check runs the routine on its own object.
  auto* runner = engine::GameObject::Create("Checker")->AddComponent<game::HostCoroutine>();
  runner->StartCoroutine(screen->UpdateInfo("1.0.9", "1.0.10"));
  Advance(1.9f);
  EXPECT_TRUE(screen->loadingSection->activeSelf());
  Advance(0.15f);
  EXPECT_FALSE(screen->loadingSection->activeSelf());
  EXPECT_TRUE(screen->infoSection->activeSelf());
  EXPECT_EQ(screen->currentVersionText->text(), "1.0.9");
  EXPECT_EQ(screen->newVersionText->text(), "1.0.10");

  screen->updateButton->Press();
  ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::openedUrls().front(),
            "market://details?id=" + engine::Application::identifier());
}

TEST_F(ScreensTest, UpdateScreenDestroyedDuringItsWaitIsLeftAlone) {
  engine::GameObject* go =
      engine::Instantiate(engine::Resources::Load("Screens/UpdateGameScreen"), nullptr, false);
  auto* runner = engine::GameObject::Create("Checker")->AddComponent<game::HostCoroutine>();
  runner->StartCoroutine(go->GetComponent<UIUpdateGameScreen>()->UpdateInfo("1.0", "2.0"));
  engine::Object::Destroy(go);
  Advance(2.5f);
  EXPECT_EQ(engine::FindObjectOfType<UIUpdateGameScreen>(), nullptr);
}

}  // namespace
