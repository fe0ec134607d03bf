/*
 * Builds a whole backend inside the process: storage, then the service over it, then an optional
 * HTTP listener and a transport. Listener and transport reach the same service object, so both
 * work on the same data. The destructor stops the listener while the service still exists.
 */
#include "platform/backend/embedded_backend.h"

#include "platform/backend/in_process_transport.h"
#include "server/backend/backend_config.h"
#include "server/backend/backend_service.h"
#include "server/backend/http_server.h"
#include "server/backend/seed_data.h"
#include "server/backend/sqlite_storage.h"

namespace backend {

EmbeddedBackendDef DefaultEmbeddedBackendDef() {
  return EmbeddedBackendDef{};
}

EmbeddedBackend::EmbeddedBackend(EmbeddedBackendDef def) {
  // SQLite creates a missing database file but not its folder, so this comes before the storage.
  std::filesystem::create_directories(def.dataDir);
  auto storageDef = server::DefaultSqliteStorageDef();
  storageDef.path = (def.dataDir / "backend.sqlite").string();
  storageDef.maxConnections = 4;
  storage_ = std::make_shared<server::SqliteStorage>(storageDef);
  auto seed = std::make_shared<const server::SeedData>(server::SeedData::Load(def.contentDir));
  auto serviceDef = server::DefaultBackendServiceDef();
  serviceDef.contentFilesDir = def.contentDir / "files";
  // A key given in the def wins; the key file is consulted only when it is empty.
  serviceDef.relayTokenKey = def.relayTokenKey.empty()
                                 ? server::LoadOrCreateKey(def.dataDir / "relay_token.key")
                                 : def.relayTokenKey;
  serviceDef.storeReceiptKey = server::LoadOrCreateKey(def.dataDir / "store_receipt.key");
  // Calling an empty std::function throws, so an unset clock must not overwrite the service's
  // default.
  if (def.clock) serviceDef.clock = def.clock;
  service_ = std::make_shared<server::BackendService>(storage_, std::move(seed), serviceDef);
  if (def.serveHttp) {
    auto httpDef = server::DefaultHttpServerDef();
    // Port 0 lets the system choose a free port.
    httpDef.port = 0;
    httpDef.ioThreads = 1;  // connections cost no thread; calls run on the workers
    httpDef.threadPoolSize = 8;
    http_ = std::make_unique<server::HttpServer>(*service_, httpDef);
    http_->Start();
  }
  transport_ = std::make_shared<InProcessTransport>(service_);
}

EmbeddedBackend::~EmbeddedBackend() {
  if (http_) http_->Stop();
}

std::string EmbeddedBackend::baseUrl() const {
  return http_ ? http_->baseUrl() : std::string();
}

}  // namespace backend
