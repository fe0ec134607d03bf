#pragma once
// backendd's configuration: defaults that start a working service from one command (SQLite
// file in ./data, seed content in ./content/backend, loopback port 8420), overridden by a JSON
// file and then by command-line flags.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend::server {

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BackendConfig {
  std::string dataDir = "data";
  std::string databaseFile = "backend.sqlite";  // relative paths lie in dataDir
  std::string databaseUrl;  // a PostgreSQL connection string: used instead of the SQLite file
  // Seed files; downloadable files in "files/". By default ./content/backend, else the content
  // installed beside the executable.
  std::string contentDir = "content/backend";
  std::string titleId = "monster-arena";
  std::string bindAddress = "127.0.0.1";
  int port = 8420;
  std::string publicBaseUrl;  // download addresses; empty: http://<bindAddress>:<port>
  std::string cdnBaseUrl;     // empty: the public address
  int threadPoolSize = 64;    // workers that run calls
  int ioThreads = 2;          // threads that serve the connections
  int headerTimeoutMs = 5000;
  int bodyTimeoutMs = 10000;
  int idleTimeoutMs = 15000;  // a keep-alive connection without a request is closed
  int maxConnections = 4096;
  int maxConnectionsPerAddress = 512;
  std::size_t maxBodyBytes = 64 * 1024;
  int sessionTtlSeconds = 24 * 3600;
  int relayTokenTtlSeconds = 3600;
  std::string relayTokenKeyFile = "relay_token.key";  // in dataDir; made (owner-only) if missing
  std::string storeReceiptKeyFile = "store_receipt.key";  // in dataDir; made like the relay key
  int storageConnections = 16;
  bool fullSync = false;
  std::string logLevel = "info";  // debug, info, warning, error
};

BackendConfig DefaultBackendConfig();

// Reads a JSON object whose members are the fields above; unknown members are errors.
void ApplyConfigFile(BackendConfig& config, const std::filesystem::path& file);
// Every problem of the configuration, one line each; empty when it is usable.
std::vector<std::string> ValidateBackendConfig(const BackendConfig& config);

// The relay signing key: read from `file`, or made from fresh random bytes and written there
// with owner-only permissions when the file does not exist yet.
std::string LoadOrCreateKey(const std::filesystem::path& file);

}  // namespace backend::server
