// The PostgreSQL storage, and backendd run on it, against the server of pg_server.h.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <thread>

#include <httplib.h>

#include "server/backend/pg_storage.h"
#include "tests/common/backendd_process.h"
#include "tests/common/run_command.h"
#include "tests/server/backend/backend_fixture.h"
#include "tests/server/backend/pg_server.h"
#include "tests/server/backend/storage_records.h"

namespace backend::server::testing {
namespace {

// Runs the fixture's service on PostgreSQL by replacing the storage it makes. Each test works in a
// new database, so players and balances from one test cannot reach another.
class PgServiceTest : public BackendFixture {
 protected:
  void SetUp() override {
    // Returns from SetUp when there is no server, and gtest then leaves out the test body.
    REQUIRE_PG_SERVER();
    // Has to be set before the base SetUp, so that a storage made from then on has a database to
    // connect to.
    connection_ = PgServer::Get().CreateDatabase();
    BackendFixture::SetUp();
  }
  std::shared_ptr<Storage> MakeStorage() override {
    // connection_ stays the same throughout a test, so a storage made again later opens the same
    // database and finds the earlier data.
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
    // The start balance is 100: taking 101 is refused, and the same transaction must remain usable
    // for the next line, which takes it to exactly 0.
    EXPECT_FALSE(tx->ChangeBalance(s.playerId, "EC", -101, "spend", "", 0));
    EXPECT_TRUE(tx->ChangeBalance(s.playerId, "EC", -100, "spend", "", 0));
  }  // dropped without commit
  // The full 100 is back, although the second change had reported success inside the dropped
  // transaction.
  EXPECT_EQ(Balances(s).at("EC"), 100);
  ExpectLedgerSound();
  OpenService();  // migrations run again on an up-to-date schema
  EXPECT_EQ(Balances(s).at("EC"), 100);
}

// Both ways a balance changes here: an existing balance in one statement, a new currency or a
// refused change the general way. Each keeps the balance in range and writes its ledger row.
TEST_F(PgServiceTest, BalanceChangesKeepTheirRangeAndTheirLedger) {
  auto s = Login("pg-range");
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* currency;
    int delta;
    bool applied;
    int balance;
  };
  // The order matters, since each row starts from the balance the one before it left. XP goes 0,
  // 5, kMax and back to 0, with a refusal at both ends: -1 from 0, and +1 at kMax, where a plain
  // int sum would overflow.
  const Case cases[] = {
      {"EC", -101, false, 100}, {"EC", -100, true, 0},  {"EC", -1, false, 0},
      {"XP", -1, false, 0},     {"XP", 5, true, 5},     {"XP", kMax - 5, true, kMax},
      {"XP", 1, false, kMax},   {"XP", -kMax, true, 0},
  };
  auto tx = storage_->Begin(true);
  for (const auto& c : cases) {
    EXPECT_EQ(tx->ChangeBalance(s.playerId, c.currency, c.delta, "test", "", 0), c.applied)
        << c.currency << " " << c.delta;
    // Read inside the open transaction, so its own uncommitted changes must be visible, and a
    // refused change must leave the old balance.
    EXPECT_EQ(tx->GetBalances(s.playerId)[c.currency], c.balance) << c.currency << " " << c.delta;
  }
  tx->Commit();
  ExpectLedgerSound();
}

TEST_F(PgServiceTest, RecordsComeBackAsTheyWerePut) {
  auto def = DefaultPgStorageDef();
  // A second database, so the records do not meet rows the fixture's service has written.
  def.connection = PgServer::Get().CreateDatabase();
  PgStorage storage(def);
  ExpectRecordsRoundTrip(storage);
}

TEST_F(PgServiceTest, LeaderboardMatchesPlainOrdering) {
  std::vector<std::pair<int, std::string>> expected;
  for (int i = 0; i < 30; ++i) {
    auto s = Login("pg-lb-" + std::to_string(i));
    // The scores run 0, 20, 40, 10, 30 and repeat, which gives six players to each value.
    SetStat(s, "LeaguePoints", (i * 7) % 5 * 10);  // five values: ties
    expected.emplace_back((i * 7) % 5 * 10, s.playerId);
  }
  // Highest score first, ties by ascending player id. Without the second key the order among six
  // equal players would be open and could not be compared. Ids are compared byte by byte here, so
  // the database has to sort them the same way.
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  auto tx = storage_->Begin(false);
  // Entries 3 to 22 of 30: the page begins inside the first group of ties (0 to 5), so an unstable
  // tie order would show.
  auto entries = tx->GetLeaderboard("LeaguePoints", 3, 20);
  ASSERT_EQ(entries.size(), 20u);
  for (size_t k = 0; k < entries.size(); ++k) {
    EXPECT_EQ(entries[k].playerId, expected[k + 3].second);
    EXPECT_EQ(entries[k].position, static_cast<int>(k + 3));
  }
  for (size_t k = 0; k < expected.size(); ++k) {
    // The single lookup must break ties just as the page does, and it counts from 0 too.
    EXPECT_EQ(tx->GetLeaderboardPosition("LeaguePoints", expected[k].second), static_cast<int>(k));
  }
}

TEST_F(PgServiceTest, EggCycleTicketsAndRetriesWork) {
  auto s = Login("pg-egg");
  auto created =
      Cloud(s, "CreateEgg", {{"monsters", {"01-000", "01-001"}}, {"boost", 0}, {"incubatorID", 0}},
            "egg-1");
  ASSERT_TRUE(created.error.empty()) << created.raw.dump();
  // Sends the same request id again, which must give back the first result instead of creating
  // another egg.
  EXPECT_EQ(Cloud(s, "CreateEgg",
                  {{"monsters", {"01-000", "01-001"}}, {"boost", 0}, {"incubatorID", 0}}, "egg-1")
                .result,
            created.result);
  // Moves the fixture's time forward in place of waiting, so that the egg can be opened with 0
  // crystals.
  now_ = now_ + 3600;
  OpenService();  // tickets and state survive a restart
  auto opened = Cloud(s, "OpenEgg", {{"incubatorID", 0}, {"crystals", 0}});
  ASSERT_TRUE(opened.error.empty()) << opened.raw.dump();
  // From the start balances of 100 and 1000, the whole cycle has cost 100 MR and no crystals, even
  // though the creation was sent twice.
  EXPECT_EQ(Balances(s), (std::map<std::string, int>{{"EC", 100}, {"MR", 900}}));
  ExpectLedgerSound();
}

TEST_F(PgServiceTest, ConcurrentSpendsNeverOverdraw) {
  auto s = Login("pg-spend");
  std::atomic<int> succeeded{0}, refused{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      // Every thread has a request id of its own; with a shared one, seven calls would count as
      // retries of the first and there would be no race.
      auto answer = Cloud(s, "BuyGoldWithGems", {{"gold", 300}}, "pg-spend-" + std::to_string(i));
      // Answers with an error are counted in neither total, so 3 and 5 below also prove that all
      // eight calls were answered properly.
      if (answer.status == 200 && answer.error.empty()) {
        (answer.result["isSuccessful"].get<bool>() ? succeeded : refused)++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(succeeded.load(), 3);
  EXPECT_EQ(refused.load(), 5);
  // 300 gold costs 30 crystals: three purchases leave 100 - 90 = 10 and bring 1000 + 900 = 1900,
  // and a fourth would need 30 of the remaining 10.
  EXPECT_EQ(Balances(s), (std::map<std::string, int>{{"EC", 10}, {"MR", 1900}}));
  ExpectLedgerSound();
}

// backendd chosen onto PostgreSQL by --database-url: it serves a purchase race from several
// clients without overdrawing, and its ledger check passes on the database afterwards.
TEST(BackenddOnPostgres, ServesAPurchaseRaceAndPassesTheLedgerCheck) {
  REQUIRE_PG_SERVER();
  const std::string url = PgServer::Get().CreateDatabase();
  const auto dir = MakeTempDir("pgproc");
  testing_support::BackenddProcess server(
      BACKENDD_PATH,
      testing_support::BackenddArgs(dir, BACKEND_CONTENT_DIR, {"--database-url", url}));
  ASSERT_GT(server.port(), 0) << server.error();
  httplib::Client login("127.0.0.1", server.port());
  auto answer =
      login.Post("/api/LoginWithDeviceId", R"({"deviceId":"pg-proc"})", "application/json");
  ASSERT_TRUE(answer && answer->status == 200);
  const std::string ticket = Json::parse(answer->body)["data"]["sessionTicket"];
  std::atomic<int> bought{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_read_timeout(10, 0);
      const Json body = {{"functionName", "BuyGoldWithGems"},
                         {"functionParameter", {{"gold", 300}}}};
      auto r =
          client.Post("/api/ExecuteCloudFunction",
                      {{"X-Session-Ticket", ticket}, {"X-Request-Id", "race-" + std::to_string(i)}},
                      body.dump(), "application/json");
      // Only purchases that went through are counted; a refusal also comes back as an answer, but
      // with isSuccessful false.
      if (r && r->status == 200 &&
          Json::parse(r->body)["data"]["functionResult"]["isSuccessful"] == true)
        ++bought;
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(bought.load(), 3) << "100 crystals pay for three";
  // The server is stopped first, so the check reads a database that nobody is writing to.
  server.Stop();
  // The time limit turns a check that hangs into a failed status after 30 seconds. The connection
  // string contains spaces, so the quotes are needed to keep it one argument.
  const auto check = testing_support::RunCommand(
      "timeout -s KILL 30 " + std::string(BACKENDD_PATH) + " --check --database-url '" + url + "'",
      dir);
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  // Asks for the message as well, so that an exit status of 0 without a finished ledger check does
  // not pass.
  EXPECT_NE(check.out.find("ledger OK"), std::string::npos) << check.out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace backend::server::testing
