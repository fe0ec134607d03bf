// Two game processes find each other through relayd, started here on a loopback port chosen
// at run time. The device processes are this test program again, running the disabled test
// below with the relay's port and key in their environment.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/common/child_process.h"
#include "tests/common/test_dir.h"
#include "tests/game/battle/match/match_test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::Clock;

TEST(MatchProcesses, TwoGameProcessesFindEachOtherThroughRelayd) {
  const fs::path dir = testing_support::TestDir();
  auto relayd = test_support::StartRelaydChild(MONSTER_RELAYD_PATH, dir, "process-test-key");
  ASSERT_FALSE(relayd.port.empty()) << relayd.process->output;
  auto pair = test_support::RunDevicePair(
      relayd, "MatchProcesses.DISABLED_Device", [&](const std::string& user) {
        return std::vector<std::string>{"MONSTER_MATCH_DIR=" + (dir / user).string()};
      });
  ASSERT_TRUE(pair.aliceWaited) << pair.alice->output;
  auto& alice = pair.alice;
  auto& bob = pair.bob;

  EXPECT_EQ(pair.aliceExit, 0) << alice->output;
  EXPECT_EQ(pair.bobExit, 0) << bob->output;
  EXPECT_NE(alice->output.find("MATCH local=alice:Blue other=bob:Red bot=0"), std::string::npos)
      << alice->output;
  EXPECT_NE(bob->output.find("MATCH local=bob:Blue other=alice:Red bot=0"), std::string::npos)
      << bob->output;
}

// One game device, run as a process by the test above (disabled, so it runs only there).
TEST(MatchProcesses, DISABLED_Device) {
  const char* port = std::getenv("MONSTER_MATCH_PORT");
  const char* user = std::getenv("MONSTER_MATCH_USER");
  const char* keyFile = std::getenv("MONSTER_MATCH_KEY_FILE");
  const char* dir = std::getenv("MONSTER_MATCH_DIR");
  if (!port || !user || !keyFile || !dir) GTEST_SKIP() << "run by MatchProcesses tests only";
  std::string key;
  std::getline(std::ifstream(keyFile), key);

  engine::EngineDef def;
  def.persistentDataPath = dir;
  def.assetsPath = std::string(dir) + "_assets";
  engine::Engine engine(def);
  auto* go = engine::GameObject::Create("Photon");
  go->SetActive(false);
  auto* manager = go->AddComponent<game::PhotonManager>();
  auto services = std::make_unique<match_testing::FakeServices>();
  services->playerId = user;
  services->tokenKey = key;
  services->client = &game::RelayEngineService::Client();
  // Tokens are checked against the machine's clock here.
  services->tokenExpires = std::time(nullptr) + 3600;
  manager->SetServices(std::move(services));
  manager->relayHost = "127.0.0.1";
  manager->relayPort = std::atoi(port);
  go->SetActive(true);
  manager->Load();
  ASSERT_TRUE(manager->IsLoaded());

  bool ready = false;
  const auto token = game::PhotonManager::OnOpponentReadyToLoad().Add(
      [&](game::PhotonManager* sender) { ready = sender == manager; });
  manager->SearchGame();
  // The wire needs real time: frames are paced to the wall clock (bounded).
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  bool toldWaiting = false;
  while (!ready && Clock::now() < deadline) {
    engine.Step(1.0f / 60.0f);
    if (!toldWaiting && manager->IsWaitingForOpponent()) {
      toldWaiting = true;
      std::printf("WAITING\n");
      std::fflush(stdout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  game::PhotonManager::OnOpponentReadyToLoad().Remove(token);
  ASSERT_TRUE(ready);
  auto describe = [](const game::GamePlayer* p) {
    if (!p) return std::string("none");
    return p->ID() + (p->Team() == game::Team::Blue ? ":Blue" : ":Red");
  };
  std::printf("MATCH local=%s other=%s bot=%d\n", describe(manager->LocalPlayer()).c_str(),
              describe(manager->OtherPlayer()).c_str(), manager->isBot ? 1 : 0);
  std::fflush(stdout);
  // Stay a moment so that the opponent hears the room complete before we leave.
  for (int i = 0; i < 30; ++i) {
    engine.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  manager->GameFinished();
  engine.Step(1.0f / 60.0f);
}

}  // namespace
