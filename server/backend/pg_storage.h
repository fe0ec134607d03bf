#pragma once
// PostgreSQL storage (libpqxx), for deployments where several backendd processes share one
// database. Writers of the same player are serialised with transaction-scoped advisory locks
// (LockKey), balance rows are locked while they change, and the schema is versioned in the
// table schema_version with forward migrations.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/backend/storage.h"

namespace backend::server {

struct PgStorageDef {
  std::string connection;  // libpq connection string, e.g. "host=/run/postgresql dbname=arena"
  int maxConnections = 16;
};

PgStorageDef DefaultPgStorageDef();

class PgStorage final : public Storage {
 public:
  // Connects and migrates; throws StorageError.
  explicit PgStorage(PgStorageDef def);
  ~PgStorage() override;
  PgStorage(const PgStorage&) = delete;
  PgStorage& operator=(const PgStorage&) = delete;

  std::unique_ptr<StorageTransaction> Begin(bool write) override;
  static int LatestSchemaVersion();

  class Connection;

 private:
  friend class PgTransaction;
  std::unique_ptr<Connection> Acquire();
  void Release(std::unique_ptr<Connection> connection);
  void Discard();

  PgStorageDef def_;
  std::mutex poolMutex_;
  std::condition_variable poolFree_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_ = 0;
};

}  // namespace backend::server
