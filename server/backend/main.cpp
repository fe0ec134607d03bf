// backendd: the game backend service.
//
//   backendd [--config FILE] [--data-dir DIR] [--content DIR] [--database-url URL]
//            [--bind ADDR] [--port N] [--threads N] [--log-level LEVEL] [--check]
//
// With no arguments it serves ./content/backend from a SQLite file in ./data on
// 127.0.0.1:8420. --check verifies that every balance equals the sum of its ledger and exits
// (status 0 when it does, 1 when not).
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "server/backend/backend_config.h"
#include "server/backend/backend_service.h"
#include "server/backend/http_server.h"
#include "server/backend/seed_data.h"
#include "server/backend/sqlite_storage.h"
#if BACKEND_HAVE_POSTGRES
#include "server/backend/pg_storage.h"
#endif

namespace {

using namespace backend::server;

volatile std::sig_atomic_t g_stop = 0;  // set by SIGINT/SIGTERM, polled by main

void OnSignal(int) {
  g_stop = 1;
}

LogLevel ParseLevel(const std::string& level) {
  if (level == "debug") return LogLevel::Debug;
  if (level == "warning") return LogLevel::Warning;
  if (level == "error") return LogLevel::Error;
  return LogLevel::Info;
}

int Usage() {
  std::cerr << "usage: backendd [--config FILE] [--data-dir DIR] [--content DIR]"
               " [--database-url URL] [--bind ADDR] [--port N] [--threads N] [--log-level LEVEL]"
               " [--check]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  BackendConfig config = DefaultBackendConfig();
  bool check = false;
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
      auto value = [&]() -> std::string {
        if (i + 1 >= args.size()) throw ConfigError(args[i] + " needs a value");
        return args[++i];
      };
      const std::string& arg = args[i];
      if (arg == "--config")
        ApplyConfigFile(config, value());
      else if (arg == "--data-dir")
        config.dataDir = value();
      else if (arg == "--content")
        config.contentDir = value();
      else if (arg == "--bind")
        config.bindAddress = value();
      else if (arg == "--port")
        config.port = std::stoi(value());
      else if (arg == "--threads")
        config.threadPoolSize = std::stoi(value());
      else if (arg == "--log-level")
        config.logLevel = value();
      else if (arg == "--check")
        check = true;
      else
        return Usage();
    }
    if (auto problems = ValidateBackendConfig(config); !problems.empty()) {
      for (const auto& problem : problems) std::cerr << "backendd: " << problem << "\n";
      return 2;
    }
  } catch (const std::exception& error) {
    std::cerr << "backendd: " << error.what() << "\n";
    return 2;
  }

  const LogLevel minLevel = ParseLevel(config.logLevel);
  auto logMutex = std::make_shared<std::mutex>();
  auto log = [minLevel, logMutex](LogLevel level, const std::string& message) {
    if (level < minLevel) return;
    static constexpr const char* kNames[] = {"D", "I", "W", "E"};
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    std::lock_guard lock(*logMutex);
    std::cerr << stamp << " " << kNames[static_cast<int>(level)] << " " << message << "\n";
  };

  try {
    const std::filesystem::path dataDir = config.dataDir;
    std::filesystem::create_directories(dataDir);
    SqliteStorageDef storageDef = DefaultSqliteStorageDef();
    const std::filesystem::path dbFile = config.databaseFile;
    storageDef.path = (dbFile.is_absolute() ? dbFile : dataDir / dbFile).string();
    storageDef.maxConnections = config.storageConnections;
    storageDef.fullSync = config.fullSync;
    std::shared_ptr<Storage> storage;
    if (config.databaseUrl.empty()) {
      storage = std::make_shared<SqliteStorage>(storageDef);
    } else {
#if BACKEND_HAVE_POSTGRES
      auto pgDef = DefaultPgStorageDef();
      pgDef.connection = config.databaseUrl;
      pgDef.maxConnections = config.storageConnections;
      storage = std::make_shared<PgStorage>(pgDef);
      storageDef.path = "PostgreSQL";
#else
      std::cerr << "backendd: this build has no PostgreSQL storage (libpqxx was not found)\n";
      return 2;
#endif
    }

    if (check) {
      auto tx = storage->Begin(false);
      const auto mismatches = tx->CheckLedger();
      for (const auto& m : mismatches) {
        std::cout << "MISMATCH player=" << m.playerId << " currency=" << m.currency
                  << " balance=" << m.balance << " ledger=" << m.ledgerSum << "\n";
      }
      std::cout << (mismatches.empty() ? "ledger OK\n" : "ledger BROKEN\n");
      return mismatches.empty() ? 0 : 1;
    }

    auto seed = std::make_shared<const SeedData>(SeedData::Load(config.contentDir));
    BackendServiceDef serviceDef = DefaultBackendServiceDef();
    serviceDef.titleId = config.titleId;
    serviceDef.sessionTtlSeconds = config.sessionTtlSeconds;
    serviceDef.contentFilesDir = std::filesystem::path(config.contentDir) / "files";
    serviceDef.cdnBaseUrl = config.cdnBaseUrl;
    serviceDef.relayTokenTtlSeconds = config.relayTokenTtlSeconds;
    const std::filesystem::path keyFile = config.relayTokenKeyFile;
    serviceDef.relayTokenKey = LoadOrCreateKey(keyFile.is_absolute() ? keyFile : dataDir / keyFile);
    const std::filesystem::path receiptKeyFile = config.storeReceiptKeyFile;
    serviceDef.storeReceiptKey =
        LoadOrCreateKey(receiptKeyFile.is_absolute() ? receiptKeyFile : dataDir / receiptKeyFile);
    serviceDef.log = log;
    BackendService service(storage, seed, serviceDef);

    HttpServerDef httpDef = DefaultHttpServerDef();
    httpDef.bindAddress = config.bindAddress;
    httpDef.port = config.port;
    httpDef.threadPoolSize = config.threadPoolSize;
    httpDef.maxBodyBytes = config.maxBodyBytes;
    HttpServer server(service, httpDef);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    log(LogLevel::Info, "backendd serving " + config.contentDir + " from " + storageDef.path +
                            " on " + config.bindAddress + ":" + std::to_string(config.port));
    // Announce the address only once it is bound, for scripts and tests that start us.
    server.Start();
    if (!config.publicBaseUrl.empty()) service.SetPublicBaseUrl(config.publicBaseUrl);
    std::cout << "listening " << server.port() << std::endl;
    while (g_stop == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    log(LogLevel::Info, "backendd stopping");
    server.Stop();
  } catch (const std::exception& error) {
    std::cerr << "backendd: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
