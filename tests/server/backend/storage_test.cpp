/*
 * Runs SqliteStorage on a real database file in a temporary folder: records are written in one
 * transaction and read back in another, in some tests after the file has been reopened. Where a
 * state is needed that the storage interface does not offer, the file is edited over a separate
 * SQLite connection. Balance tests also ask CheckLedger whether the stored balances agree with the
 * recorded changes.
 */
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "tests/server/backend/backend_fixture.h"
#include "tests/server/backend/storage_records.h"

namespace backend::server::testing {
namespace {

// A test must call Open before AddPlayer, because storage_ starts out null. The file path stays
// the same for the whole test, so a later Open finds the earlier data.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("storage"); }
  // The storage is closed before its folder is deleted, so no database file is removed while still
  // open.
  void TearDown() override {
    storage_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string path() const { return (dir_ / "db.sqlite").string(); }
  SqliteStorage& Open(SqliteStorageDef def = DefaultSqliteStorageDef()) {
    // The old storage is released first; otherwise the new one would be built while the old one
    // still had the file open. References from an earlier Open are dangling after this.
    storage_.reset();
    def.path = path();
    storage_ = std::make_unique<SqliteStorage>(def);
    return *storage_;
  }
  void AddPlayer(const std::string& id) {
    // This takes the writer, so calling it while the same thread holds a write transaction would
    // wait for itself.
    auto tx = storage_->Begin(true);
    tx->CreatePlayer({id, "device-" + id, "name " + id, 1});
    tx->Commit();
  }
  void RawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // SQLite allocates the message, so its own function must free it; a null pointer is accepted.
    sqlite3_free(error);
    sqlite3_close(db);
  }

  std::filesystem::path dir_;
  std::unique_ptr<SqliteStorage> storage_;
};

TEST_F(StorageTest, FreshFileIsMigratedAndReopenKeepsData) {
  EXPECT_EQ(Open().schemaVersion(), SqliteStorage::LatestSchemaVersion());
  AddPlayer("p1");
  // The second opening finds a file already at the latest version and must leave its rows alone.
  EXPECT_EQ(Open().schemaVersion(), SqliteStorage::LatestSchemaVersion());
  auto tx = storage_->Begin(false);
  ASSERT_TRUE(tx->GetPlayer("p1").has_value());
  EXPECT_EQ(tx->FindPlayerByDevice("device-p1")->playerId, "p1");
}

TEST_F(StorageTest, FileFromANewerBuildIsRefused) {
  Open();
  storage_.reset();
  // SQLite keeps user_version in the file itself, so the next opening sees 999 as the schema
  // version.
  RawSql("PRAGMA user_version = 999");
  EXPECT_THROW(Open(), StorageError);
}

TEST_F(StorageTest, RecordsComeBackAsTheyWerePut) {
  ExpectRecordsRoundTrip(Open());
}

TEST_F(StorageTest, BalanceNeverGoesNegativeAndLedgerFollowsEveryChange) {
  Open();
  AddPlayer("p1");
  {
    auto tx = storage_->Begin(true);
    EXPECT_TRUE(tx->ChangeBalance("p1", "EC", 10, "grant", "r1", 5));
    // 10 - 11 would be -1, so the change is refused by returning false. The transaction stays
    // usable, and the next change brings the balance to exactly 0, which is allowed.
    EXPECT_FALSE(tx->ChangeBalance("p1", "EC", -11, "spend", "r2", 5));
    EXPECT_TRUE(tx->ChangeBalance("p1", "EC", -10, "spend", "r3", 5));
    tx->Commit();
  }
  auto tx = storage_->Begin(false);
  EXPECT_EQ(tx->GetBalances("p1").at("EC"), 0);
  // No mismatch means that the refused change left no ledger entry: 10 - 10 = 0 agrees with the
  // balance.
  EXPECT_TRUE(tx->CheckLedger().empty());
}

TEST_F(StorageTest, UncommittedTransactionLeavesNothing) {
  Open();
  AddPlayer("p1");
  {
    // Leaving the block without Commit destroys the transaction, and that is what rolls it back.
    auto tx = storage_->Begin(true);
    tx->ChangeBalance("p1", "MR", 50, "grant", "", 0);
    tx->PutData("p1", DataScope::ReadOnly, "k", "1", 0);
  }
  auto tx = storage_->Begin(false);
  EXPECT_TRUE(tx->GetBalances("p1").empty());
  EXPECT_TRUE(tx->GetData("p1", DataScope::ReadOnly, {}).empty());
}

// Writers that queue up behind one another share one commit; each returns from Commit() only
// once a fresh reader sees its work; one that rolls back takes none of the others' with it.
TEST_F(StorageTest, ConcurrentWritersShareOneCommitAndReturnOnlyAfterIt) {
  auto def = DefaultSqliteStorageDef();
  def.maxBatchDelayUs = 600'000'000;  // only the queue decides here, however slow the machine
  Open(def);
  // The players are created before the counters are read, so their commits do not enter the
  // differences checked below.
  for (int p = 0; p < 9; ++p) AddPlayer("p" + std::to_string(p));
  const auto before = storage_->groupCommitStats();
  auto first = storage_->Begin(true);  // holds the writer while the others line up
  first->ChangeBalance("p0", "EC", 1, "grant", "", 0);
  constexpr int kOthers = 8;
  std::vector<std::thread> writers;
  std::atomic<int> visibleAfterCommit{0};
  for (int w = 1; w <= kOthers; ++w) {
    // The number w is copied because the loop changes it while the threads run. The rest can be
    // captured by reference, since the threads are joined before those variables go away.
    writers.emplace_back([&, w] {
      const std::string player = "p" + std::to_string(w);
      auto tx = storage_->Begin(true);
      tx->ChangeBalance(player, "EC", 5, "grant", "", 0);
      if (w == kOthers) return;  // rolls back: its grant must not land, the others' must
      tx->Commit();
      auto reader = storage_->Begin(false);
      if (reader->GetBalances(player).count("EC") == 1) ++visibleAfterCommit;
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The first writer may commit only when the other eight are queued, or they could end up in
  // separate commits. The deadline keeps a lost writer from hanging the test.
  while (storage_->groupCommitStats().waitingWriters < kOthers &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  ASSERT_EQ(storage_->groupCommitStats().waitingWriters, kOthers);
  first->Commit();
  for (auto& writer : writers) writer.join();
  first.reset();
  const auto after = storage_->groupCommitStats();
  // The count is 1 + 8 = 9, so the transaction that rolled back is included.
  EXPECT_EQ(after.writeTransactions - before.writeTransactions, 1u + kOthers);
  EXPECT_EQ(after.commits - before.commits, 1u) << "one commit for the whole queue";
  // Seven of the eight writers commit and then look for their grant with a new reader. A Commit
  // that returned too early could leave this number lower.
  EXPECT_EQ(visibleAfterCommit.load(), kOthers - 1);
  auto reader = storage_->Begin(false);
  EXPECT_EQ(reader->GetBalances("p0").at("EC"), 1);
  EXPECT_TRUE(reader->GetBalances("p" + std::to_string(kOthers)).empty());
  EXPECT_TRUE(reader->CheckLedger().empty());
}

TEST_F(StorageTest, LedgerCheckFindsABalanceChangedBehindItsBack) {
  Open();
  AddPlayer("p1");
  {
    auto tx = storage_->Begin(true);
    tx->ChangeBalance("p1", "MR", 100, "grant", "", 0);
    tx->Commit();
  }
  RawSql("UPDATE currencies SET balance = 150 WHERE player_id = 'p1'");
  // This entry belongs to a player with no balance row, so the check must also start from the
  // ledger and not just from the balances.
  RawSql(
      "INSERT INTO ledger(player_id, code, delta, balance_after, reason, request_id, created) "
      "VALUES('ghost', 'EC', 5, 5, 'x', '', 0)");
  auto tx = storage_->Begin(false);
  auto mismatches = tx->CheckLedger();
  ASSERT_EQ(mismatches.size(), 2u);
  // Sorting by player id makes the indexes below independent of the order in which mismatches are
  // reported.
  std::sort(mismatches.begin(), mismatches.end(),
            [](const auto& a, const auto& b) { return a.playerId < b.playerId; });
  EXPECT_EQ(mismatches[0].playerId, "ghost");
  EXPECT_EQ(mismatches[1].balance, 150);
  EXPECT_EQ(mismatches[1].ledgerSum, 100);
}

// Ranks, windows and positions must match a plain ORDER BY value DESC, player id ASC, with
// many ties, at the top edge, past the end, and after reopening the file.
TEST_F(StorageTest, LeaderboardMatchesPlainOrdering) {
  Open();
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 rng(42);
  std::vector<std::pair<int, std::string>> expected;
  for (int i = 0; i < 60; ++i) {
    // Since 37 and 60 share no factor, each id from p1000 to p1059 appears once, in mixed order:
    // p1000, p1037, p1014 and so on. Players are thus not added in id order, which could hide a
    // missing tie-break. Four digits throughout make text order equal to number order.
    const std::string id = "p" + std::to_string(1000 + (i * 37) % 60);
    AddPlayer(id);
    const int value = static_cast<int>(rng() % 8) * 10;  // eight values: many ties
    auto tx = storage_->Begin(true);
    tx->SetStatistic(id, "LeaguePoints", value);
    tx->Commit();
    expected.emplace_back(value, id);
  }
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  for (int pass = 0; pass < 2; ++pass) {
    auto tx = storage_->Begin(false);
    for (auto [start, count] : {std::pair{0, 10}, {0, 1}, {7, 13}, {55, 10}, {60, 5}}) {
      auto entries = tx->GetLeaderboard("LeaguePoints", start, count);
      // The expected size is cut at the end of the 60 players: start 55 with count 10 gives 5
      // entries, and start 60 gives none.
      const int size = std::max(0, std::min(count, 60 - start));
      ASSERT_EQ(static_cast<int>(entries.size()), size) << "start " << start;
      for (int k = 0; k < size; ++k) {
        const auto& want = expected[static_cast<size_t>(start + k)];
        EXPECT_EQ(entries[static_cast<size_t>(k)].playerId, want.second);
        EXPECT_EQ(entries[static_cast<size_t>(k)].statValue, want.first);
        EXPECT_EQ(entries[static_cast<size_t>(k)].position, start + k);
      }
    }
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(tx->GetLeaderboardPosition("LeaguePoints", expected[k].second),
                static_cast<int>(k));
    }
    EXPECT_FALSE(tx->GetLeaderboardPosition("LeaguePoints", "nobody").has_value());
    // The reader must be gone before Open destroys the storage it came from.
    tx.reset();
    Open();  // after a restart
  }
}

}  // namespace
}  // namespace backend::server::testing
