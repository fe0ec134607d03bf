// backendd: the game backend service.
//
// With no arguments it serves ./content/backend from a SQLite file in ./data on
// 127.0.0.1:8420. --check verifies that every balance equals the sum of its ledger and exits
// (status 0 when it does, 1 when not). See kUsage for the flags.
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "server/backend/backend_config.h"
#include "server/backend/backend_service.h"
#include "server/backend/data_dir_lock.h"
#include "server/backend/http_server.h"
#include "server/backend/seed_data.h"
#include "server/backend/sqlite_storage.h"
#include "server/common/command_line.h"
#include "server/common/service_log.h"
#if BACKEND_HAVE_POSTGRES
#include "server/backend/pg_storage.h"
#endif

namespace {

using namespace backend::server;

// The volatile qualifier makes the wait loop in main read the variable afresh on each pass, and
// sig_atomic_t makes the store in the handler indivisible.
volatile std::sig_atomic_t g_stop = 0;  // set by SIGINT/SIGTERM, polled by main

// Does nothing but store the flag, because very little may be called inside a signal handler. The
// shutdown itself runs on the main thread, which sees the flag at its next 20 ms poll.
void OnSignal(int) {
  g_stop = 1;
}

// The defaults are written out as text, so a change in DefaultBackendConfig or in the ranges given
// in main has to be repeated here by hand.
constexpr const char* kUsage = R"(usage: backendd [flags]
  --config FILE        JSON settings (see server/backend/README.md); flags override it
  --data-dir DIR       database, keys and lock file (default ./data)
  --content DIR        seed content (default ./content/backend)
  --database-url URL   a PostgreSQL connection string, used instead of the SQLite file
  --bind ADDR          listen address (default 127.0.0.1)
  --port N             listen port, 0 for any free one (default 8420)
  --threads N          workers that run calls (default 64)
  --log-level LEVEL    debug, info, warning or error (default info)
  --check              compare every balance with its ledger and exit (1 on a mismatch)
  --help, --version
)";

// Chooses the storage by configuration: a non-empty databaseUrl selects PostgreSQL, otherwise the
// SQLite file is used. On the way it sets where to a description that main puts into its log line.
std::shared_ptr<Storage> OpenStorage(const BackendConfig& config, std::string& where) {
  if (!config.databaseUrl.empty()) {
#if BACKEND_HAVE_POSTGRES
    auto pgDef = DefaultPgStorageDef();
    pgDef.connection = config.databaseUrl;
    pgDef.maxConnections = config.storageConnections;
    where = "PostgreSQL";  // the connection string may hold a password: never logged
    return std::make_shared<PgStorage>(pgDef);
#else
    // Asking for PostgreSQL in a build without it is an error, not a fallback to SQLite, which
    // would quietly put the data in a different database.
    throw ConfigError("this build has no PostgreSQL storage (libpqxx was not found)");
#endif
  }
  SqliteStorageDef def = DefaultSqliteStorageDef();
  // A relative database file lies below the data directory and an absolute one is used unchanged:
  // with dataDir "data", "game.db" becomes "data/game.db", while "/srv/game.db" stays as it is.
  const std::filesystem::path dbFile = config.databaseFile;
  def.path =
      (dbFile.is_absolute() ? dbFile : std::filesystem::path(config.dataDir) / dbFile).string();
  def.maxConnections = config.storageConnections;
  def.fullSync = config.fullSync;
  where = def.path;
  return std::make_shared<SqliteStorage>(def);
}

// Prints one line for each mismatch and then the verdict; the return value becomes the exit status
// of the process. The transaction is opened for reading and ends without a commit.
int Check(Storage& storage) {
  auto tx = storage.Begin(false);
  const auto mismatches = tx->CheckLedger();
  for (const auto& m : mismatches) {
    std::cout << "MISMATCH player=" << m.playerId << " currency=" << m.currency
              << " balance=" << m.balance << " ledger=" << m.ledgerSum << "\n";
  }
  std::cout << (mismatches.empty() ? "ledger OK\n" : "ledger BROKEN\n");
  return mismatches.empty() ? 0 : 1;
}

}  // namespace

// Settings are collected and validated first, then the objects are built in order of dependency:
// data directory, lock, storage, service, server. Locals are destroyed in reverse, so the server
// goes before the service it refers to, and the lock is let go last. The exit status is 2 for
// invalid settings and 1 for a failure while running.
int main(int argc, char** argv) {
  BackendConfig config = DefaultBackendConfig();
  bool check = false;
  services::CommandLine line("backendd", kUsage, MONSTER_VERSION);
  line.Option("--config", [&](const std::string& file) { ApplyConfigFile(config, file); });
  line.Option("--data-dir", [&](const std::string& dir) { config.dataDir = dir; });
  line.Option("--content", [&](const std::string& dir) { config.contentDir = dir; });
  line.Option("--database-url", [&](const std::string& url) { config.databaseUrl = url; });
  line.Option("--bind", [&](const std::string& address) { config.bindAddress = address; });
  // The bounds passed to Number keep the value well inside int, so the narrowing cast loses
  // nothing.
  line.Number("--port", 0, 65535, [&](long long port) { config.port = static_cast<int>(port); });
  line.Number("--threads", 2, 4096,
              [&](long long threads) { config.threadPoolSize = static_cast<int>(threads); });
  // The name is checked while the flag is handled, so a typo is reported as a usage error. The
  // setting stays a string and is parsed again when the log is made.
  line.Option("--log-level", [&](const std::string& level) {
    if (!services::ParseLogLevel(level))
      throw services::UsageError("--log-level: '" + level +
                                 "' is not debug, info, warning or error");
    config.logLevel = level;
  });
  line.Switch("--check", [&] { check = true; });
  // A set result is the exit status to end with at once; an empty one means that the start goes
  // on. The first argument is skipped because it is the program name.
  if (auto exit = line.Parse(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr))
    return *exit;
  if (auto problems = ValidateBackendConfig(config); !problems.empty()) {
    for (const auto& problem : problems) std::cerr << "backendd: " << problem << "\n";
    return 2;
  }

  const services::ServiceLog log("backendd", *services::ParseLogLevel(config.logLevel));
  try {
    // Databases and keys are for this account only, whatever the caller's umask.
    ::umask(077);
    const std::filesystem::path dataDir = config.dataDir;
    std::string where;
    // The check branches off before the seed content, the directory, the lock and the keys, so it
    // needs none of them.
    if (check) {
      auto storage = OpenStorage(config, where);
      return Check(*storage);
    }
    // Everything that can be wrong with the content is found before any storage is made.
    auto seed = std::make_shared<const SeedData>(SeedData::Load(config.contentDir));
    // Has to come before the lock and the key files, which are placed in this directory. An
    // existing directory is left as it is.
    std::filesystem::create_directories(dataDir);
    // Declared outside the condition so that the lock lasts as long as the storage and the server
    // below. With a database URL it stays empty, since several processes may share that database.
    std::optional<DataDirLock> lock;
    if (config.databaseUrl.empty()) lock.emplace(dataDir);  // one backendd per SQLite file
    auto storage = OpenStorage(config, where);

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
    serviceDef.log = log.Sink();
    BackendService service(storage, seed, serviceDef);

    // The grace period for stopping is not among the copied settings, so it keeps the value from
    // DefaultHttpServerDef.
    HttpServerDef httpDef = DefaultHttpServerDef();
    httpDef.bindAddress = config.bindAddress;
    httpDef.port = config.port;
    httpDef.threadPoolSize = config.threadPoolSize;
    httpDef.ioThreads = config.ioThreads;
    httpDef.maxBodyBytes = config.maxBodyBytes;
    httpDef.headerTimeoutMs = config.headerTimeoutMs;
    httpDef.bodyTimeoutMs = config.bodyTimeoutMs;
    httpDef.idleTimeoutMs = config.idleTimeoutMs;
    httpDef.maxConnections = config.maxConnections;
    httpDef.maxConnectionsPerAddress = config.maxConnectionsPerAddress;
    HttpServer server(service, httpDef);
    // Installed before the server starts, so a signal that arrives during Start is remembered and
    // ends the wait loop on its first test.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Announce the address only once it is bound, for scripts and tests that start us.
    server.Start();
    if (!config.publicBaseUrl.empty()) service.SetPublicBaseUrl(config.publicBaseUrl);
    // Asks the server for the port instead of using config.port, which may be 0 and then says
    // nothing about the port really bound.
    log.Write(services::LogLevel::Info, "serving " + config.contentDir + " from " + where + " on " +
                                            config.bindAddress + ":" +
                                            std::to_string(server.port()));
    // The flush by std::endl matters: when standard output is a pipe, a waiting script would
    // otherwise not see the line while the server runs.
    std::cout << "listening " << server.port() << std::endl;
    while (g_stop == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log.Write(services::LogLevel::Info, "stopping");
    server.Stop();
  } catch (const std::exception& error) {
    // By now the objects made in the try block are already destroyed. The log was created before
    // the block, so it can still be used here.
    log.Write(services::LogLevel::Error, error.what());
    return 1;
  }
  return 0;
}
