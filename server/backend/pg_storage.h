#pragma once
// PostgreSQL storage (libpqxx), for deployments where several backendd processes share one
// database. Writers of the same player are serialised with transaction-scoped advisory locks
// (LockKey), balance rows are locked while they change, and the schema is versioned in the
// table schema_version with forward migrations.
#include <memory>
#include <string>

#include "server/backend/connection_pool.h"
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
  std::unique_ptr<Connection> Connect() const;

  PgStorageDef def_;
  ConnectionPool<Connection> pool_;
};

}  // namespace backend::server
