// Start-up of the online services against the embedded backend: every loader completes, from a
// fresh device (an account is made) and from a known one; with the offline setting the cached
// copies start the game while the backend is down; a newer "lastVersion" stops at the update
// screen.
#include "game/services/playfab_manager.h"

#include <filesystem>

#include "engine/runtime/player_prefs.h"
#include "game/screens/overlays/ui_update_game_screen.h"
#include "game/services/backend_session.h"
#include "game/services/currency_manager.h"
#include "game/services/player_manager.h"
#include "game/services/title_manager.h"
#include "tests/common/loopback_http_server.h"
#include "tests/game/services/services_scene.h"
#include "tests/game/services/services_test_support.h"

namespace {

using services_test::MakeServicesScene;
using services_test::ServicesFixture;
using services_test::ServicesScene;

class StartupTest : public ServicesFixture {
 protected:
  ServicesScene Start(const std::function<void(game::PlayFabManager&)>& configure = {},
                      const std::string& version = "1.0.0") {
    NewEngine();
    return MakeServicesScene(configure, version);
  }
};

TEST_F(StartupTest, FreshAndKnownDeviceReachTheEndOfEveryLoader) {
  ServicesScene scene = Start();
  ASSERT_TRUE(PumpUntil([&] { return scene.Loaded(); })) << console_.Dump();
  const std::string firstPlayer = scene.backend->PlayerID();
  EXPECT_FALSE(firstPlayer.empty());
  EXPECT_FALSE(scene.backend->IsOffline());
  EXPECT_EQ(scene.backend->cloudScriptRevision, 600) << "pinned from the title data";
  EXPECT_GT(scene.backend->CurrentTime(), 1.7e9) << "the server clock is synchronised";
  EXPECT_TRUE(console_.Has("Revision: 600"));
  EXPECT_FALSE(std::filesystem::exists(persistent_ / "cache" / "catalog.json"))
      << "copies only with the offline setting";

  const game::TitleData* title = game::TitleManager::GetInstance().Data();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->LastVersion, "1.0.0");
  EXPECT_TRUE(title->Contents.Contains("monsters"));
  EXPECT_EQ(game::CurrencyManager::GetInstance().Gold(), 1000);
  EXPECT_EQ(game::CurrencyManager::GetInstance().Crystals(), 100);
  EXPECT_EQ(game::PlayerManager::GetInstance().GetStatistic(game::PlayerManager::Statistics::Level),
            1);
  EXPECT_FALSE(scene.playerData->SelectionData().Monsters.empty());
  EXPECT_FALSE(scene.playerData->MonstersData().Monsters.empty());
  EXPECT_EQ(scene.backend->dataManagers().front(),
            static_cast<game::GameDataManagerBase*>(&game::TitleManager::GetInstance()));

  // The same device again: the same player.
  scene = Start();
  ASSERT_TRUE(PumpUntil([&] { return scene.Loaded(); })) << console_.Dump();
  EXPECT_EQ(scene.backend->PlayerID(), firstPlayer);
}

TEST_F(StartupTest, OfflineSettingStartsFromTheCopiesWhileTheBackendIsDown) {
  auto offline = [](game::PlayFabManager& m) { m.offlineLoad = true; };
  ServicesScene scene = Start(offline);
  ASSERT_TRUE(PumpUntil([&] { return scene.Loaded(); })) << console_.Dump();
  const std::string player = scene.backend->PlayerID();
  EXPECT_TRUE(std::filesystem::exists(persistent_ / "cache" / "catalog.json"));
  EXPECT_TRUE(std::filesystem::exists(persistent_ / "cache" / "playerinfo.json"));
  EXPECT_EQ(engine::PlayerPrefs::GetString("playerId"), player);

  // The backend is unreachable: a probe address where nothing listens.
  scene = Start([](game::PlayFabManager& m) {
    m.offlineLoad = true;
    m.backendUrl = "http://127.0.0.1:1";
  });
  console_.lines.clear();
  ASSERT_TRUE(PumpUntil([&] { return scene.backend->IsLoaded(); })) << console_.Dump();
  EXPECT_TRUE(scene.backend->IsOffline());
  EXPECT_TRUE(console_.Has("Connection Unvailable. Offline Load started."));
  EXPECT_FALSE(console_.Has("Login to PlayFab...")) << "no backend call offline";
  EXPECT_EQ(scene.backend->PlayerID(), player) << "from the stored preference";
  EXPECT_EQ(game::CurrencyManager::GetInstance().Gold(), 1000) << "balances from the copy";
  ASSERT_NE(game::TitleManager::GetInstance().Data(), nullptr);
  // The player-data loader has nothing to read offline: start-up stays there.
  Frames(60);
  EXPECT_FALSE(scene.playerData->IsLoaded());
}

TEST_F(StartupTest, WithoutOfflineSettingANoConnectionStartStopsAtTheCheck) {
  ServicesScene scene = Start([](game::PlayFabManager& m) { m.backendUrl = "http://127.0.0.1:1"; });
  ASSERT_TRUE(PumpUntil([&] { return console_.Has("Connection Unavailable."); }, 600));
  EXPECT_TRUE(console_.Has("[Backend] using the backend at http://127.0.0.1:1"));
  // The line names the address and the cause, not only that there is no connection.
  EXPECT_TRUE(console_.Has("No answer from the backend at http://127.0.0.1:1/health: "))
      << console_.Dump();
  Frames(30);
  EXPECT_FALSE(console_.Has("Login to PlayFab..."));
  EXPECT_FALSE(scene.backend->IsLoaded());
  EXPECT_FALSE(scene.backend->IsOffline());
}

// A server that answers its health address but is no backend of this game.
TEST_F(StartupTest, AWrongBackendIsNamedWithWhatItAnswered) {
  testing_support::LoopbackHttpServer other([](httplib::Server& s) {
    s.Get("/health",
          [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
  });
  const std::string url = "http://127.0.0.1:" + std::to_string(other.port());
  ServicesScene scene = Start([&](game::PlayFabManager& m) { m.backendUrl = url; });
  ASSERT_TRUE(PumpUntil([&] { return console_.Has("Login failed at the backend " + url); }, 600))
      << console_.Dump();
  EXPECT_FALSE(scene.backend->IsLoaded());
}

// The address given at launch beats the scene's: here it points at a port where nothing listens.
TEST_F(StartupTest, TheLaunchAddressBeatsTheScene) {
  NewEngine();
  game::BackendSession::Current().OverrideBackendUrl("http://127.0.0.1:1");
  ServicesScene scene = MakeServicesScene({}, "1.0.0");
  ASSERT_TRUE(PumpUntil([&] { return console_.Has("Connection Unavailable."); }, 600));
  EXPECT_TRUE(console_.Has("No answer from the backend at http://127.0.0.1:1/health"));
  EXPECT_FALSE(scene.backend->IsLoaded());
}

TEST_F(StartupTest, AnOlderBuildStopsAtTheUpdateScreen) {
  ServicesScene scene = Start({}, "0.9.9");
  ASSERT_TRUE(PumpUntil([&] { return scene.backend->IsLoaded(); })) << console_.Dump();
  ASSERT_TRUE(PumpUntil([&] { return scene.updateCheck->updateGameChecker() != nullptr; }, 120));
  game::UIUpdateGameScreen* screen = scene.updateCheck->updateGameChecker();
  Frames(150);
  EXPECT_FALSE(scene.updateCheck->IsLoaded());
  EXPECT_FALSE(scene.playerData->IsLoaded()) << "start-up stays at the update screen";
  ASSERT_TRUE(screen->newVersionText);
  EXPECT_EQ(screen->newVersionText->text(), "1.0.0");
  EXPECT_EQ(screen->currentVersionText->text(), "0.9.9");
}

}  // namespace
