#include "server/backend/pg_storage.h"

#include <pqxx/pqxx>

#include <limits>

#include "server/backend/sqlite_storage.h"  // StorageError

namespace backend::server {
namespace {

const std::vector<std::string>& Migrations() {
  static const std::vector<std::string> migrations = {
      R"sql(
CREATE TABLE players(
  player_id TEXT PRIMARY KEY,
  device_id TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL DEFAULT '',
  created BIGINT NOT NULL);
CREATE TABLE sessions(
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(player_id),
  expires BIGINT NOT NULL);
CREATE TABLE currencies(
  player_id TEXT NOT NULL REFERENCES players(player_id),
  code TEXT NOT NULL,
  balance BIGINT NOT NULL CHECK(balance >= 0),
  PRIMARY KEY(player_id, code));
CREATE TABLE ledger(
  entry_id BIGSERIAL PRIMARY KEY,
  player_id TEXT NOT NULL,
  code TEXT NOT NULL,
  delta BIGINT NOT NULL,
  balance_after BIGINT NOT NULL,
  reason TEXT NOT NULL,
  request_id TEXT NOT NULL,
  created BIGINT NOT NULL);
CREATE INDEX ledger_player ON ledger(player_id, code);
CREATE TABLE player_data(
  player_id TEXT NOT NULL REFERENCES players(player_id),
  scope INTEGER NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated BIGINT NOT NULL,
  PRIMARY KEY(player_id, scope, key));
CREATE TABLE inventory(
  seq BIGSERIAL PRIMARY KEY,
  instance_id TEXT NOT NULL UNIQUE,
  player_id TEXT NOT NULL REFERENCES players(player_id),
  item_id TEXT NOT NULL,
  item_class TEXT NOT NULL,
  display_name TEXT NOT NULL,
  remaining_uses INTEGER,
  purchase_date BIGINT NOT NULL,
  unit_currency TEXT NOT NULL,
  unit_price BIGINT NOT NULL,
  custom_data TEXT NOT NULL);
CREATE INDEX inventory_player ON inventory(player_id);
CREATE TABLE statistics(
  player_id TEXT NOT NULL REFERENCES players(player_id),
  name TEXT NOT NULL,
  value BIGINT NOT NULL,
  PRIMARY KEY(player_id, name));
CREATE INDEX statistics_board ON statistics(name, value DESC, player_id);
CREATE TABLE request_answers(
  player_id TEXT NOT NULL,
  request_id TEXT NOT NULL,
  call TEXT NOT NULL,
  answer TEXT NOT NULL,
  created BIGINT NOT NULL,
  PRIMARY KEY(player_id, request_id));
CREATE INDEX request_answers_created ON request_answers(created);
)sql",
  };
  return migrations;
}

template <class F>
auto Guard(const char* what, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const pqxx::failure& error) {
    throw StorageError(std::string(what) + ": " + error.what());
  }
}

protocol::ItemInstance ReadItem(const pqxx::row& row) {
  protocol::ItemInstance item;
  item.itemInstanceId = row[0].c_str();
  item.itemId = row[1].c_str();
  item.itemClass = row[2].c_str();
  item.displayName = row[3].c_str();
  item.remainingUses = row[4].is_null() ? -1 : row[4].as<int>();
  item.purchaseDate = row[5].as<std::int64_t>();
  item.unitCurrency = row[6].c_str();
  item.unitPrice = static_cast<unsigned>(row[7].as<std::int64_t>());
  auto custom = protocol::Json::parse(row[8].c_str(), nullptr, false);
  if (custom.is_object()) {
    for (const auto& [key, value] : custom.items()) {
      item.customData[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
  return item;
}

constexpr const char* kItemColumns =
    "instance_id, item_id, item_class, display_name, remaining_uses, purchase_date, "
    "unit_currency, unit_price, custom_data";

}  // namespace

PgStorageDef DefaultPgStorageDef() {
  return PgStorageDef{};
}

class PgStorage::Connection {
 public:
  explicit Connection(const std::string& conninfo) : c(conninfo) {}
  pqxx::connection c;
};

// [SECTION] Transaction

class PgTransaction final : public StorageTransaction {
 public:
  PgTransaction(PgStorage& storage, std::unique_ptr<PgStorage::Connection> connection)
      : storage_(storage), c_(std::move(connection)), w_(std::make_unique<pqxx::work>(c_->c)) {}
  ~PgTransaction() override {
    try {
      w_.reset();  // aborts when not committed
    } catch (...) {
    }
    if (c_->c.is_open()) {
      storage_.Release(std::move(c_));
    } else {
      storage_.Discard();  // a broken connection is not pooled again
    }
  }

  void Commit() override {
    Guard("commit failed", [&] { w_->commit(); });
  }
  void LockKey(const std::string& key) override {
    Exec("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", key);
  }

  std::optional<PlayerRow> FindPlayerByDevice(const std::string& deviceId) override {
    return ReadPlayer(
        Exec("SELECT player_id, device_id, display_name, created FROM players WHERE device_id = $1",
             deviceId));
  }
  std::optional<PlayerRow> GetPlayer(const std::string& playerId) override {
    return ReadPlayer(
        Exec("SELECT player_id, device_id, display_name, created FROM players WHERE player_id = $1",
             playerId));
  }
  void CreatePlayer(const PlayerRow& p) override {
    Exec("INSERT INTO players(player_id, device_id, display_name, created) VALUES($1, $2, $3, $4)",
         p.playerId, p.deviceId, p.displayName, p.created);
  }
  void SetDisplayName(const std::string& playerId, const std::string& name) override {
    Exec("UPDATE players SET display_name = $2 WHERE player_id = $1", playerId, name);
  }
  void PutSession(const std::string& hash, const SessionRow& s) override {
    Exec(
        "INSERT INTO sessions(ticket_hash, player_id, expires) VALUES($1, $2, $3) "
        "ON CONFLICT(ticket_hash) DO UPDATE SET player_id = excluded.player_id, "
        "expires = excluded.expires",
        hash, s.playerId, s.expiresUnix);
  }
  std::optional<SessionRow> GetSession(const std::string& hash) override {
    auto r = Exec("SELECT player_id, expires FROM sessions WHERE ticket_hash = $1", hash);
    if (r.empty()) return std::nullopt;
    return SessionRow{r[0][0].c_str(), r[0][1].as<std::int64_t>()};
  }
  void DeleteExpiredSessions(std::int64_t now) override {
    Exec("DELETE FROM sessions WHERE expires <= $1", now);
  }

  std::map<std::string, int> GetBalances(const std::string& playerId) override {
    std::map<std::string, int> balances;
    for (const auto& row :
         Exec("SELECT code, balance FROM currencies WHERE player_id = $1", playerId)) {
      balances[row[0].c_str()] = static_cast<int>(row[1].as<std::int64_t>());
    }
    return balances;
  }
  bool ChangeBalance(const std::string& playerId, const std::string& currency, int delta,
                     const std::string& reason, const std::string& requestId,
                     std::int64_t now) override {
    // The balance row stays locked until the end of the transaction.
    auto r = Exec("SELECT balance FROM currencies WHERE player_id = $1 AND code = $2 FOR UPDATE",
                  playerId, currency);
    const std::int64_t balance = r.empty() ? 0 : r[0][0].as<std::int64_t>();
    const std::int64_t after = balance + delta;
    if (after < 0 || after > std::numeric_limits<int>::max()) return false;
    Exec(
        "INSERT INTO currencies(player_id, code, balance) VALUES($1, $2, $3) "
        "ON CONFLICT(player_id, code) DO UPDATE SET balance = excluded.balance",
        playerId, currency, after);
    Exec(
        "INSERT INTO ledger(player_id, code, delta, balance_after, reason, request_id, created) "
        "VALUES($1, $2, $3, $4, $5, $6, $7)",
        playerId, currency, delta, after, reason, requestId, now);
    return true;
  }
  std::vector<LedgerMismatch> CheckLedger() override {
    auto r = Exec(
        "SELECT player_id, code, balance, total FROM ("
        "  SELECT c.player_id, c.code, c.balance, "
        "    (SELECT COALESCE(SUM(l.delta), 0) FROM ledger l "
        "     WHERE l.player_id = c.player_id AND l.code = c.code) AS total FROM currencies c"
        "  UNION ALL "
        "  SELECT l.player_id, l.code, 0, SUM(l.delta) FROM ledger l "
        "  WHERE NOT EXISTS (SELECT 1 FROM currencies c "
        "                    WHERE c.player_id = l.player_id AND c.code = l.code) "
        "  GROUP BY l.player_id, l.code) AS checks WHERE balance != total");
    std::vector<LedgerMismatch> mismatches;
    for (const auto& row : r) {
      mismatches.push_back(
          {row[0].c_str(), row[1].c_str(), row[2].as<std::int64_t>(), row[3].as<std::int64_t>()});
    }
    return mismatches;
  }

  std::map<std::string, protocol::UserDataRecord> GetData(
      const std::string& playerId, DataScope scope, const std::vector<std::string>& keys) override {
    std::map<std::string, protocol::UserDataRecord> data;
    if (keys.empty()) {
      for (const auto& row : Exec("SELECT key, value, updated FROM player_data "
                                  "WHERE player_id = $1 AND scope = $2",
                                  playerId, static_cast<int>(scope))) {
        data[row[0].c_str()] = {row[1].c_str(), row[2].as<std::int64_t>()};
      }
      return data;
    }
    for (const auto& key : keys) {
      auto r = Exec(
          "SELECT value, updated FROM player_data "
          "WHERE player_id = $1 AND scope = $2 AND key = $3",
          playerId, static_cast<int>(scope), key);
      if (!r.empty()) data[key] = {r[0][0].c_str(), r[0][1].as<std::int64_t>()};
    }
    return data;
  }
  void PutData(const std::string& playerId, DataScope scope, const std::string& key,
               const std::string& value, std::int64_t now) override {
    Exec(
        "INSERT INTO player_data(player_id, scope, key, value, updated) VALUES($1, $2, $3, $4, $5) "
        "ON CONFLICT(player_id, scope, key) DO UPDATE SET value = excluded.value, "
        "updated = excluded.updated",
        playerId, static_cast<int>(scope), key, value, now);
  }

  std::vector<protocol::ItemInstance> GetInventory(const std::string& playerId) override {
    std::vector<protocol::ItemInstance> items;
    for (const auto& row : Exec(std::string("SELECT ") + kItemColumns +
                                    " FROM inventory WHERE player_id = $1 ORDER BY seq",
                                playerId)) {
      items.push_back(ReadItem(row));
    }
    return items;
  }
  std::optional<protocol::ItemInstance> GetItem(const std::string& playerId,
                                                const std::string& instanceId) override {
    auto r = Exec(std::string("SELECT ") + kItemColumns +
                      " FROM inventory WHERE player_id = $1 AND instance_id = $2",
                  playerId, instanceId);
    if (r.empty()) return std::nullopt;
    return ReadItem(r[0]);
  }
  void AddItem(const std::string& playerId, const protocol::ItemInstance& item) override {
    const std::string custom = protocol::Json(item.customData).dump();
    const std::int64_t price = item.unitPrice;
    if (item.remainingUses < 0) {
      Exec(
          "INSERT INTO inventory(instance_id, player_id, item_id, item_class, display_name, "
          "remaining_uses, purchase_date, unit_currency, unit_price, custom_data) "
          "VALUES($1, $2, $3, $4, $5, NULL, $6, $7, $8, $9)",
          item.itemInstanceId, playerId, item.itemId, item.itemClass, item.displayName,
          item.purchaseDate, item.unitCurrency, price, custom);
    } else {
      Exec(
          "INSERT INTO inventory(instance_id, player_id, item_id, item_class, display_name, "
          "remaining_uses, purchase_date, unit_currency, unit_price, custom_data) "
          "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
          item.itemInstanceId, playerId, item.itemId, item.itemClass, item.displayName,
          item.remainingUses, item.purchaseDate, item.unitCurrency, price, custom);
    }
  }
  void SetItemUses(const std::string& instanceId, int uses) override {
    Exec("UPDATE inventory SET remaining_uses = $2 WHERE instance_id = $1", instanceId, uses);
  }
  void RemoveItem(const std::string& instanceId) override {
    Exec("DELETE FROM inventory WHERE instance_id = $1", instanceId);
  }

  std::vector<protocol::StatisticValue> GetStatistics(const std::string& playerId) override {
    std::vector<protocol::StatisticValue> stats;
    for (const auto& row :
         Exec("SELECT name, value FROM statistics WHERE player_id = $1 ORDER BY name", playerId)) {
      stats.push_back({row[0].c_str(), static_cast<int>(row[1].as<std::int64_t>())});
    }
    return stats;
  }
  void SetStatistic(const std::string& playerId, const std::string& name, int value) override {
    Exec(
        "INSERT INTO statistics(player_id, name, value) VALUES($1, $2, $3) "
        "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value",
        playerId, name, value);
  }
  std::vector<protocol::LeaderboardEntry> GetLeaderboard(const std::string& name, int start,
                                                         int count) override {
    std::vector<protocol::LeaderboardEntry> entries;
    int position = start;
    for (const auto& row : Exec("SELECT s.player_id, p.display_name, s.value FROM statistics s "
                                "JOIN players p ON p.player_id = s.player_id WHERE s.name = $1 "
                                "ORDER BY s.value DESC, s.player_id ASC LIMIT $2 OFFSET $3",
                                name, count, start)) {
      entries.push_back({row[0].c_str(), row[1].c_str(), position++,
                         static_cast<int>(row[2].as<std::int64_t>())});
    }
    return entries;
  }
  std::optional<int> GetLeaderboardPosition(const std::string& name,
                                            const std::string& playerId) override {
    auto r =
        Exec("SELECT value FROM statistics WHERE player_id = $1 AND name = $2", playerId, name);
    if (r.empty()) return std::nullopt;
    const std::int64_t value = r[0][0].as<std::int64_t>();
    auto count = Exec(
        "SELECT COUNT(*) FROM statistics WHERE name = $1 AND "
        "(value > $2 OR (value = $2 AND player_id < $3))",
        name, value, playerId);
    return static_cast<int>(count[0][0].as<std::int64_t>());
  }
  int CountLeaderboard(const std::string& name) override {
    auto r = Exec("SELECT COUNT(*) FROM statistics WHERE name = $1", name);
    return static_cast<int>(r[0][0].as<std::int64_t>());
  }

  std::optional<std::string> GetStoredAnswer(const std::string& playerId,
                                             const std::string& requestId) override {
    auto r = Exec("SELECT answer FROM request_answers WHERE player_id = $1 AND request_id = $2",
                  playerId, requestId);
    if (r.empty()) return std::nullopt;
    return std::string(r[0][0].c_str());
  }
  void StoreAnswer(const std::string& playerId, const std::string& requestId,
                   const std::string& call, const std::string& answer, std::int64_t now) override {
    Exec(
        "INSERT INTO request_answers(player_id, request_id, call, answer, created) "
        "VALUES($1, $2, $3, $4, $5) ON CONFLICT(player_id, request_id) DO UPDATE SET "
        "call = excluded.call, answer = excluded.answer, created = excluded.created",
        playerId, requestId, call, answer, now);
  }
  void PurgeAnswers(std::int64_t olderThan) override {
    Exec("DELETE FROM request_answers WHERE created < $1", olderThan);
  }

 private:
  template <class... Args>
  pqxx::result Exec(const std::string& sql, Args&&... args) {
    return Guard("query failed", [&] { return w_->exec_params(sql, std::forward<Args>(args)...); });
  }
  static std::optional<PlayerRow> ReadPlayer(const pqxx::result& r) {
    if (r.empty()) return std::nullopt;
    return PlayerRow{r[0][0].c_str(), r[0][1].c_str(), r[0][2].c_str(), r[0][3].as<std::int64_t>()};
  }

  PgStorage& storage_;
  std::unique_ptr<PgStorage::Connection> c_;
  std::unique_ptr<pqxx::work> w_;
};

// [SECTION] Storage

PgStorage::PgStorage(PgStorageDef def) : def_(std::move(def)) {
  if (def_.maxConnections < 1)
    throw StorageError("PostgreSQL storage needs at least one connection");
  auto connection = Guard("cannot connect to PostgreSQL",
                          [&] { return std::make_unique<Connection>(def_.connection); });
  ++open_;
  Guard("migration failed", [&] {
    pqxx::work w(connection->c);
    // One migrating process at a time.
    w.exec("SELECT pg_advisory_xact_lock(7317001)");
    w.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    auto r = w.exec("SELECT version FROM schema_version");
    int version = r.empty() ? 0 : r[0][0].as<int>();
    if (r.empty()) w.exec("INSERT INTO schema_version(version) VALUES(0)");
    const auto& migrations = Migrations();
    if (version > static_cast<int>(migrations.size())) {
      throw StorageError("database schema version " + std::to_string(version) +
                         " is newer than this build");
    }
    for (; version < static_cast<int>(migrations.size()); ++version) {
      w.exec(migrations[static_cast<size_t>(version)]);
    }
    w.exec_params("UPDATE schema_version SET version = $1", version);
    w.commit();
  });
  idle_.push_back(std::move(connection));
}

PgStorage::~PgStorage() = default;

int PgStorage::LatestSchemaVersion() {
  return static_cast<int>(Migrations().size());
}

std::unique_ptr<PgStorage::Connection> PgStorage::Acquire() {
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
        return Guard("cannot connect to PostgreSQL",
                     [&] { return std::make_unique<Connection>(def_.connection); });
      } catch (...) {
        std::lock_guard relock(poolMutex_);
        --open_;
        throw;
      }
    }
    poolFree_.wait(lock);
  }
}

void PgStorage::Discard() {
  {
    std::lock_guard lock(poolMutex_);
    --open_;
  }
  poolFree_.notify_one();
}

void PgStorage::Release(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(connection));
  }
  poolFree_.notify_one();
}

std::unique_ptr<StorageTransaction> PgStorage::Begin(bool /*write*/) {
  auto connection = Acquire();
  try {
    return std::make_unique<PgTransaction>(*this, std::move(connection));
  } catch (const pqxx::failure& error) {
    std::lock_guard lock(poolMutex_);
    --open_;
    throw StorageError(std::string("cannot begin a transaction: ") + error.what());
  }
}

}  // namespace backend::server
