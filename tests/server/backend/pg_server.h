#pragma once
// A PostgreSQL server for the tests: the cluster named by MONSTER_TEST_PG ("HOST:PORT", trust
// authentication for the user postgres; CI starts one on loopback), or else a throw-away
// server started here with initdb and pg_ctl on a private socket folder. Each test gets a
// database of its own. Without a PostgreSQL installation (and no MONSTER_TEST_PG) the tests
// that need it are skipped; with MONSTER_TEST_PG set they fail instead.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "tests/server/backend/backend_fixture.h"

namespace backend::server::testing {

class PgServer {
 public:
  static PgServer& Get() {
    static PgServer server;
    return server;
  }
  bool running() const { return running_; }
  const std::string& problem() const { return problem_; }
  // A new, empty database on the server.
  std::string CreateDatabase() {
    const std::string name =
        "t" + std::to_string(getpid()) + "_" + std::to_string(++databases_) + "_" + nonce_;
    Run(bin_ + "/psql -q -h " + host_ + " -p " + std::to_string(port_) +
        " -U postgres -d postgres -c 'CREATE DATABASE " + name + "'");
    return "host=" + host_ + " port=" + std::to_string(port_) + " user=postgres dbname=" + name;
  }
  // True when the environment names a server that must be used (CI): its tests never skip.
  bool required() const { return required_; }
  ~PgServer() {
    if (running_ && !required_)
      Run(AsOwner(bin_ + "/pg_ctl -D " + (dir_ / "data").string() + " -m immediate stop"));
    std::error_code error;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
  }

 private:
  PgServer() {
    std::random_device device;
    nonce_ = std::to_string(device() % 1000000);
    for (const char* root : {"/usr/lib/postgresql"}) {
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        if (std::filesystem::exists(entry.path() / "bin" / "initdb"))
          bin_ = (entry.path() / "bin").string();
      }
    }
    if (bin_.empty()) {
      problem_ = "no PostgreSQL server installation found under /usr/lib/postgresql";
      return;
    }
    // A cluster started for the whole run (CI starts one on loopback): "HOST:PORT".
    if (const char* shared = std::getenv("MONSTER_TEST_PG"); shared != nullptr && *shared) {
      const std::string text = shared;
      const auto colon = text.rfind(':');
      host_ = text.substr(0, colon);
      port_ = colon == std::string::npos ? 5432 : std::atoi(text.c_str() + colon + 1);
      required_ = true;
      running_ = Run(bin_ + "/psql -q -h " + host_ + " -p " + std::to_string(port_) +
                     " -U postgres -d postgres -c 'SELECT 1'") == 0;
      if (!running_)
        problem_ = "the server named by MONSTER_TEST_PG (" + text + ") does not answer";
      return;
    }
    dir_ = MakeTempDir("pg");
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    port_ = 20000 + static_cast<int>(getpid() % 20000);
    const std::string data = (dir_ / "data").string();
    if (Run(AsOwner(bin_ + "/initdb -D " + data + " -U postgres --auth=trust")) != 0) {
      problem_ = "initdb failed";
      return;
    }
    const std::string options = "-k " + dir_.string() + " -p " + std::to_string(port_) +
                                " -c listen_addresses='' -c fsync=off";
    if (Run(AsOwner(bin_ + "/pg_ctl -D " + data + " -o \"" + options + "\" -l " +
                    (dir_ / "log.txt").string() + " -w -t 30 start")) != 0) {
      problem_ = "pg_ctl could not start the server";
      return;
    }
    host_ = dir_.string();
    running_ = true;
  }
  // PostgreSQL refuses to run as root; run its tools as the postgres user then.
  static std::string AsOwner(const std::string& command) {
    return getuid() == 0 ? "runuser -u postgres -- " + command : command;
  }
  static int Run(const std::string& command) {
    return std::system((command + " > /dev/null 2>&1").c_str());
  }

  std::string bin_;
  std::filesystem::path dir_;
  std::string host_;
  std::string nonce_;
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
  bool required_ = false;
  std::string problem_;
};

// Skips the test when there is no server, fails it when one was required and does not answer.
#define REQUIRE_PG_SERVER()                                                  \
  do {                                                                       \
    if (!::backend::server::testing::PgServer::Get().running()) {            \
      if (::backend::server::testing::PgServer::Get().required())            \
        FAIL() << ::backend::server::testing::PgServer::Get().problem();     \
      GTEST_SKIP() << "PostgreSQL tests skipped: "                           \
                   << ::backend::server::testing::PgServer::Get().problem(); \
    }                                                                        \
  } while (false)

}  // namespace backend::server::testing
