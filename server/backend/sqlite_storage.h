#pragma once
// SQLite storage: one database file in WAL mode, a pool of connections (readers run side by
// side), write transactions started with BEGIN IMMEDIATE and serialised in-process, and a
// schema versioned through PRAGMA user_version with forward migrations.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/backend/connection_pool.h"
#include "server/backend/storage.h"

namespace backend::server {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SqliteStorageDef {
  std::string path;                // database file; ":memory:" is not supported (pooled)
  int maxConnections = 16;         // pooled connections, readers beyond this wait
  bool fullSync = false;           // fsync every commit (survives power loss, slower)
  int busyTimeoutMs = 5000;        // wait for another process holding the write lock
  int checkpointIntervalMs = 200;  // background checkpoints; 0: requests checkpoint themselves
  // Group commit: concurrent writers share one commit, up to this many writers or this age.
  int maxBatchWriters = 256;
  int maxBatchDelayUs = 5000;
};

SqliteStorageDef DefaultSqliteStorageDef();

class SqliteStorage final : public Storage {
 public:
  // Opens (creating when needed) and migrates the database; throws StorageError.
  explicit SqliteStorage(SqliteStorageDef def);
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  std::unique_ptr<StorageTransaction> Begin(bool write) override;

  // The schema version this build writes, and the one found in the file after opening.
  static int LatestSchemaVersion();
  int schemaVersion() const { return schemaVersion_; }

  struct GroupCommitStats {
    std::uint64_t writeTransactions = 0;
    std::uint64_t commits = 0;  // fewer than the writes when writers shared commits
    int waitingWriters = 0;     // writers waiting for the writer connection now
  };
  GroupCommitStats groupCommitStats() const;

  class Connection;
  struct Batch;

 private:
  friend class SqliteTransaction;

  SqliteStorageDef def_;
  int schemaVersion_ = 0;
  ConnectionPool<Connection> pool_;  // readers

  // Writers: one connection, one writer at a time on it, one open batch.
  std::unique_ptr<Connection> writer_;
  std::mutex writeMutex_;
  std::shared_ptr<Batch> batch_;  // guarded by writeMutex_
  std::atomic<int> waitingWriters_{0};
  std::mutex batchMutex_;  // guards Batch::done
  std::condition_variable batchDone_;
  std::atomic<std::uint64_t> writeTransactions_{0};
  std::atomic<std::uint64_t> commits_{0};

  // Copies the write-ahead log into the database on a thread of its own, so that no request
  // waits for the disk flushes of a checkpoint.
  void Checkpoints(std::stop_token stop);
  std::mutex checkpointMutex_;
  std::condition_variable_any checkpointWake_;
  std::jthread checkpointer_;
};

}  // namespace backend::server
