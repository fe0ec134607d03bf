#pragma once
// The backend's API: one call in (name, JSON body, ticket, request id), one answer out
// (HTTP status, JSON body). The HTTP server and the in-process transport both feed it, so the
// game sees the same service either way. Safe to call from several threads at once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "platform/backend/protocol/backend_models.h"
#include "server/backend/seed_data.h"
#include "server/backend/storage.h"
#include "server/common/service_log.h"

namespace backend::server {

using LogLevel = services::LogLevel;

struct BackendServiceDef {
  std::string titleId = "monster-arena";
  int sessionTtlSeconds = 24 * 3600;
  std::filesystem::path contentFilesDir;  // downloadable files, served by key
  std::string publicBaseUrl;              // e.g. "http://127.0.0.1:8420"; set once listening
  std::string cdnBaseUrl;                 // empty: the public address
  std::string relayTokenKey;              // empty: relay tokens are refused
  int relayTokenTtlSeconds = 3600;
  std::string storeReceiptKey;    // signs the platform store's receipts; empty: none are granted
  std::uint64_t randomSeed = 0;   // 0: seeded from the system
  std::function<double()> clock;  // Unix seconds; empty: the system clock
  std::function<void(LogLevel, const std::string&)> log;  // empty: no logging
};

BackendServiceDef DefaultBackendServiceDef();

struct ApiRequest {
  std::string call;
  std::string body;
  std::string sessionTicket;
  std::string requestId;
};

struct ApiResponse {
  int status = 200;
  std::string body;
};

class BackendService {
 public:
  BackendService(std::shared_ptr<Storage> storage, std::shared_ptr<const SeedData> seed,
                 BackendServiceDef def);

  ApiResponse Handle(const ApiRequest& request);

  // The download addresses name this base (the HTTP server sets it once its port is known).
  void SetPublicBaseUrl(const std::string& url);

  // The file of a content key, when the key is well formed and the file exists.
  std::optional<std::filesystem::path> ResolveContent(const std::string& key) const;

  // Every currency balance against the sum of its ledger; empty when all agree.
  std::vector<LedgerMismatch> CheckLedger();

  // True when the database answers a read (the health probe's question).
  bool Healthy();

  const SeedData& seed() const { return *seed_; }
  double Now() const;

 private:
  using Json = protocol::Json;
  struct Call;

  Json Login(const Json& body);
  std::string Authenticate(const std::string& ticket);
  Json Dispatch(const ApiRequest& request, const std::string& playerId, const Json& body);
  // Runs a state-changing step in one write transaction; a repeated request id gets the
  // stored first answer. The step returns its answer and whether to keep its changes.
  Json RunWrite(const std::string& playerId, const std::string& requestId, const std::string& call,
                const std::function<std::pair<Json, bool>(StorageTransaction&)>& step);

  Json CombinedInfo(const std::string& playerId, const Json& body);
  Json ExecuteCloudFunction(const std::string& playerId, const std::string& requestId,
                            const Json& body);
  Json PurchaseItem(const std::string& playerId, const std::string& requestId, const Json& body);
  Json ConsumeItem(const std::string& playerId, const std::string& requestId, const Json& body);
  Json Leaderboard(const Json& body);
  Json LeaderboardAround(const std::string& playerId, const Json& body);
  Json UpdateDisplayName(const std::string& playerId, const std::string& requestId,
                         const Json& body);
  Json ContentUrl(const Json& body);
  Json RelayToken(const std::string& playerId, const Json& body);

  void CreateAccount(StorageTransaction& tx, const std::string& playerId,
                     const std::string& deviceId, std::int64_t now);
  void Log(LogLevel level, const std::string& message) const;
  std::uint64_t NextSeed();

  std::shared_ptr<Storage> storage_;
  std::shared_ptr<const SeedData> seed_;
  BackendServiceDef def_;
  mutable std::mutex urlMutex_;

  std::shared_mutex sessionMutex_;
  std::unordered_map<std::string, SessionRow> sessions_;  // ticket -> session

  std::mutex rngMutex_;
  std::mt19937_64 rng_;
};

}  // namespace backend::server
