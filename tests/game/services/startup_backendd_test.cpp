// The same start-up as against the embedded backend, but against a backendd process started on
// a loopback port chosen at run time.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/services/currency_manager.h"
#include "game/services/playfab_manager.h"
#include "tests/game/services/services_scene.h"
#include "tests/game/services/services_test_support.h"

namespace {

using services_test::MakeServicesScene;
using services_test::ServicesFixture;

// backendd on port 0 prints "listening <port>" once it serves.
struct Backendd {
  pid_t pid = -1;
  int port = 0;
  explicit Backendd(const std::filesystem::path& dataDir) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string data = dataDir.string();
      execl(MONSTER_BACKENDD_PATH, MONSTER_BACKENDD_PATH, "--data-dir", data.c_str(), "--content",
            MONSTER_BACKEND_CONTENT_DIR, "--port", "0", "--log-level", "error",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char ch = 0;
    while (read(out[0], &ch, 1) == 1 && ch != '\n') line.push_back(ch);
    close(out[0]);
    if (line.rfind("listening ", 0) == 0) port = std::stoi(line.substr(10));
  }
  ~Backendd() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
};

class StartupAgainstBackendd : public ServicesFixture {};

TEST_F(StartupAgainstBackendd, ReachesTheEndOfEveryLoaderAndKeepsThePlayer) {
  Backendd server(root_ / "backendd");
  ASSERT_GT(server.port, 0) << "backendd did not start";
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port);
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
}

}  // namespace
