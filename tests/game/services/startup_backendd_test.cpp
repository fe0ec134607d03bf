// The same start-up as against the embedded backend, but against a backendd process started on
// a loopback port chosen at run time.
#include "game/services/currency_manager.h"
#include "game/services/playfab_manager.h"
#include "tests/common/backendd_process.h"
#include "tests/game/services/services_scene.h"
#include "tests/game/services/services_test_support.h"

namespace {

using services_test::MakeServicesScene;
using services_test::ServicesFixture;

class StartupAgainstBackendd : public ServicesFixture {};

TEST_F(StartupAgainstBackendd, ReachesTheEndOfEveryLoaderAndKeepsThePlayer) {
  testing_support::BackenddProcess server(
      MONSTER_BACKENDD_PATH,
      testing_support::BackenddArgs(root_ / "backendd", MONSTER_BACKEND_CONTENT_DIR));
  ASSERT_GT(server.port(), 0) << server.error();
  const std::string url = server.url();
  std::string firstPlayer;
  for (int run = 0; run < 2; ++run) {
    NewEngine();
    auto scene = MakeServicesScene([&](game::PlayFabManager& m) { m.backendUrl = url; });
    ASSERT_TRUE(PumpUntil([&] { return scene.Loaded(); })) << console_.Dump();
    EXPECT_FALSE(scene.backend->IsOffline());
    EXPECT_EQ(game::CurrencyManager::GetInstance().Gold(), 1000);
    if (run == 0)
      firstPlayer = scene.backend->PlayerID();
    else
      EXPECT_EQ(scene.backend->PlayerID(), firstPlayer) << "the same device is the same player";
  }
  EXPECT_FALSE(firstPlayer.empty());
  // The engine's kept-alive connections go first, so backendd stops without waiting them out.
  engine_.reset();
}

}  // namespace
