#include "server/backend/sqlite_storage.h"

#include <sqlite3.h>

#include <cassert>
#include <chrono>
#include <limits>
#include <unordered_map>

namespace backend::server {
namespace {

// Schema migrations: entry k brings the file from version k to k + 1. Never edit a shipped
// entry; append a new one.
const std::vector<std::string>& Migrations() {
  static const std::vector<std::string> migrations = {
      R"sql(
CREATE TABLE players(
  player_id TEXT PRIMARY KEY,
  device_id TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL);
CREATE TABLE sessions(
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(player_id),
  expires INTEGER NOT NULL);
CREATE TABLE currencies(
  player_id TEXT NOT NULL REFERENCES players(player_id),
  code TEXT NOT NULL,
  balance INTEGER NOT NULL CHECK(balance >= 0),
  PRIMARY KEY(player_id, code)) WITHOUT ROWID;
CREATE TABLE ledger(
  entry_id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id TEXT NOT NULL,
  code TEXT NOT NULL,
  delta INTEGER NOT NULL,
  balance_after INTEGER NOT NULL,
  reason TEXT NOT NULL,
  request_id TEXT NOT NULL,
  created INTEGER NOT NULL);
CREATE INDEX ledger_player ON ledger(player_id, code);
CREATE TABLE player_data(
  player_id TEXT NOT NULL REFERENCES players(player_id),
  scope INTEGER NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated INTEGER NOT NULL,
  PRIMARY KEY(player_id, scope, key)) WITHOUT ROWID;
CREATE TABLE inventory(
  instance_id TEXT NOT NULL UNIQUE,
  player_id TEXT NOT NULL REFERENCES players(player_id),
  item_id TEXT NOT NULL,
  item_class TEXT NOT NULL,
  display_name TEXT NOT NULL,
  remaining_uses INTEGER,
  purchase_date INTEGER NOT NULL,
  unit_currency TEXT NOT NULL,
  unit_price INTEGER NOT NULL,
  custom_data TEXT NOT NULL);
CREATE INDEX inventory_player ON inventory(player_id);
CREATE TABLE statistics(
  player_id TEXT NOT NULL REFERENCES players(player_id),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY(player_id, name)) WITHOUT ROWID;
CREATE INDEX statistics_board ON statistics(name, value DESC, player_id);
CREATE TABLE request_answers(
  player_id TEXT NOT NULL,
  request_id TEXT NOT NULL,
  call TEXT NOT NULL,
  answer TEXT NOT NULL,
  created INTEGER NOT NULL,
  PRIMARY KEY(player_id, request_id)) WITHOUT ROWID;
CREATE INDEX request_answers_created ON request_answers(created);
)sql",
  };
  return migrations;
}

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw StorageError(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// One prepared statement in use: binds, steps, reads columns, and resets itself when done.
class Query {
 public:
  Query(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~Query() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Bind(int index, const std::string& text) {
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Query& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  Query& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  Query& BindNull(int index) {
    Check(sqlite3_bind_null(stmt_, index));
    return *this;
  }
  // True while a row is available.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "query failed");
  }
  void Run() {
    while (Step()) {
    }
  }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                           : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail(db_, "bind failed");
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

}  // namespace

SqliteStorageDef DefaultSqliteStorageDef() {
  return SqliteStorageDef{};
}

// Process-wide SQLite settings, made once before the first connection: without memory
// statistics SQLite takes no global lock on every allocation, which otherwise serialises the
// connections of all threads.
void ConfigureSqliteOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_initialize();
  });
}

class SqliteStorage::Connection {
 public:
  Connection(const SqliteStorageDef& def) {
    ConfigureSqliteOnce();
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(def.path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) Fail(raw, "cannot open database '" + def.path + "'");
    sqlite3_busy_timeout(raw, def.busyTimeoutMs);
    Exec("PRAGMA journal_mode=WAL");
    Exec(def.fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
    Exec("PRAGMA mmap_size=268435456");  // reads from the mapped file, without read() calls
    // With background checkpoints, a request checkpoints only when the log has grown far.
    if (def.checkpointIntervalMs > 0) Exec("PRAGMA wal_autocheckpoint=20000");
  }

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error != nullptr ? error : "unknown error";
      sqlite3_free(error);
      throw StorageError("statement failed: " + message);
    }
  }

  Query Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
          SQLITE_OK) {
        Fail(db_.get(), std::string("cannot prepare '") + sql + "'");
      }
      it = statements_.emplace(sql, std::unique_ptr<sqlite3_stmt, StmtFinalizer>(stmt)).first;
    }
    return Query(db_.get(), it->second.get());
  }

  sqlite3* db() const { return db_.get(); }

 private:
  std::unique_ptr<sqlite3, DbCloser> db_;
  // Keyed by the address of the statement literal: every caller passes a string constant.
  std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, StmtFinalizer>> statements_;
};

// [SECTION] Transaction

class SqliteTransaction final : public StorageTransaction {
 public:
  SqliteTransaction(SqliteStorage& storage, std::unique_ptr<SqliteStorage::Connection> connection,
                    std::unique_lock<std::mutex> writeLock, bool write)
      : storage_(storage), c_(std::move(connection)), writeLock_(std::move(writeLock)) {
    if (write) {
      c_->Prepare("BEGIN IMMEDIATE").Run();
    } else {
      c_->Prepare("BEGIN DEFERRED").Run();
    }
  }
  ~SqliteTransaction() override {
    if (!done_) {
      try {
        if (sqlite3_get_autocommit(c_->db()) == 0) c_->Prepare("ROLLBACK").Run();
      } catch (const StorageError&) {
        // The connection rolled back on its own (for example after a full disk).
      }
    }
    storage_.Release(std::move(c_));
  }

  void Commit() override {
    assert(!done_);
    c_->Prepare("COMMIT").Run();
    done_ = true;
  }

  std::optional<PlayerRow> FindPlayerByDevice(const std::string& deviceId) override {
    auto q = c_->Prepare(
        "SELECT player_id, device_id, display_name, created FROM players WHERE device_id = ?1");
    q.Bind(1, deviceId);
    return ReadPlayer(q);
  }
  std::optional<PlayerRow> GetPlayer(const std::string& playerId) override {
    auto q = c_->Prepare(
        "SELECT player_id, device_id, display_name, created FROM players WHERE player_id = ?1");
    q.Bind(1, playerId);
    return ReadPlayer(q);
  }
  void CreatePlayer(const PlayerRow& player) override {
    auto q = c_->Prepare(
        "INSERT INTO players(player_id, device_id, display_name, created) VALUES(?1, ?2, ?3, ?4)");
    q.Bind(1, player.playerId).Bind(2, player.deviceId).Bind(3, player.displayName);
    q.Bind(4, player.created).Run();
  }
  void SetDisplayName(const std::string& playerId, const std::string& name) override {
    auto q = c_->Prepare("UPDATE players SET display_name = ?2 WHERE player_id = ?1");
    q.Bind(1, playerId).Bind(2, name).Run();
  }
  void PutSession(const std::string& ticketHash, const SessionRow& session) override {
    auto q = c_->Prepare(
        "INSERT OR REPLACE INTO sessions(ticket_hash, player_id, expires) VALUES(?1, ?2, ?3)");
    q.Bind(1, ticketHash).Bind(2, session.playerId).Bind(3, session.expiresUnix).Run();
  }
  std::optional<SessionRow> GetSession(const std::string& ticketHash) override {
    auto q = c_->Prepare("SELECT player_id, expires FROM sessions WHERE ticket_hash = ?1");
    q.Bind(1, ticketHash);
    if (!q.Step()) return std::nullopt;
    return SessionRow{q.Text(0), q.Int(1)};
  }
  void DeleteExpiredSessions(std::int64_t nowUnix) override {
    auto q = c_->Prepare("DELETE FROM sessions WHERE expires <= ?1");
    q.Bind(1, nowUnix).Run();
  }

  std::map<std::string, int> GetBalances(const std::string& playerId) override {
    auto q = c_->Prepare("SELECT code, balance FROM currencies WHERE player_id = ?1");
    q.Bind(1, playerId);
    std::map<std::string, int> balances;
    while (q.Step()) balances[q.Text(0)] = static_cast<int>(q.Int(1));
    return balances;
  }
  bool ChangeBalance(const std::string& playerId, const std::string& currency, int delta,
                     const std::string& reason, const std::string& requestId,
                     std::int64_t nowUnix) override {
    std::int64_t balance = 0;
    {
      auto q = c_->Prepare("SELECT balance FROM currencies WHERE player_id = ?1 AND code = ?2");
      q.Bind(1, playerId).Bind(2, currency);
      if (q.Step()) balance = q.Int(0);
    }
    const std::int64_t after = balance + delta;
    if (after < 0 || after > std::numeric_limits<int>::max()) return false;
    {
      auto q = c_->Prepare(
          "INSERT INTO currencies(player_id, code, balance) VALUES(?1, ?2, ?3) "
          "ON CONFLICT(player_id, code) DO UPDATE SET balance = excluded.balance");
      q.Bind(1, playerId).Bind(2, currency).Bind(3, after).Run();
    }
    auto q = c_->Prepare(
        "INSERT INTO ledger(player_id, code, delta, balance_after, reason, request_id, created) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    q.Bind(1, playerId).Bind(2, currency).Bind(3, delta).Bind(4, after).Bind(5, reason);
    q.Bind(6, requestId).Bind(7, nowUnix).Run();
    return true;
  }
  std::vector<LedgerMismatch> CheckLedger() override {
    // Both directions: balances without (enough) ledger, and ledger rows without a balance.
    auto q = c_->Prepare(
        "SELECT player_id, code, balance, total FROM ("
        "  SELECT c.player_id, c.code, c.balance, "
        "    (SELECT COALESCE(SUM(l.delta), 0) FROM ledger l "
        "     WHERE l.player_id = c.player_id AND l.code = c.code) AS total FROM currencies c"
        "  UNION ALL "
        "  SELECT l.player_id, l.code, 0, SUM(l.delta) FROM ledger l "
        "  WHERE NOT EXISTS (SELECT 1 FROM currencies c "
        "                    WHERE c.player_id = l.player_id AND c.code = l.code) "
        "  GROUP BY l.player_id, l.code) WHERE balance != total");
    std::vector<LedgerMismatch> mismatches;
    while (q.Step()) mismatches.push_back({q.Text(0), q.Text(1), q.Int(2), q.Int(3)});
    return mismatches;
  }

  std::map<std::string, protocol::UserDataRecord> GetData(
      const std::string& playerId, DataScope scope, const std::vector<std::string>& keys) override {
    std::map<std::string, protocol::UserDataRecord> data;
    if (keys.empty()) {
      auto q = c_->Prepare(
          "SELECT key, value, updated FROM player_data WHERE player_id = ?1 AND scope = ?2");
      q.Bind(1, playerId).Bind(2, static_cast<int>(scope));
      while (q.Step()) data[q.Text(0)] = {q.Text(1), q.Int(2)};
      return data;
    }
    for (const auto& key : keys) {
      auto q = c_->Prepare(
          "SELECT value, updated FROM player_data WHERE player_id = ?1 AND scope = ?2 AND key = "
          "?3");
      q.Bind(1, playerId).Bind(2, static_cast<int>(scope)).Bind(3, key);
      if (q.Step()) data[key] = {q.Text(0), q.Int(1)};
    }
    return data;
  }
  void PutData(const std::string& playerId, DataScope scope, const std::string& key,
               const std::string& value, std::int64_t nowUnix) override {
    auto q = c_->Prepare(
        "INSERT INTO player_data(player_id, scope, key, value, updated) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(player_id, scope, key) DO UPDATE SET value = excluded.value, "
        "updated = excluded.updated");
    q.Bind(1, playerId).Bind(2, static_cast<int>(scope)).Bind(3, key).Bind(4, value);
    q.Bind(5, nowUnix).Run();
  }

  std::vector<protocol::ItemInstance> GetInventory(const std::string& playerId) override {
    auto q = c_->Prepare(
        "SELECT instance_id, item_id, item_class, display_name, remaining_uses, purchase_date, "
        "unit_currency, unit_price, custom_data FROM inventory WHERE player_id = ?1 ORDER BY "
        "rowid");
    q.Bind(1, playerId);
    std::vector<protocol::ItemInstance> items;
    while (q.Step()) items.push_back(ReadItem(q));
    return items;
  }
  std::optional<protocol::ItemInstance> GetItem(const std::string& playerId,
                                                const std::string& instanceId) override {
    auto q = c_->Prepare(
        "SELECT instance_id, item_id, item_class, display_name, remaining_uses, purchase_date, "
        "unit_currency, unit_price, custom_data FROM inventory "
        "WHERE player_id = ?1 AND instance_id = ?2");
    q.Bind(1, playerId).Bind(2, instanceId);
    if (!q.Step()) return std::nullopt;
    return ReadItem(q);
  }
  void AddItem(const std::string& playerId, const protocol::ItemInstance& item) override {
    auto q = c_->Prepare(
        "INSERT INTO inventory(instance_id, player_id, item_id, item_class, display_name, "
        "remaining_uses, purchase_date, unit_currency, unit_price, custom_data) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    q.Bind(1, item.itemInstanceId).Bind(2, playerId).Bind(3, item.itemId).Bind(4, item.itemClass);
    q.Bind(5, item.displayName);
    if (item.remainingUses < 0) {
      q.BindNull(6);
    } else {
      q.Bind(6, item.remainingUses);
    }
    q.Bind(7, item.purchaseDate).Bind(8, item.unitCurrency);
    q.Bind(9, static_cast<std::int64_t>(item.unitPrice));
    q.Bind(10, protocol::Json(item.customData).dump()).Run();
  }
  void SetItemUses(const std::string& instanceId, int remainingUses) override {
    auto q = c_->Prepare("UPDATE inventory SET remaining_uses = ?2 WHERE instance_id = ?1");
    q.Bind(1, instanceId).Bind(2, remainingUses).Run();
  }
  void RemoveItem(const std::string& instanceId) override {
    auto q = c_->Prepare("DELETE FROM inventory WHERE instance_id = ?1");
    q.Bind(1, instanceId).Run();
  }

  std::vector<protocol::StatisticValue> GetStatistics(const std::string& playerId) override {
    auto q = c_->Prepare("SELECT name, value FROM statistics WHERE player_id = ?1 ORDER BY name");
    q.Bind(1, playerId);
    std::vector<protocol::StatisticValue> stats;
    while (q.Step()) stats.push_back({q.Text(0), static_cast<int>(q.Int(1))});
    return stats;
  }
  void SetStatistic(const std::string& playerId, const std::string& name, int value) override {
    auto q = c_->Prepare(
        "INSERT INTO statistics(player_id, name, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value");
    q.Bind(1, playerId).Bind(2, name).Bind(3, value).Run();
  }
  std::vector<protocol::LeaderboardEntry> GetLeaderboard(const std::string& name, int startPosition,
                                                         int maxResults) override {
    auto q = c_->Prepare(
        "SELECT s.player_id, p.display_name, s.value FROM statistics s "
        "JOIN players p ON p.player_id = s.player_id WHERE s.name = ?1 "
        "ORDER BY s.value DESC, s.player_id ASC LIMIT ?2 OFFSET ?3");
    q.Bind(1, name).Bind(2, maxResults).Bind(3, startPosition);
    std::vector<protocol::LeaderboardEntry> entries;
    int position = startPosition;
    while (q.Step()) {
      entries.push_back({q.Text(0), q.Text(1), position++, static_cast<int>(q.Int(2))});
    }
    return entries;
  }
  std::optional<int> GetLeaderboardPosition(const std::string& name,
                                            const std::string& playerId) override {
    std::int64_t value = 0;
    {
      auto q = c_->Prepare("SELECT value FROM statistics WHERE player_id = ?1 AND name = ?2");
      q.Bind(1, playerId).Bind(2, name);
      if (!q.Step()) return std::nullopt;
      value = q.Int(0);
    }
    auto q = c_->Prepare(
        "SELECT COUNT(*) FROM statistics WHERE name = ?1 AND "
        "(value > ?2 OR (value = ?2 AND player_id < ?3))");
    q.Bind(1, name).Bind(2, value).Bind(3, playerId);
    q.Step();
    return static_cast<int>(q.Int(0));
  }
  int CountLeaderboard(const std::string& name) override {
    auto q = c_->Prepare("SELECT COUNT(*) FROM statistics WHERE name = ?1");
    q.Bind(1, name);
    q.Step();
    return static_cast<int>(q.Int(0));
  }

  std::optional<std::string> GetStoredAnswer(const std::string& playerId,
                                             const std::string& requestId) override {
    auto q =
        c_->Prepare("SELECT answer FROM request_answers WHERE player_id = ?1 AND request_id = ?2");
    q.Bind(1, playerId).Bind(2, requestId);
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
  }
  void StoreAnswer(const std::string& playerId, const std::string& requestId,
                   const std::string& call, const std::string& answer,
                   std::int64_t nowUnix) override {
    auto q = c_->Prepare(
        "INSERT OR REPLACE INTO request_answers(player_id, request_id, call, answer, created) "
        "VALUES(?1, ?2, ?3, ?4, ?5)");
    q.Bind(1, playerId).Bind(2, requestId).Bind(3, call).Bind(4, answer).Bind(5, nowUnix).Run();
  }
  void PurgeAnswers(std::int64_t olderThanUnix) override {
    auto q = c_->Prepare("DELETE FROM request_answers WHERE created < ?1");
    q.Bind(1, olderThanUnix).Run();
  }

 private:
  static std::optional<PlayerRow> ReadPlayer(Query& q) {
    if (!q.Step()) return std::nullopt;
    return PlayerRow{q.Text(0), q.Text(1), q.Text(2), q.Int(3)};
  }
  static protocol::ItemInstance ReadItem(Query& q) {
    protocol::ItemInstance item;
    item.itemInstanceId = q.Text(0);
    item.itemId = q.Text(1);
    item.itemClass = q.Text(2);
    item.displayName = q.Text(3);
    item.remainingUses = q.IsNull(4) ? -1 : static_cast<int>(q.Int(4));
    item.purchaseDate = q.Int(5);
    item.unitCurrency = q.Text(6);
    item.unitPrice = static_cast<unsigned>(q.Int(7));
    auto custom = protocol::Json::parse(q.Text(8), nullptr, false);
    if (custom.is_object()) {
      for (const auto& [key, value] : custom.items()) {
        item.customData[key] = value.is_string() ? value.get<std::string>() : value.dump();
      }
    }
    return item;
  }

  SqliteStorage& storage_;
  std::unique_ptr<SqliteStorage::Connection> c_;
  std::unique_lock<std::mutex> writeLock_;
  bool done_ = false;
};

// [SECTION] Storage

SqliteStorage::SqliteStorage(SqliteStorageDef def) : def_(std::move(def)) {
  if (def_.path.empty() || def_.path == ":memory:") {
    throw StorageError("SQLite storage needs a database file path");
  }
  if (def_.maxConnections < 1) throw StorageError("SQLite storage needs at least one connection");
  auto connection = std::make_unique<Connection>(def_);
  ++open_;
  int version = 0;
  {
    auto q = connection->Prepare("PRAGMA user_version");
    if (q.Step()) version = static_cast<int>(q.Int(0));
  }
  const auto& migrations = Migrations();
  if (version > static_cast<int>(migrations.size())) {
    throw StorageError("database '" + def_.path + "' has schema version " +
                       std::to_string(version) + ", newer than this build (" +
                       std::to_string(migrations.size()) + ")");
  }
  for (; version < static_cast<int>(migrations.size()); ++version) {
    connection->Exec("BEGIN IMMEDIATE");
    try {
      connection->Exec(migrations[static_cast<size_t>(version)]);
      connection->Exec("PRAGMA user_version = " + std::to_string(version + 1));
      connection->Exec("COMMIT");
    } catch (const StorageError&) {
      connection->Exec("ROLLBACK");
      throw;
    }
  }
  schemaVersion_ = version;
  idle_.push_back(std::move(connection));
  if (def_.checkpointIntervalMs > 0) {
    checkpointer_ = std::jthread([this](std::stop_token stop) { Checkpoints(stop); });
  }
}

SqliteStorage::~SqliteStorage() {
  if (checkpointer_.joinable()) {
    checkpointer_.request_stop();
    checkpointWake_.notify_all();
    checkpointer_.join();
  }
}

void SqliteStorage::Checkpoints(std::stop_token stop) {
  std::unique_ptr<Connection> connection;
  try {
    connection = std::make_unique<Connection>(def_);
  } catch (const StorageError&) {
    return;  // requests still checkpoint on their own past the log limit
  }
  const auto interval = std::chrono::milliseconds(def_.checkpointIntervalMs);
  std::unique_lock lock(checkpointMutex_);
  while (!stop.stop_requested()) {
    checkpointWake_.wait_for(lock, stop, interval, [] { return false; });
    if (stop.stop_requested()) break;
    // PASSIVE: copies what it can without waiting for readers or writers.
    sqlite3_wal_checkpoint_v2(connection->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
  }
}

int SqliteStorage::LatestSchemaVersion() {
  return static_cast<int>(Migrations().size());
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::Acquire() {
  std::unique_lock lock(poolMutex_);
  for (;;) {
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    if (open_ < def_.maxConnections) {
      ++open_;
      lock.unlock();
      try {
        return std::make_unique<Connection>(def_);
      } catch (...) {
        std::lock_guard relock(poolMutex_);
        --open_;
        throw;
      }
    }
    poolFree_.wait(lock);
  }
}

void SqliteStorage::Release(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(connection));
  }
  poolFree_.notify_one();
}

std::unique_ptr<StorageTransaction> SqliteStorage::Begin(bool write) {
  std::unique_lock<std::mutex> writeLock;
  if (write) writeLock = std::unique_lock(writeMutex_);
  auto connection = Acquire();
  try {
    return std::make_unique<SqliteTransaction>(*this, std::move(connection), std::move(writeLock),
                                               write);
  } catch (...) {
    // The constructor failed before taking ownership of nothing: the connection moved into
    // the failed object is gone with it, so account for it.
    std::lock_guard lock(poolMutex_);
    --open_;
    throw;
  }
}

}  // namespace backend::server
