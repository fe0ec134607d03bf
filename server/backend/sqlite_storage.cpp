#include "server/backend/sqlite_storage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <chrono>
#include <limits>
#include <unordered_map>
#include <utility>

#include "server/backend/sql_transaction.h"

namespace backend::server {
namespace {

// Schema migrations: entry k brings the file from version k to k + 1. Never edit a shipped
// entry; append a new one.
const std::vector<std::string>& SqliteMigrations() {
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
      R"sql(
CREATE TABLE store_transactions(
  transaction_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  created INTEGER NOT NULL);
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

// One prepared statement in use: binds, runs, reads columns, and resets itself when done.
class Cursor {
 public:
  Cursor(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  Cursor(Cursor&& other) noexcept
      : db_(other.db_),
        stmt_(std::exchange(other.stmt_, nullptr)),
        firstReady_(other.firstReady_),
        firstRow_(other.firstRow_) {}
  ~Cursor() {
    if (stmt_ == nullptr) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;
  Cursor& operator=(Cursor&&) = delete;

  Cursor& Bind(int index, const std::string& text) {
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Cursor& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  Cursor& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  // Binds ?1, ?2, ... in order and runs the statement up to its first row (a statement without
  // rows runs to its end).
  template <class... A>
  void Start(const A&... args) {
    int index = 0;
    (Bind(++index, args), ...);
    firstRow_ = StepOnce();
    firstReady_ = true;
  }
  // True while a row is available.
  bool Step() {
    if (firstReady_) {
      firstReady_ = false;
      return firstRow_;
    }
    return StepOnce();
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
  bool StepOnce() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "query failed");
  }
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail(db_, "bind failed");
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  bool firstReady_ = false;
  bool firstRow_ = false;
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

  Cursor Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
          SQLITE_OK) {
        Fail(db_.get(), std::string("cannot prepare '") + sql + "'");
      }
      it = statements_.emplace(sql, std::unique_ptr<sqlite3_stmt, StmtFinalizer>(stmt)).first;
    }
    return Cursor(db_.get(), it->second.get());
  }

  sqlite3* db() const { return db_.get(); }

 private:
  std::unique_ptr<sqlite3, DbCloser> db_;
  // Keyed by the address of the statement literal: every caller passes a string constant.
  std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, StmtFinalizer>> statements_;
};

// [SECTION] Transaction
//
// Reads run on pooled connections, each in a transaction of its own. Writes share one
// connection and are grouped: the first writer of a batch opens a transaction, each writer runs
// inside a savepoint of it (a failed one rolls back only its own work), and the transaction is
// committed by the writer that finds nobody waiting behind it, or once the batch is full or old.
// Every writer waits for the commit of its batch before it returns from Commit(), so nothing is
// answered before it is durable.

struct SqliteStorage::Batch {
  bool done = false;
  std::string error;  // the commit failed: nothing of the batch was kept
  int members = 0;
  std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
};

class SqliteTransaction final : public SqlTransaction<SqliteTransaction> {
 public:
  // A read transaction on a pooled connection.
  SqliteTransaction(SqliteStorage& storage, std::unique_ptr<SqliteStorage::Connection> connection)
      : storage_(storage), pooled_(std::move(connection)), c_(pooled_.get()) {
    c_->Prepare("BEGIN DEFERRED").Run();
  }
  // A write transaction on the writer connection; `writeLock` holds the writer.
  SqliteTransaction(SqliteStorage& storage, std::unique_lock<std::mutex> writeLock)
      : storage_(storage), c_(storage.writer_.get()), writeLock_(std::move(writeLock)) {
    try {
      if (!storage_.batch_) {
        c_->Prepare("BEGIN IMMEDIATE").Run();
        storage_.batch_ = std::make_shared<SqliteStorage::Batch>();
      }
      batch_ = storage_.batch_;
      ++batch_->members;
      c_->Prepare("SAVEPOINT request").Run();
    } catch (...) {
      if (batch_) --batch_->members;
      EndBatchIfLast();
      throw;
    }
  }
  ~SqliteTransaction() override {
    if (!pooled_) {
      if (!done_) {
        try {
          c_->Prepare("ROLLBACK TO request").Run();
          c_->Prepare("RELEASE request").Run();
        } catch (const StorageError&) {
          // The connection rolled the whole transaction back on its own (a full disk): the
          // batch fails, and its writers are told.
          FailBatch("the transaction was rolled back");
        }
        EndBatchIfLast();
      }
      return;
    }
    if (!done_) {
      try {
        if (sqlite3_get_autocommit(c_->db()) == 0) c_->Prepare("ROLLBACK").Run();
      } catch (const StorageError&) {
        // The connection rolled back on its own (for example after a full disk).
      }
    }
    storage_.pool_.Release(std::move(pooled_));
  }

  void Commit() override {
    assert(!done_);
    done_ = true;
    if (pooled_) {
      c_->Prepare("COMMIT").Run();
      return;
    }
    try {
      c_->Prepare("RELEASE request").Run();
    } catch (const StorageError& error) {
      FailBatch(error.what());
    }
    auto batch = batch_;
    EndBatchIfLast();
    // Wait for the commit that holds this transaction.
    std::unique_lock lock(storage_.batchMutex_);
    storage_.batchDone_.wait(lock, [&] { return batch->done; });
    if (!batch->error.empty()) throw StorageError("commit failed: " + batch->error);
  }

  // The statements that take a form of their own here.
  static constexpr const auto& kBalanceForChange = sql::kSqliteBalanceForChange;
  static constexpr const auto& kInventory = sql::kSqliteInventory;

  template <std::size_t N, class... A>
  Cursor Query(const sql::Statement<N>& statement, const A&... args) {
    Cursor cursor = c_->Prepare(statement.sqlite);
    cursor.Start(args...);
    return cursor;
  }

 private:
  void FailBatch(const std::string& why) {
    if (batch_ && batch_->error.empty()) batch_->error = why;
  }

  // Called with the writer held; gives it up. Commits the batch when nobody waits behind this
  // writer, or the batch is full or old; otherwise the next writer carries it on.
  void EndBatchIfLast() {
    auto& s = storage_;
    if (auto batch = s.batch_) {
      const bool last = s.waitingWriters_.load() == 0 || batch->members >= s.def_.maxBatchWriters ||
                        std::chrono::steady_clock::now() - batch->opened >=
                            std::chrono::microseconds(s.def_.maxBatchDelayUs) ||
                        !batch->error.empty();
      if (last) {
        if (batch->error.empty()) {
          try {
            c_->Prepare("COMMIT").Run();
            ++s.commits_;
          } catch (const StorageError& error) {
            batch->error = error.what();
          }
        }
        if (sqlite3_get_autocommit(c_->db()) == 0) {
          try {
            c_->Prepare("ROLLBACK").Run();
          } catch (const StorageError&) {
          }
        }
        s.batch_.reset();
        {
          std::lock_guard lock(s.batchMutex_);
          batch->done = true;
        }
        s.batchDone_.notify_all();
      }
    }
    if (writeLock_.owns_lock()) writeLock_.unlock();
  }

  SqliteStorage& storage_;
  std::unique_ptr<SqliteStorage::Connection> pooled_;  // reads only
  SqliteStorage::Connection* c_;
  std::unique_lock<std::mutex> writeLock_;
  std::shared_ptr<SqliteStorage::Batch> batch_;
  bool done_ = false;
};

// [SECTION] Storage

SqliteStorage::SqliteStorage(SqliteStorageDef def)
    : def_(std::move(def)), pool_(def_.maxConnections) {
  if (def_.path.empty() || def_.path == ":memory:") {
    throw StorageError("SQLite storage needs a database file path");
  }
  if (def_.maxConnections < 1) throw StorageError("SQLite storage needs at least one connection");
  // A new database file is the owner's only; SQLite gives its log files the same rights.
  if (const int fd = ::open(def_.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      fd >= 0) {
    ::close(fd);
  }
  auto connection = std::make_unique<Connection>(def_);
  int version = 0;
  {
    auto q = connection->Prepare("PRAGMA user_version");
    if (q.Step()) version = static_cast<int>(q.Int(0));
  }
  const auto& migrations = SqliteMigrations();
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
  pool_.Adopt(std::move(connection));
  writer_ = std::make_unique<Connection>(def_);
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
  return static_cast<int>(SqliteMigrations().size());
}

std::unique_ptr<StorageTransaction> SqliteStorage::Begin(bool write) {
  if (write) {
    ++waitingWriters_;
    std::unique_lock writeLock(writeMutex_);
    --waitingWriters_;
    ++writeTransactions_;
    return std::make_unique<SqliteTransaction>(*this, std::move(writeLock));
  }
  auto connection = pool_.Acquire([&] { return std::make_unique<Connection>(def_); });
  try {
    return std::make_unique<SqliteTransaction>(*this, std::move(connection));
  } catch (...) {
    // The connection moved into the failed object is gone with it.
    pool_.Discard();
    throw;
  }
}

SqliteStorage::GroupCommitStats SqliteStorage::groupCommitStats() const {
  return {writeTransactions_.load(), commits_.load(), waitingWriters_.load()};
}

}  // namespace backend::server
