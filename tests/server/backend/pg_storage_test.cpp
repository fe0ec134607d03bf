// The PostgreSQL storage against a throw-away server started for these tests (initdb and
// pg_ctl on a private socket folder). Without a PostgreSQL installation they are skipped.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "server/backend/pg_storage.h"
#include "tests/server/backend/backend_fixture.h"
#include "tests/server/backend/storage_records.h"

namespace backend::server::testing {
namespace {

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
    const std::string name = "t" + std::to_string(++databases_);
    Run(bin_ + "/psql -q -h " + dir_.string() + " -p " + std::to_string(port_) +
        " -U postgres -d postgres -c 'CREATE DATABASE " + name + "'");
    return "host=" + dir_.string() + " port=" + std::to_string(port_) +
           " user=postgres dbname=" + name;
  }
  ~PgServer() {
    if (running_)
      Run(AsOwner(bin_ + "/pg_ctl -D " + (dir_ / "data").string() + " -m immediate stop"));
    std::error_code error;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
  }

 private:
  PgServer() {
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
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
  std::string problem_;
};

class PgServiceTest : public BackendFixture {
 protected:
  void SetUp() override {
    if (!PgServer::Get().running())
      GTEST_SKIP() << "PostgreSQL tests skipped: " << PgServer::Get().problem();
    connection_ = PgServer::Get().CreateDatabase();
    BackendFixture::SetUp();
  }
  std::shared_ptr<Storage> MakeStorage() override {
    auto def = DefaultPgStorageDef();
    def.connection = connection_;
    return std::make_shared<PgStorage>(def);
  }
  std::string connection_;
};

TEST_F(PgServiceTest, BalanceLedgerAndRollback) {
  auto s = Login("pg-dev");
  {
    auto tx = storage_->Begin(true);
    EXPECT_FALSE(tx->ChangeBalance(s.playerId, "EC", -101, "spend", "", 0));
    EXPECT_TRUE(tx->ChangeBalance(s.playerId, "EC", -100, "spend", "", 0));
  }  // dropped without commit
  EXPECT_EQ(Balances(s).at("EC"), 100);
  ExpectLedgerSound();
  OpenService();  // migrations run again on an up-to-date schema
  EXPECT_EQ(Balances(s).at("EC"), 100);
}

TEST_F(PgServiceTest, RecordsComeBackAsTheyWerePut) {
  auto def = DefaultPgStorageDef();
  def.connection = PgServer::Get().CreateDatabase();
  PgStorage storage(def);
  ExpectRecordsRoundTrip(storage);
}

TEST_F(PgServiceTest, LeaderboardMatchesPlainOrdering) {
  std::vector<std::pair<int, std::string>> expected;
  for (int i = 0; i < 30; ++i) {
    auto s = Login("pg-lb-" + std::to_string(i));
    SetStat(s, "LeaguePoints", (i * 7) % 5 * 10);  // five values: ties
    expected.emplace_back((i * 7) % 5 * 10, s.playerId);
  }
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  auto tx = storage_->Begin(false);
  auto entries = tx->GetLeaderboard("LeaguePoints", 3, 20);
  ASSERT_EQ(entries.size(), 20u);
  for (size_t k = 0; k < entries.size(); ++k) {
    EXPECT_EQ(entries[k].playerId, expected[k + 3].second);
    EXPECT_EQ(entries[k].position, static_cast<int>(k + 3));
  }
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(tx->GetLeaderboardPosition("LeaguePoints", expected[k].second), static_cast<int>(k));
  }
}

TEST_F(PgServiceTest, EggCycleTicketsAndRetriesWork) {
  auto s = Login("pg-egg");
  auto created =
      Cloud(s, "CreateEgg", {{"monsters", {"01-000", "01-001"}}, {"boost", 0}, {"incubatorID", 0}},
            "egg-1");
  ASSERT_TRUE(created.error.empty()) << created.raw.dump();
  EXPECT_EQ(Cloud(s, "CreateEgg",
                  {{"monsters", {"01-000", "01-001"}}, {"boost", 0}, {"incubatorID", 0}}, "egg-1")
                .result,
            created.result);
  now_ = now_ + 3600;
  OpenService();  // tickets and state survive a restart
  auto opened = Cloud(s, "OpenEgg", {{"incubatorID", 0}, {"crystals", 0}});
  ASSERT_TRUE(opened.error.empty()) << opened.raw.dump();
  EXPECT_EQ(Balances(s), (std::map<std::string, int>{{"EC", 100}, {"MR", 900}}));
  ExpectLedgerSound();
}

TEST_F(PgServiceTest, ConcurrentSpendsNeverOverdraw) {
  auto s = Login("pg-spend");
  std::atomic<int> succeeded{0}, refused{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      auto answer = Cloud(s, "BuyGoldWithGems", {{"gold", 300}}, "pg-spend-" + std::to_string(i));
      if (answer.status == 200 && answer.error.empty()) {
        (answer.result["isSuccessful"].get<bool>() ? succeeded : refused)++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(succeeded.load(), 3);
  EXPECT_EQ(refused.load(), 5);
  EXPECT_EQ(Balances(s), (std::map<std::string, int>{{"EC", 10}, {"MR", 1900}}));
  ExpectLedgerSound();
}

}  // namespace
}  // namespace backend::server::testing
