// relayd as an operator starts it: its command line, its settings, its log lines, its default
// address and its stop.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/common/run_command.h"
#include "tests/common/test_dir.h"

namespace relay::server {
namespace {

using testing_support::RunCommand;

// relayd with a key in the environment, ended by SIGTERM after `seconds` when it still runs.
testing_support::CommandOutcome RunRelayd(const std::string& args,
                                          const std::string& seconds = "20") {
  return RunCommand("RELAY_TOKEN_KEY=process-test-key timeout --preserve-status -k 5 -s TERM " +
                        seconds + " " + std::string(RELAYD_PATH) + " " + args,
                    testing_support::TestDir());
}

TEST(RelaydProcess, CommandLineAndSettingMistakesAreNamedAndExitTwo) {
  const auto dir = testing_support::TestDir();
  const auto typo = (dir / "typo.json").string();
  std::ofstream(typo) << R"({"maxPeer": 10})";
  struct Case {
    std::string args;
    int status;
    std::string said;  // in standard output for 0, standard error otherwise
  };
  const std::vector<Case> cases = {
      {"--help", 0, "usage: relayd"},
      {"--version", 0, "relayd 0."},
      {"--frobnicate", 2, "unknown flag '--frobnicate'"},
      {"--port abc", 2, "--port: 'abc' is not a whole number"},
      {"--port 70000", 2, "--port: 70000 is outside 0 to 65535"},
      {"--config " + typo, 2, "unknown setting 'maxPeer'"},
      {"--log-level loud", 2, "--log-level: 'loud'"},
  };
  for (const auto& c : cases) {
    const auto outcome = RunRelayd(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args;
    const std::string& said = c.status == 0 ? outcome.out : outcome.err;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.args << " said: " << said;
  }
}

// Loopback unless told otherwise; log lines carry time, level and tag; SIGTERM ends it cleanly.
TEST(RelaydProcess, ListensOnLoopbackLogsInTheServiceFormatAndStopsOnSigterm) {
  const auto outcome = RunRelayd("--port 0", "1");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(
      std::regex_search(outcome.out, std::regex("relayd listening on 127\\.0\\.0\\.1:[1-9]")))
      << outcome.out;
  EXPECT_NE(outcome.out.find("relayd stopped"), std::string::npos) << outcome.out;
  EXPECT_TRUE(std::regex_search(
      outcome.err,
      std::regex(
          "(^|\n)\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z I \\[relayd\\] listening on")))
      << outcome.err;
}

}  // namespace
}  // namespace relay::server
