// backendd as an operator and an attacker meet it: its command line, its data folder, its files,
// its port, and clients that hold connections open without finishing a request.
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/common/backendd_process.h"
#include "tests/common/raw_connection.h"
#include "tests/common/run_command.h"
#include "tests/server/backend/backend_fixture.h"

namespace backend::server::testing {
namespace {

using testing_support::BackenddArgs;
using testing_support::BackenddProcess;
using testing_support::RawConnection;

// Runs backendd to its end (killed after 20 s at most) with its output captured.
testing_support::CommandOutcome RunBackendd(const std::string& args,
                                            const std::filesystem::path& dir) {
  return testing_support::RunCommand(
      "timeout -s KILL 20 " + std::string(BACKENDD_PATH) + " " + args, dir);
}

class BackenddProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("proc"); }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  // A config file with these settings, for a backendd started on it.
  std::string Config(const Json& settings, const std::string& name = "config.json") {
    const auto file = dir_ / name;
    std::ofstream(file) << settings.dump();
    return file.string();
  }
  std::filesystem::path dir_;
};

TEST_F(BackenddProcessTest, CommandLineMistakesAreNamedAndExitTwo) {
  struct Case {
    std::string args;
    int status;
    std::string said;  // in standard output for 0, standard error otherwise
  };
  const std::vector<Case> cases = {
      {"--help", 0, "usage: backendd"},
      {"--version", 0, "backendd 0."},
      {"--frobnicate", 2, "unknown flag '--frobnicate'"},
      {"--port abc", 2, "--port: 'abc' is not a whole number"},
      {"--port 4294967306", 2, "--port: 4294967306 is outside 0 to 65535"},
      {"--threads", 2, "--threads needs a value"},
      {"--log-level loud", 2, "--log-level: 'loud'"},
      {"--config " + Config({{"bindAdress", "0.0.0.0"}}, "typo.json"), 2,
       "unknown setting 'bindAdress'"},
      {"--config " + Config({{"port", 4294967306LL}}, "wide.json"), 2, "port is out of range"},
  };
  for (const auto& c : cases) {
    const auto outcome = RunBackendd(c.args, dir_);
    EXPECT_EQ(outcome.status, c.status) << c.args;
    const std::string& said = c.status == 0 ? outcome.out : outcome.err;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.args << " said: " << said;
  }
}

TEST_F(BackenddProcessTest, MissingSeedContentIsFoundBeforeAnyDatabaseIsMade) {
  const auto data = dir_ / "data";
  const auto outcome = RunBackendd(
      "--data-dir '" + data.string() + "' --content '" + (dir_ / "none").string() + "' --port 0",
      dir_);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("title_data.json"), std::string::npos) << outcome.err;
  EXPECT_FALSE(std::filesystem::exists(data / "backend.sqlite"));
}

// One data folder, one backendd; one port, one backendd. Neither second one serves.
TEST_F(BackenddProcessTest, ASecondBackenddOnTheSameFolderOrPortRefusesToStart) {
  BackenddProcess first(BACKENDD_PATH, BackenddArgs(dir_ / "a", BACKEND_CONTENT_DIR));
  ASSERT_GT(first.port(), 0) << first.error();
  const auto sameFolder = RunBackendd(
      "--data-dir '" + (dir_ / "a").string() + "' --content " BACKEND_CONTENT_DIR " --port 0",
      dir_);
  EXPECT_EQ(sameFolder.status, 1);
  EXPECT_NE(sameFolder.err.find("in use by another backendd"), std::string::npos) << sameFolder.err;
  const auto samePort =
      RunBackendd("--data-dir '" + (dir_ / "b").string() +
                      "' --content " BACKEND_CONTENT_DIR " --port " + std::to_string(first.port()),
                  dir_);
  EXPECT_EQ(samePort.status, 1);
  EXPECT_NE(samePort.err.find("address in use"), std::string::npos) << samePort.err;
  EXPECT_EQ(samePort.out.find("listening"), std::string::npos);

  // The database and the keys it made are the owner's only.
  for (const char* file : {"backend.sqlite", "relay_token.key", "store_receipt.key"}) {
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "a" / file).c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0077, 0u) << file << " is open to others";
  }
}

// 80 clients half-way through their headers and 200 idle keep-alive clients: the probe still
// answers, each of them is closed once its bound has passed, and SIGTERM with connections open
// ends the process in an orderly way at once.
TEST_F(BackenddProcessTest, SlowAndIdleClientsNeitherBlockTheProbeNorDelayTheStop) {
  const std::string config = Config({{"headerTimeoutMs", 400}, {"idleTimeoutMs", 400}});
  BackenddProcess server(BACKENDD_PATH,
                         BackenddArgs(dir_ / "data", BACKEND_CONTENT_DIR, {"--config", config}));
  ASSERT_GT(server.port(), 0) << server.error();
  std::vector<std::unique_ptr<RawConnection>> slow, idle;
  for (int i = 0; i < 80; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    slow.back()->Send("POST /api/GetTitleData HTTP/1.1\r\nHost: x\r\n");
  }
  for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<RawConnection>(server.port()));
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(2, 0);
  auto health = client.Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  for (auto* group : {&slow, &idle}) {
    for (auto& connection : *group) EXPECT_TRUE(connection->ClosedByServerWithin(5000));
  }

  // A keep-alive client that stays: the stop must not wait for it.
  httplib::Client kept("127.0.0.1", server.port());
  kept.set_keep_alive(true);
  ASSERT_TRUE(kept.Get("/health"));
  const int status = server.Stop(std::chrono::seconds(2));
  ASSERT_TRUE(WIFEXITED(status)) << "backendd had to be killed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace backend::server::testing
