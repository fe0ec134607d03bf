/*
 * Runs storage transactions on PostgreSQL through libpqxx. Building the storage connects once and
 * brings the schema up to date, and only then hands that connection to the pool. Begin takes a
 * connection from the pool and wraps it in a transaction object, whose destructor returns it or
 * reports it as lost. Statements pass through Query, which binds values as parameters and turns
 * libpqxx failures into StorageError. Each transaction keeps a reference to its storage, so it
 * must be destroyed first.
 */
#include "server/backend/pg_storage.h"

#include <pqxx/pqxx>

#include <utility>

#include "server/backend/sql_transaction.h"
#include "server/backend/sqlite_storage.h"  // StorageError

namespace backend::server {
namespace {

// The position in this list is the schema version: a database at version 1 has run the first entry
// and still needs the second. New entries therefore go at the end, and an edit to an old one never
// reaches databases that are already past it.
const std::vector<std::string>& PgMigrations() {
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
      R"sql(
CREATE TABLE store_transactions(
  transaction_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  created BIGINT NOT NULL);
)sql",
  };
  return migrations;
}

// Translates only libpqxx failures. Other exceptions, such as the StorageError for a schema that
// is too new, pass through unchanged.
template <class F>
auto Guard(const char* what, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const pqxx::failure& error) {
    throw StorageError(std::string(what) + ": " + error.what());
  }
}

// A result, stepped through row by row like a database cursor.
class PgRows {
 public:
  // Step must return true before a column is read. For a result of two rows it returns true, true,
  // false; for an empty one it returns false at once.
  explicit PgRows(pqxx::result result) : result_(std::move(result)) {}
  bool Step() { return ++row_ < result_.size(); }
  // A null column reads as an empty string here, so IsNull is needed to tell the two apart.
  std::string Text(int column) const { return result_[row_][column].c_str(); }
  // The conversion throws on null, so a nullable column such as remaining_uses has to be tested
  // with IsNull first.
  std::int64_t Int(int column) const { return result_[row_][column].as<std::int64_t>(); }
  bool IsNull(int column) const { return result_[row_][column].is_null(); }

 private:
  pqxx::result result_;
  // Starts one before the first row, so that the first Step lands on row 0.
  pqxx::result::size_type row_ = static_cast<pqxx::result::size_type>(-1);
};

}  // namespace

PgStorageDef DefaultPgStorageDef() {
  return PgStorageDef{};
}

// Wraps the libpqxx connection so that the header can name the type without including libpqxx.
class PgStorage::Connection {
 public:
  explicit Connection(const std::string& conninfo) : c(conninfo) {}
  pqxx::connection c;
};

// [SECTION] Transaction

class PgTransaction final : public SqlTransaction<PgTransaction> {
 public:
  // Reads run without BEGIN and ROLLBACK: under read committed every statement sees its own
  // snapshot inside a transaction too, so the two round trips would buy nothing.
  PgTransaction(PgStorage& storage, std::unique_ptr<PgStorage::Connection> connection, bool write)
      : storage_(storage), c_(std::move(connection)) {
    if (write) {
      // Opens a real transaction at once, so everything up to Commit takes effect together or not
      // at all.
      w_ = std::make_unique<pqxx::work>(c_->c);
    } else {
      // Each statement takes effect by itself here and there is nothing to roll back, so this mode
      // suits reads only.
      w_ = std::make_unique<pqxx::nontransaction>(c_->c);
    }
  }
  // The transaction has to end before its connection goes back, or the next user would get a
  // connection with a transaction still open on it. An exception is swallowed because a destructor
  // must not throw; the test of the connection then decides where it goes.
  ~PgTransaction() override {
    try {
      w_.reset();  // aborts when not committed
    } catch (...) {
    }
    if (c_->c.is_open()) {
      storage_.pool_.Release(std::move(c_));
    } else {
      storage_.pool_.Discard();  // a broken connection is not pooled again
    }
  }

  // An error here does not prove that nothing was written: if the connection breaks during the
  // commit, libpqxx cannot tell whether the server completed it.
  void Commit() override {
    Guard("commit failed", [&] { w_->commit(); });
  }
  // One round trip where the balance row exists and the change keeps it in range: the update
  // locks the row (and checks the range again on the newest balance when it had to wait) and
  // the ledger row is written by the same statement. A new currency or a refused change takes
  // the general path.
  bool ChangeBalance(const std::string& playerId, const std::string& currency, int delta,
                     const std::string& reason, const std::string& requestId,
                     std::int64_t nowUnix) override {
    // A returned row means that the change and its ledger entry are done. With a balance of 100, a
    // delta of -30 ends here, while -150 would go below zero, yields no row and falls through.
    if (Query(sql::kPgChangeBalance, playerId, currency, delta, reason, requestId, nowUnix).Step())
      return true;
    // The qualified name calls the base version; without it this method would call itself without
    // end.
    return SqlTransaction::ChangeBalance(playerId, currency, delta, reason, requestId, nowUnix);
  }
  // The lock lasts until the transaction ends, so it protects only in a write transaction; in a
  // read one it would be gone after this statement. Keys are hashed to 64 bits, and two keys with
  // the same hash merely wait for each other.
  void LockKey(const std::string& key) override {
    Query(sql::Statement("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))"), key);
  }

  // The statements that take a form of their own here.
  static constexpr const auto& kBalanceForChange = sql::kPgBalanceForChange;
  static constexpr const auto& kInventory = sql::kPgInventory;

  template <std::size_t N, class... A>
  PgRows Query(const sql::Statement<N>& statement, const A&... args) {
    // The whole result is fetched before this returns, so the rows stay readable while further
    // queries run.
    return PgRows(Guard("query failed", [&] { return w_->exec_params(statement.pg, args...); }));
  }

 private:
  PgStorage& storage_;
  std::unique_ptr<PgStorage::Connection> c_;
  std::unique_ptr<pqxx::transaction_base> w_;
};

// [SECTION] Storage

PgStorage::PgStorage(PgStorageDef def) : def_(std::move(def)), pool_(def_.maxConnections) {
  if (def_.maxConnections < 1)
    throw StorageError("PostgreSQL storage needs at least one connection");
  auto connection = Connect();
  Guard("migration failed", [&] {
    // The lock, the migrations and the new version number share one transaction. PostgreSQL rolls
    // back schema changes too, so a failed migration leaves the database at its former version.
    pqxx::work w(connection->c);
    // One migrating process at a time.
    w.exec("SELECT pg_advisory_xact_lock(7317001)");
    w.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    auto r = w.exec("SELECT version FROM schema_version");
    int version = r.empty() ? 0 : r[0][0].as<int>();
    // Guarantees the single row that the UPDATE below changes without a WHERE clause.
    if (r.empty()) w.exec("INSERT INTO schema_version(version) VALUES(0)");
    const auto& migrations = PgMigrations();
    if (version > static_cast<int>(migrations.size())) {
      throw StorageError("database schema version " + std::to_string(version) +
                         " is newer than this build");
    }
    // An empty database starts at 0 and runs both entries; one at version 1 runs only the second;
    // one at version 2 runs none. The loop leaves version equal to the list size, which is then
    // stored.
    for (; version < static_cast<int>(migrations.size()); ++version) {
      // An entry holds several statements, which exec accepts in one string as long as no
      // parameters are bound.
      w.exec(migrations[static_cast<size_t>(version)]);
    }
    w.exec_params("UPDATE schema_version SET version = $1", version);
    w.commit();
  });
  // The migration's transaction object is gone by now, so the connection is handed over with no
  // transaction open.
  pool_.Adopt(std::move(connection));
}

// Defined here because Connection is a complete type only in this file.
PgStorage::~PgStorage() = default;

int PgStorage::LatestSchemaVersion() {
  return static_cast<int>(PgMigrations().size());
}

std::unique_ptr<PgStorage::Connection> PgStorage::Connect() const {
  return Guard("cannot connect to PostgreSQL",
               [&] { return std::make_unique<Connection>(def_.connection); });
}

std::unique_ptr<StorageTransaction> PgStorage::Begin(bool write) {
  auto connection = pool_.Acquire([&] { return Connect(); });
  try {
    return std::make_unique<PgTransaction>(*this, std::move(connection), write);
  } catch (const pqxx::failure& error) {
    // When the constructor throws, the destructor of PgTransaction does not run and the connection
    // is destroyed with its member. The pool has to be told here, or it would go on counting that
    // connection.
    pool_.Discard();
    throw StorageError(std::string("cannot begin a transaction: ") + error.what());
  }
}

}  // namespace backend::server
