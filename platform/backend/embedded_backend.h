#pragma once
// The backend run inside the game (the default: nothing to set up). It keeps its SQLite file in
// the persistent data folder, reads the seed content, and also listens on a loopback port
// chosen at start so that content download addresses and the health probe work as against a
// remote backendd. Calls take the in-process transport.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/protocol/backend_transport.h"

namespace backend::server {
class BackendService;
class HttpServer;
class SqliteStorage;
}  // namespace backend::server

namespace backend {

struct EmbeddedBackendDef {
  std::filesystem::path dataDir = "data";  // database, relay and store receipt keys live here
  std::filesystem::path contentDir = "content/backend";  // seed files; downloads in "files/"
  bool serveHttp = true;                                 // loopback port for downloads
  std::string relayTokenKey;      // empty: the key file "relay_token.key" in dataDir
  std::function<double()> clock;  // Unix seconds; empty: the system clock (tests pass their own)
};

EmbeddedBackendDef DefaultEmbeddedBackendDef();

class EmbeddedBackend {
 public:
  // Throws std::runtime_error (naming the file and field) on broken content or database.
  explicit EmbeddedBackend(EmbeddedBackendDef def = DefaultEmbeddedBackendDef());
  ~EmbeddedBackend();
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

  std::shared_ptr<protocol::BackendTransport> transport() const { return transport_; }
  // "http://127.0.0.1:<port>" while serving HTTP, else empty.
  std::string baseUrl() const;
  server::BackendService& service() { return *service_; }

 private:
  std::shared_ptr<server::SqliteStorage> storage_;
  std::shared_ptr<server::BackendService> service_;
  std::unique_ptr<server::HttpServer> http_;
  std::shared_ptr<protocol::BackendTransport> transport_;
};

}  // namespace backend
