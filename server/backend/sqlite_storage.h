#pragma once
// SQLite storage: one database file in WAL mode, a pool of connections (readers run side by
// side), write transactions started with BEGIN IMMEDIATE and serialised in-process, and a
// schema versioned through PRAGMA user_version with forward migrations.
#include <condition_variable>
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

  class Connection;

 private:
  friend class SqliteTransaction;

  SqliteStorageDef def_;
  int schemaVersion_ = 0;
  ConnectionPool<Connection> pool_;
  std::mutex writeMutex_;  // one writer at a time inside this process

  // Copies the write-ahead log into the database on a thread of its own, so that no request
  // waits for the disk flushes of a checkpoint.
  void Checkpoints(std::stop_token stop);
  std::mutex checkpointMutex_;
  std::condition_variable_any checkpointWake_;
  std::jthread checkpointer_;
};

}  // namespace backend::server
