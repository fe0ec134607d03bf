#include "server/backend/backend_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/codec/sha256.h"
#include "engine/json/json_reader.h"
#include "platform/crypto/secure_random.h"
#include "server/backend/api_error.h"
#include "server/backend/cloud_functions.h"
#include "server/backend/player_state.h"
#include "server/backend/sqlite_storage.h"

#if BACKEND_HAVE_RELAY_TOKEN
#include "platform/relay/protocol/relay_token.h"
#endif

namespace backend::server {

using platform::crypto::RandomHex;

namespace {

using protocol::BackendErrorCode;
using protocol::Json;

// Sessions are stored by the hash of their ticket; a hash that cannot be made fails the call
// rather than matching every other failed hash.
std::string TicketHash(const std::string& ticket) {
  std::string hash = engine::Sha256Hex(ticket);
  if (hash.empty()) throw std::runtime_error("SHA-256 failed");
  return hash;
}
namespace calls = protocol::calls;

[[noreturn]] void Refuse(BackendErrorCode code, int status, const std::string& message) {
  throw ApiError(code, status, message);
}

[[noreturn]] void BadRequest(const std::string& message) {
  Refuse(BackendErrorCode::InvalidRequest, 400, message);
}

bool IsPrintableAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch > 0x20 && ch < 0x7f; });
}

// Number of code points of valid UTF-8 without control characters; -1 otherwise.
// The name without control characters (C0, DEL and C1), as the client strips them too; empty
// when the text is not UTF-8.
std::string StripControlCharacters(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xe  ? 3
                    : (lead >> 3) == 0x1e ? 4
                                          : 0;
    if (length == 0 || i + length > text.size()) return {};
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return {};
    }
    const bool c0 = length == 1 && (lead < 0x20 || lead == 0x7f);
    const bool c1 = length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
    if (!c0 && !c1) out.append(text, i, length);
    i += length;
  }
  return out;
}

// Length in UTF-16 units, as the game counts it: characters beyond the basic plane count two.
int DisplayLength(const std::string& text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xc0) != 0x80) count += (c >> 3) == 0x1e ? 2 : 1;
  }
  return count;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool ValidRequestId(const std::string& id) {
  return id.size() <= 64 && IsPrintableAscii(id);
}

// A request's integer field takes only a number written as an integer. The JSON library turns a
// number with a fraction or an exponent into an integer by a plain cast, which is undefined for
// a value past the integer's range (1e39 for a start position); such a number is refused before
// the model is read, as the cloud functions' own arguments refuse it. Request models are flat,
// so the field types are those of a default-made model.
template <class T>
void RefuseNonIntegers(const Json& body) {
  static const Json shape = T{};
  if (!shape.is_object()) return;
  for (const auto& [key, expected] : shape.items()) {
    if (!expected.is_number_integer()) continue;
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number()) continue;  // absent or of another type
    if (!it->is_number_integer())
      BadRequest("a field has the wrong type: " + key + " must be an integer");
  }
}

template <class T>
T Read(const Json& body) {
  RefuseNonIntegers<T>(body);
  try {
    return body.get<T>();
  } catch (const nlohmann::json::exception& error) {
    BadRequest(std::string("a field has the wrong type: ") + error.what());
  }
}

// An error answer. Its message may quote the request's own bytes (a reader's error names the
// token it stopped at), which need not be UTF-8: they are replaced, never thrown over.
std::string ErrorBody(const protocol::BackendError& record) {
  return protocol::ErrorToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

BackendServiceDef DefaultBackendServiceDef() {
  return BackendServiceDef{};
}

BackendService::BackendService(std::shared_ptr<Storage> storage,
                               std::shared_ptr<const SeedData> seed, BackendServiceDef def)
    : storage_(std::move(storage)), seed_(std::move(seed)), def_(std::move(def)) {
  if (def_.randomSeed != 0) {
    rng_.seed(def_.randomSeed);
  } else {
    std::random_device device;
    rng_.seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
  }
  const auto now = static_cast<std::int64_t>(Now());
  auto tx = storage_->Begin(true);
  tx->DeleteExpiredSessions(now);
  tx->PurgeAnswers(now - seed_->tuning().requestIdRetentionSeconds);
  tx->Commit();
}

std::uint64_t BackendService::NextSeed() {
  std::lock_guard lock(rngMutex_);
  return rng_();
}

double BackendService::Now() const {
  if (def_.clock) return def_.clock();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void BackendService::SetPublicBaseUrl(const std::string& url) {
  std::lock_guard lock(urlMutex_);
  def_.publicBaseUrl = url;
}

void BackendService::Log(LogLevel level, const std::string& message) const {
  if (def_.log) def_.log(level, message);
}

std::vector<LedgerMismatch> BackendService::CheckLedger() {
  auto tx = storage_->Begin(false);
  return tx->CheckLedger();
}

bool BackendService::Healthy() {
  try {
    auto tx = storage_->Begin(false);
    tx->GetPlayer("");
    return true;
  } catch (const std::exception& error) {
    Log(LogLevel::Error,
        std::string("health probe: the database does not answer: ") + error.what());
    return false;
  }
}

// [SECTION] Entry point

ApiResponse BackendService::Handle(const ApiRequest& request) {
  const auto started = std::chrono::steady_clock::now();
  std::string playerId;
  ApiResponse response;
  try {
    if (!ValidRequestId(request.requestId))
      BadRequest("the request id must be up to 64 printable characters");
    std::string reason;
    auto parsed = request.body.empty() ? Json::object() : engine::ReadJson(request.body, &reason);
    if (!parsed) BadRequest("the request body is not valid JSON: " + reason);
    Json& body = *parsed;
    if (!body.is_object()) BadRequest("the request body must be a JSON object");
    Json data;
    if (request.call == calls::kLoginWithDeviceId) {
      data = Login(body);
      playerId = data.value("playerId", std::string());
    } else {
      playerId = Authenticate(request.sessionTicket);
      data = Dispatch(request, playerId, body);
    }
    response.body = Json{{"data", std::move(data)}}.dump();
  } catch (const ApiError& error) {
    response.status = error.httpStatus();
    protocol::BackendError record;
    record.code = error.code();
    record.message = error.what();
    response.body = ErrorBody(record);
  } catch (const nlohmann::json::exception& error) {
    response.status = 400;
    protocol::BackendError record;
    record.code = BackendErrorCode::InvalidRequest;
    record.message = std::string("malformed request: ") + error.what();
    response.body = ErrorBody(record);
  } catch (const std::exception& error) {
    Log(LogLevel::Error,
        "req=" + request.requestId + " call=" + request.call + " failed: " + error.what());
    response.status = 500;
    protocol::BackendError record;
    record.code = BackendErrorCode::ServerError;
    record.message = "the server could not complete the request";
    response.body = ErrorBody(record);
  }
  if (def_.log) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
    Log(response.status == 200 ? LogLevel::Debug : LogLevel::Info,
        "req=" + (request.requestId.empty() ? std::string("-") : request.requestId) +
            " call=" + request.call + " player=" + (playerId.empty() ? "-" : playerId) +
            " status=" + std::to_string(response.status) + " us=" + std::to_string(micros));
  }
  return response;
}

Json BackendService::Dispatch(const ApiRequest& request, const std::string& playerId,
                              const Json& body) {
  const std::string& call = request.call;
  if (call == calls::kExecuteCloudFunction) {
    return ExecuteCloudFunction(playerId, request.requestId, body);
  }
  if (call == calls::kGetTitleData) {
    const auto req = Read<protocol::TitleDataRequest>(body);
    protocol::TitleDataResult result;
    const auto& all = seed_->titleDataTexts();
    if (req.keys.empty()) {
      result.data = all;
    } else {
      for (const auto& key : req.keys) {
        if (auto it = all.find(key); it != all.end()) result.data[key] = it->second;
      }
    }
    return result;
  }
  if (call == calls::kGetPlayerCombinedInfo) return CombinedInfo(playerId, body);
  if (call == calls::kGetCatalogItems) {
    const auto req = Read<protocol::CatalogRequest>(body);
    if (!req.catalogVersion.empty() && req.catalogVersion != seed_->catalogVersion()) {
      Refuse(BackendErrorCode::NotFound, 404, "no catalogue version '" + req.catalogVersion + "'");
    }
    return protocol::CatalogResult{seed_->catalog()};
  }
  if (call == calls::kGetAccountInfo) {
    Json request = {{"getUserAccountInfo", true}};
    return Json{
        {"accountInfo", CombinedInfo(playerId, request)["infoResultPayload"]["accountInfo"]}};
  }
  if (call == calls::kGetUserReadOnlyData) {
    const auto req = Read<protocol::ReadOnlyDataRequest>(body);
    auto tx = storage_->Begin(false);
    return protocol::ReadOnlyDataResult{tx->GetData(playerId, DataScope::ReadOnly, req.keys)};
  }
  if (call == calls::kGetUserInventory) {
    auto tx = storage_->Begin(false);
    return protocol::InventoryResult{tx->GetInventory(playerId), tx->GetBalances(playerId)};
  }
  if (call == calls::kGetContentDownloadUrl) return ContentUrl(body);
  if (call == calls::kPurchaseItem) return PurchaseItem(playerId, request.requestId, body);
  if (call == calls::kConsumeItem) return ConsumeItem(playerId, request.requestId, body);
  if (call == calls::kGetLeaderboard) return Leaderboard(body);
  if (call == calls::kGetLeaderboardAroundPlayer) return LeaderboardAround(playerId, body);
  if (call == calls::kGetPlayerStatistics) {
    const auto req = Read<protocol::StatisticsRequest>(body);
    auto tx = storage_->Begin(false);
    protocol::StatisticsResult result;
    for (auto& stat : tx->GetStatistics(playerId)) {
      if (req.statisticNames.empty() ||
          std::find(req.statisticNames.begin(), req.statisticNames.end(), stat.statisticName) !=
              req.statisticNames.end()) {
        result.statistics.push_back(stat);
      }
    }
    return result;
  }
  if (call == calls::kUpdateDisplayName)
    return UpdateDisplayName(playerId, request.requestId, body);
  if (call == calls::kGetRelayToken) return RelayToken(playerId, body);
  Refuse(BackendErrorCode::UnknownCall, 404, "unknown call '" + call + "'");
}

Json BackendService::RunWrite(
    const std::string& playerId, const std::string& requestId, const std::string& call,
    const std::function<std::pair<Json, bool>(StorageTransaction&)>& step) {
  auto tx = storage_->Begin(true);
  tx->LockKey("player:" + playerId);
  if (!requestId.empty()) {
    if (auto stored = tx->GetStoredAnswer(playerId, requestId)) {
      Log(LogLevel::Info, "req=" + requestId + " call=" + call + " answered from its first run");
      // The first run may still wait for its commit: the repeat is answered after it too.
      tx->Commit();
      return Json::parse(*stored);
    }
  }
  auto [answer, keep] = step(*tx);
  if (!keep) return answer;  // the transaction rolls back
  if (!requestId.empty()) {
    tx->StoreAnswer(playerId, requestId, call, answer.dump(), static_cast<std::int64_t>(Now()));
  }
  tx->Commit();
  return answer;
}

// [SECTION] Login and sessions

Json BackendService::Login(const Json& body) {
  const auto req = Read<protocol::LoginRequest>(body);
  if (req.deviceId.empty() || req.deviceId.size() > 128 || !IsPrintableAscii(req.deviceId)) {
    BadRequest("the device id must be 1 to 128 printable characters");
  }
  if (!req.titleId.empty() && req.titleId != def_.titleId) {
    Refuse(BackendErrorCode::InvalidTitleId, 400, "unknown title id '" + req.titleId + "'");
  }
  const auto now = static_cast<std::int64_t>(Now());
  protocol::LoginResult result;
  const std::string ticket = RandomHex(16);  // 128 random bits
  const std::string hash = TicketHash(ticket);
  const SessionRow session{"", now + def_.sessionTtlSeconds};
  auto tx = storage_->Begin(true);
  tx->LockKey("device:" + req.deviceId);
  auto player = tx->FindPlayerByDevice(req.deviceId);
  if (!player) {
    if (!req.createAccount) {
      Refuse(BackendErrorCode::AccountNotFound, 404, "No account matches this device id.");
    }
    PlayerRow row{RandomHex(8), req.deviceId, "", now};
    tx->CreatePlayer(row);
    CreateAccount(*tx, row.playerId, req.deviceId, now);
    player = row;
    result.newlyCreated = true;
  }
  SessionRow stored{player->playerId, session.expiresUnix};
  tx->PutSession(hash, stored);
  tx->Commit();
  {
    std::unique_lock lock(sessionMutex_);
    if (sessions_.size() > 100000)
      std::erase_if(sessions_, [&](const auto& entry) { return entry.second.expiresUnix <= now; });
    sessions_[ticket] = stored;
  }
  result.playerId = player->playerId;
  result.sessionTicket = ticket;
  result.ticketExpiresUnix = stored.expiresUnix;
  if (req.getPlayerProfile) result.profile = {player->playerId, player->displayName};
  Log(LogLevel::Info,
      "player=" + player->playerId + (result.newlyCreated ? " created and" : "") + " logged in");
  return result;
}

std::string BackendService::Authenticate(const std::string& ticket) {
  if (ticket.empty()) {
    Refuse(BackendErrorCode::InvalidSessionTicket, 401, "the call needs a session ticket");
  }
  if (ticket.size() != 32 || !std::all_of(ticket.begin(), ticket.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
      })) {
    Refuse(BackendErrorCode::InvalidSessionTicket, 401, "the session ticket is not valid");
  }
  const auto now = static_cast<std::int64_t>(Now());
  // Tickets seen since the start are kept in memory (never written anywhere in the clear); the
  // database holds only their hashes, so a restart checks a ticket against its stored hash.
  std::optional<SessionRow> session;
  {
    std::shared_lock lock(sessionMutex_);
    if (auto it = sessions_.find(ticket); it != sessions_.end()) session = it->second;
  }
  if (!session) {
    auto tx = storage_->Begin(false);
    session = tx->GetSession(TicketHash(ticket));
    if (!session) {
      Refuse(BackendErrorCode::InvalidSessionTicket, 401, "the session ticket is not valid");
    }
    std::unique_lock lock(sessionMutex_);
    sessions_[ticket] = *session;
  }
  if (session->expiresUnix <= now) {
    Refuse(BackendErrorCode::InvalidSessionTicket, 401, "the session ticket has expired");
  }
  return session->playerId;
}

void BackendService::CreateAccount(StorageTransaction& tx, const std::string& playerId,
                                   const std::string& /*deviceId*/, std::int64_t now) {
  const auto& start = seed_->playerStart();
  for (const auto& [code, amount] : start["virtualCurrency"].items()) {
    const int value = amount.get<int>();
    if (value == 0) {
      tx.ChangeBalance(playerId, code, 0, "start", "", now);
    } else if (!tx.ChangeBalance(playerId, code, value, "start", "", now)) {
      throw std::runtime_error("start balance of " + code + " is out of range");
    }
  }
  for (const auto& [name, value] : start["statistics"].items()) {
    tx.SetStatistic(playerId, name, value.get<int>());
  }
  PlayerState state(tx, *seed_, playerId, "", now);
  for (const auto& id : start["titans"])
    state.GrantItem(*seed_->FindItem(id.get<std::string>()), "", 0);
  for (const auto& code : start["monsters"]) {
    state.GrantItem(*seed_->FindItem(code.get<std::string>()), "", 0);
  }
  for (const auto& [key, value] : start["readOnlyData"].items()) {
    tx.PutData(playerId, DataScope::ReadOnly, key, value.dump(), now);
  }
  if (start.contains("userData")) {
    for (const auto& [key, value] : start["userData"].items()) {
      tx.PutData(playerId, DataScope::User, key, value.dump(), now);
    }
  }
}

// [SECTION] Player data

Json BackendService::CombinedInfo(const std::string& playerId, const Json& body) {
  const auto req = Read<protocol::CombinedInfoRequest>(body);
  auto tx = storage_->Begin(false);
  protocol::CombinedInfoResult result;
  result.playerId = playerId;
  auto& payload = result.infoResultPayload;
  if (req.getUserAccountInfo || req.getPlayerProfile) {
    auto player = tx->GetPlayer(playerId);
    if (!player) Refuse(BackendErrorCode::AccountNotFound, 404, "the account no longer exists");
    if (req.getUserAccountInfo) {
      payload.accountInfo = {
          player->playerId, player->created, {player->displayName, player->created}};
    }
    if (req.getPlayerProfile) payload.profile = {player->playerId, player->displayName};
  }
  if (req.getUserInventory) payload.inventory = tx->GetInventory(playerId);
  if (req.getUserVirtualCurrency) payload.virtualCurrency = tx->GetBalances(playerId);
  if (req.getUserData) payload.userData = tx->GetData(playerId, DataScope::User, req.userDataKeys);
  if (req.getUserReadOnlyData) {
    payload.readOnlyData = tx->GetData(playerId, DataScope::ReadOnly, req.readOnlyDataKeys);
  }
  if (req.getTitleData) {
    const auto& all = seed_->titleDataTexts();
    for (const auto& [key, value] : all) {
      if (req.titleDataKeys.empty() || std::find(req.titleDataKeys.begin(), req.titleDataKeys.end(),
                                                 key) != req.titleDataKeys.end()) {
        payload.titleData[key] = value;
      }
    }
  }
  if (req.getPlayerStatistics) {
    for (auto& stat : tx->GetStatistics(playerId)) {
      if (req.statisticNames.empty() ||
          std::find(req.statisticNames.begin(), req.statisticNames.end(), stat.statisticName) !=
              req.statisticNames.end()) {
        payload.playerStatistics.push_back(stat);
      }
    }
  }
  return result;
}

// [SECTION] Cloud functions

Json BackendService::ExecuteCloudFunction(const std::string& playerId, const std::string& requestId,
                                          const Json& body) {
  auto req = Read<protocol::CloudFunctionRequest>(body);
  const auto* function = FindCloudFunction(req.functionName);
  if (function == nullptr) {
    Refuse(BackendErrorCode::UnknownFunction, 404,
           "unknown cloud function '" + req.functionName + "'");
  }
  if (req.functionParameter.is_null()) req.functionParameter = Json::object();
  if (!req.functionParameter.is_object()) BadRequest("functionParameter must be a JSON object");
  const double nowExact = Now();
  const auto started = std::chrono::steady_clock::now();

  auto run = [&](StorageTransaction& tx) -> std::pair<Json, bool> {
    std::vector<protocol::LogStatement> logs;
    PlayerState state(tx, *seed_, playerId, requestId, static_cast<std::int64_t>(nowExact));
    protocol::CloudFunctionResult result;
    result.functionName = req.functionName;
    bool keep = true;
    try {
      // Each call draws from a generator of its own, seeded from the service's: the service's
      // lock is held for that one draw, not for the call, so calls run side by side.
      std::mt19937_64 callRng(function->writes ? NextSeed() : 0);
      CloudContext context{state, *seed_, nowExact, callRng, logs, def_.storeReceiptKey};
      result.functionResult = function->run(context, req.functionParameter);
      state.Save();
    } catch (const ScriptFailure& failure) {
      result.hasError = true;
      result.error = {failure.error(), failure.what(), ""};
      result.functionResult = nullptr;
      keep = false;
    }
    result.logs = std::move(logs);
    result.executionTimeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.apiRequestsIssued = 0;
    result.memoryConsumedBytes = 0;
    const auto& revision = seed_->titleDataTexts().find("cloudScriptRevision");
    result.revision =
        revision != seed_->titleDataTexts().end() ? std::atoi(revision->second.c_str()) : 0;
    return {Json(std::move(result)), keep};
  };
  if (!function->writes) {
    auto tx = storage_->Begin(false);
    return run(*tx).first;
  }
  return RunWrite(playerId, requestId, req.functionName, run);
}

// [SECTION] Store

Json BackendService::PurchaseItem(const std::string& playerId, const std::string& requestId,
                                  const Json& body) {
  const auto req = Read<protocol::PurchaseRequest>(body);
  const auto* item = seed_->FindItem(req.itemId);
  if (item == nullptr)
    Refuse(BackendErrorCode::ItemNotFound, 404, "no catalogue item '" + req.itemId + "'");
  if (!req.catalogVersion.empty() && req.catalogVersion != seed_->catalogVersion()) {
    Refuse(BackendErrorCode::NotFound, 404, "no catalogue version '" + req.catalogVersion + "'");
  }
  if (req.virtualCurrency != kGold && req.virtualCurrency != kCrystals) {
    Refuse(BackendErrorCode::InvalidPrice, 400, "items are bought with MR or EC only");
  }
  auto price = item->virtualCurrencyPrices.find(req.virtualCurrency);
  if (price == item->virtualCurrencyPrices.end()) {
    Refuse(BackendErrorCode::InvalidPrice, 400,
           "item '" + req.itemId + "' is not sold for " + req.virtualCurrency);
  }
  if (req.price != static_cast<std::int64_t>(price->second)) {
    Refuse(BackendErrorCode::InvalidPrice, 400,
           "item '" + req.itemId + "' costs " + std::to_string(price->second) + " " +
               req.virtualCurrency);
  }
  return RunWrite(
      playerId, requestId, "PurchaseItem", [&](StorageTransaction& tx) -> std::pair<Json, bool> {
        PlayerState state(tx, *seed_, playerId, requestId, static_cast<std::int64_t>(Now()));
        if (!state.Spend(req.virtualCurrency, static_cast<int>(price->second),
                         "PurchaseItem:" + item->itemId)) {
          Refuse(BackendErrorCode::InsufficientFunds, 400, "not enough " + req.virtualCurrency);
        }
        for (const auto& [code, amount] : item->bundledVirtualCurrencies) {
          state.Grant(code, static_cast<int>(amount), "PurchaseItem:" + item->itemId);
        }
        if (item->itemClass == "EggContainer") {
          auto& credits = state.Internal()["eggCredits"];
          if (!credits.is_object()) credits = Json::object();
          for (const auto& table : item->containerResultTables)
            credits[table] = credits.value(table, 0) + 1;
        }
        protocol::PurchaseResult result;
        result.items.push_back(state.GrantItem(*item, req.virtualCurrency, price->second));
        state.Save();
        return {Json(result), true};
      });
}

Json BackendService::ConsumeItem(const std::string& playerId, const std::string& requestId,
                                 const Json& body) {
  const auto req = Read<protocol::ConsumeRequest>(body);
  if (req.consumeCount < 1) BadRequest("consumeCount must be at least 1");
  return RunWrite(
      playerId, requestId, "ConsumeItem", [&](StorageTransaction& tx) -> std::pair<Json, bool> {
        auto item = tx.GetItem(playerId, req.itemInstanceId);
        if (!item)
          Refuse(BackendErrorCode::ItemNotFound, 404,
                 "the player has no item instance '" + req.itemInstanceId + "'");
        if (item->remainingUses < 0) BadRequest("item '" + item->itemId + "' cannot be consumed");
        if (item->remainingUses < req.consumeCount)
          BadRequest("the item has only " + std::to_string(item->remainingUses) + " uses left");
        const int left = item->remainingUses - static_cast<int>(req.consumeCount);
        if (left == 0) {
          tx.RemoveItem(item->itemInstanceId);
        } else {
          tx.SetItemUses(item->itemInstanceId, left);
        }
        return {Json(protocol::ConsumeResult{item->itemInstanceId, left}), true};
      });
}

// [SECTION] Leaderboards, names, content, relay

Json BackendService::Leaderboard(const Json& body) {
  const auto req = Read<protocol::LeaderboardRequest>(body);
  if (req.statisticName.empty()) BadRequest("statisticName is required");
  if (req.maxResults < 1 || req.maxResults > 100) BadRequest("maxResults must be 1 to 100");
  if (req.startPosition < 0) BadRequest("startPosition must not be negative");
  auto tx = storage_->Begin(false);
  if (req.startPosition > std::numeric_limits<int>::max())
    BadRequest("startPosition is out of range");
  return protocol::LeaderboardResult{tx->GetLeaderboard(
      req.statisticName, static_cast<int>(req.startPosition), static_cast<int>(req.maxResults))};
}

Json BackendService::LeaderboardAround(const std::string& playerId, const Json& body) {
  const auto req = Read<protocol::LeaderboardAroundRequest>(body);
  if (req.statisticName.empty()) BadRequest("statisticName is required");
  if (req.maxResults < 1 || req.maxResults > 100) BadRequest("maxResults must be 1 to 100");
  auto tx = storage_->Begin(false);
  auto position = tx->GetLeaderboardPosition(req.statisticName, playerId);
  if (!position) return protocol::LeaderboardResult{};
  // The player sits in the middle of the window, which stops at the top and bottom edges.
  const int total = tx->CountLeaderboard(req.statisticName);
  const int count = static_cast<int>(req.maxResults);
  int start = *position - (count - 1) / 2;
  start = std::min(start, total - count);
  start = std::max(start, 0);
  return protocol::LeaderboardResult{tx->GetLeaderboard(req.statisticName, start, count)};
}

Json BackendService::UpdateDisplayName(const std::string& playerId, const std::string& requestId,
                                       const Json& body) {
  const auto req = Read<protocol::DisplayNameRequest>(body);
  const std::string name = Trim(StripControlCharacters(req.displayName));
  const int length = DisplayLength(name);
  if (length < 3 || length > 25) {
    Refuse(BackendErrorCode::InvalidDisplayName, 400,
           "a display name is UTF-8 text of 3 to 25 characters besides control characters");
  }
  return RunWrite(playerId, requestId, "UpdateDisplayName",
                  [&](StorageTransaction& tx) -> std::pair<Json, bool> {
                    tx.SetDisplayName(playerId, name);
                    return {Json(protocol::DisplayNameResult{name}), true};
                  });
}

std::optional<std::filesystem::path> BackendService::ResolveContent(const std::string& key) const {
  if (key.empty() || key.size() > 256 || key.front() == '/' || def_.contentFilesDir.empty())
    return std::nullopt;
  const bool allowed = std::all_of(key.begin(), key.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '.' || ch == '_' || ch == '-' || ch == '/';
  });
  if (!allowed) return std::nullopt;
  // Every segment must be a plain name: no "", "." or "..", so the key stays inside the folder.
  size_t begin = 0;
  while (begin <= key.size()) {
    const size_t end = std::min(key.find('/', begin), key.size());
    const std::string segment = key.substr(begin, end - begin);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    begin = end + 1;
  }
  const auto path = def_.contentFilesDir / key;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path;
}

Json BackendService::ContentUrl(const Json& body) {
  const auto req = Read<protocol::ContentUrlRequest>(body);
  if (!req.httpMethod.empty() && req.httpMethod != "GET")
    BadRequest("content is downloaded with GET");
  if (!ResolveContent(req.key))
    Refuse(BackendErrorCode::NotFound, 404, "no content '" + req.key + "'");
  std::string base;
  {
    std::lock_guard lock(urlMutex_);
    base = req.thruCdn && !def_.cdnBaseUrl.empty() ? def_.cdnBaseUrl : def_.publicBaseUrl;
  }
  if (base.empty())
    Refuse(BackendErrorCode::NotConfigured, 503, "the server has no download address");
  while (!base.empty() && base.back() == '/') base.pop_back();
  return protocol::ContentUrlResult{base + std::string(protocol::kContentPrefix) + req.key};
}

Json BackendService::RelayToken(const std::string& playerId, const Json& body) {
  Read<protocol::RelayTokenRequest>(body);
  if (def_.relayTokenKey.empty()) {
    Refuse(BackendErrorCode::NotConfigured, 503, "relay tokens are not configured on this server");
  }
#if BACKEND_HAVE_RELAY_TOKEN
  const auto expires = static_cast<std::int64_t>(Now()) + def_.relayTokenTtlSeconds;
  std::string why;
  const std::string token = relay::protocol::SignToken(playerId, expires, def_.relayTokenKey, &why);
  if (token.empty())
    Refuse(BackendErrorCode::ServerError, 500, "the relay token could not be signed: " + why);
  return protocol::RelayTokenResult{token, expires};
#else
  (void)playerId;
  Refuse(BackendErrorCode::NotConfigured, 503, "this build cannot sign relay tokens");
#endif
}

}  // namespace backend::server
