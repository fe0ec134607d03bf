// The whole start-up scene, as the game runs it: every loader of the list reaches its end and
// the loading window hides one second after 100 %.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/scene_manager.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "game/foundation/loader_manager.h"
#include "game/game_types.h"
#include "game/screens/overlays/ui_load_screen.h"
#include "game/services/monster_manager.h"
#include "game/services/notification_manager.h"
#include "game/services/platform_services.h"
#include "tests/common/test_engine_def.h"

namespace {

TEST(Startup, EveryLoaderCompletesAndTheLoadingWindowHides) {
  engine::Engine engine(testing_support::TestEngineDef());
  game::RegisterAllTypes();
  engine::ConnectRenderToUI(engine);
  ASSERT_NE(engine::SceneManager::LoadScene("Boot"), nullptr);
  game::LoaderManager* manager = game::LoaderManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  // Start-up waits on real requests to the embedded backend (worker threads): frames are
  // simulated, so give the workers a moment between them; bounded in frames and wall time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int frame = 0; frame < 60 * 60 && !manager->Loaded(); ++frame) {
    engine.Step(1.0f / 60.0f);
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(manager->Loaded()) << "start-up stopped at " << manager->LoadProgress();
  for (const auto& loader : manager->loaders) {
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->IsLoaded()) << engine::UnqualifiedTypeName(typeid(*loader.Get()));
  }
  game::UILoadScreen* screen = game::UILoadScreen::GetInstance();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->progressLabel->text(), "100.0 %");
  engine.RunFor(1.5);
  EXPECT_FALSE(screen->window()->IsVisible());

  // Texts come from the localisation service: monsters have names, and going to the background
  // schedules the long-absence reminder with its text.
  const auto monsters = game::MonsterManager::GetInstance().Monsters();
  ASSERT_FALSE(monsters.empty());
  EXPECT_FALSE(monsters.front()->Name().empty()) << monsters.front()->Code();
  engine.SetPaused(true);
  engine.Step(1.0f / 60.0f);
  bool reminder = false;
  for (const auto& n : game::PlatformServices::Current().Notifications().Scheduled())
    reminder = reminder || (n.userInfo.count("data") && n.userInfo.at("data") == "ID_LONG_TIME" &&
                            !n.body.empty());
  EXPECT_TRUE(reminder);
}

}  // namespace
