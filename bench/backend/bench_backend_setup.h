#pragma once
// A backend service on a fresh SQLite file in the temporary folder, for the benchmarks.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "server/backend/backend_service.h"
#include "server/backend/seed_data.h"
#include "server/backend/sqlite_storage.h"

namespace backend::bench {

struct BenchBackend {
  std::filesystem::path dir;
  std::shared_ptr<server::SqliteStorage> storage;
  std::shared_ptr<server::BackendService> service;

  BenchBackend() {
    std::random_device device;
    dir = std::filesystem::temp_directory_path() / ("backend-bench-" + std::to_string(device()));
    std::filesystem::create_directories(dir);
    auto def = server::DefaultSqliteStorageDef();
    def.path = (dir / "backend.sqlite").string();
    def.maxConnections = 64;
    storage = std::make_shared<server::SqliteStorage>(def);
    service = std::make_shared<server::BackendService>(
        storage,
        std::make_shared<const server::SeedData>(server::SeedData::Load(BACKEND_CONTENT_DIR)),
        server::DefaultBackendServiceDef());
  }
  ~BenchBackend() {
    service.reset();
    storage.reset();
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }
  // Plenty of crystals so that state-changing calls never run out.
  void Fund(const std::string& playerId) {
    auto tx = storage->Begin(true);
    tx->ChangeBalance(playerId, "EC", 1'000'000'000, "bench", "", 0);
    tx->Commit();
  }
};

}  // namespace backend::bench
