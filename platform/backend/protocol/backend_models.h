#pragma once
// Request and result records of the backend API, with their JSON forms. The same records are
// written by the client library and read by backendd (and the other way round), so one
// definition serves both. Reading is lenient about absent keys (they keep their defaults) and
// strict about types (a wrong type throws nlohmann::json::exception).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/protocol/backend_wire.h"

namespace backend::protocol {

using Json = nlohmann::json;

// The failure of a call, as the caller sees it.
struct BackendError {
  int httpStatus = 0;
  BackendErrorCode code = BackendErrorCode::ServerError;
  std::string name;
  std::string message;
  std::map<std::string, std::vector<std::string>> details;
};

// [SECTION] Login and account

struct LoginRequest {
  std::string deviceId;
  std::string titleId;
  bool createAccount = true;
  bool getPlayerProfile = false;  // ask for the profile (display name) in the answer
};

struct PlayerProfile {
  std::string playerId;
  std::string displayName;
};

struct LoginResult {
  std::string playerId;
  std::string sessionTicket;
  std::int64_t ticketExpiresUnix = 0;
  bool newlyCreated = false;
  PlayerProfile profile;
};

struct TitleInfo {
  std::string displayName;
  std::int64_t created = 0;
};

struct AccountInfo {
  std::string playerId;
  std::int64_t created = 0;
  TitleInfo titleInfo;
};

struct AccountInfoResult {
  AccountInfo accountInfo;
};

// [SECTION] Player data

struct UserDataRecord {
  std::string value;  // always a JSON text
  std::int64_t lastUpdated = 0;
};

struct ItemInstance {
  std::string itemId;
  std::string itemInstanceId;
  std::string itemClass;
  std::string displayName;
  int remainingUses = -1;         // -1: the item carries no use count
  std::int64_t purchaseDate = 0;  // Unix seconds, 0: none
  std::string unitCurrency;
  unsigned unitPrice = 0;
  std::map<std::string, std::string> customData;
};

struct StatisticValue {
  std::string statisticName;
  int value = 0;
};

struct CombinedInfoRequest {
  bool getUserAccountInfo = false;
  bool getUserInventory = false;
  bool getUserVirtualCurrency = false;
  bool getUserData = false;
  bool getUserReadOnlyData = false;
  bool getTitleData = false;
  bool getPlayerStatistics = false;
  bool getPlayerProfile = false;
  // Empty lists ask for every key / statistic.
  std::vector<std::string> userDataKeys;
  std::vector<std::string> readOnlyDataKeys;
  std::vector<std::string> titleDataKeys;
  std::vector<std::string> statisticNames;
};

struct CombinedInfoPayload {
  AccountInfo accountInfo;
  std::vector<ItemInstance> inventory;
  std::map<std::string, int> virtualCurrency;
  std::map<std::string, UserDataRecord> userData;
  std::map<std::string, UserDataRecord> readOnlyData;
  std::map<std::string, std::string> titleData;
  std::vector<StatisticValue> playerStatistics;
  PlayerProfile profile;
};

struct CombinedInfoResult {
  std::string playerId;
  CombinedInfoPayload infoResultPayload;
};

struct ReadOnlyDataRequest {
  std::vector<std::string> keys;  // empty: every key
};

struct ReadOnlyDataResult {
  std::map<std::string, UserDataRecord> data;
};

struct InventoryRequest {};

struct InventoryResult {
  std::vector<ItemInstance> inventory;
  std::map<std::string, int> virtualCurrency;
};

// [SECTION] Title data and catalogue

struct TitleDataRequest {
  std::vector<std::string> keys;  // empty: every key
};

struct TitleDataResult {
  std::map<std::string, std::string> data;  // key -> JSON text
};

struct CatalogItem {
  std::string itemId;
  std::string itemClass;
  std::string catalogVersion;
  std::string displayName;
  std::string description;
  std::string customData;  // a JSON text, empty when the item has none
  std::map<std::string, unsigned> virtualCurrencyPrices;
  std::map<std::string, unsigned> bundledVirtualCurrencies;
  std::vector<std::string> containerResultTables;  // drop tables an egg container opens
  int consumableUses = -1;                         // -1: durable item
  std::vector<std::string> tags;
};

struct CatalogRequest {
  std::string catalogVersion;  // empty: the default catalogue
};

struct CatalogResult {
  std::vector<CatalogItem> catalog;
};

// [SECTION] Content

struct ContentUrlRequest {
  std::string key;
  bool thruCdn = true;
  std::string httpMethod;  // empty means GET
};

struct ContentUrlResult {
  std::string url;
};

// [SECTION] Cloud functions

struct CloudFunctionRequest {
  std::string functionName;
  // The argument object keeps its members in the order the caller wrote them, on the wire too.
  nlohmann::ordered_json functionParameter = nlohmann::ordered_json::object();
  bool generateEvent = false;
  int specificRevision = 0;  // 0: the live revision
};

struct LogStatement {
  std::string level;
  std::string message;
  Json data;  // null when the statement carries no data
};

struct ScriptError {
  std::string error;
  std::string message;
  std::string stackTrace;
};

struct CloudFunctionResult {
  std::string functionName;
  int revision = 0;
  double executionTimeSeconds = 0;
  int apiRequestsIssued = 0;
  unsigned memoryConsumedBytes = 0;
  std::vector<LogStatement> logs;
  bool hasError = false;
  ScriptError error;    // valid when hasError
  Json functionResult;  // null: the function answered nothing
};

// [SECTION] Store

struct PurchaseRequest {
  std::string catalogVersion;
  std::string virtualCurrency;
  std::int64_t price = 0;  // 64-bit so that no sent number wraps to a price that matches
  std::string itemId;
};

struct PurchaseResult {
  std::vector<ItemInstance> items;
};

struct ConsumeRequest {
  std::string itemInstanceId;
  std::int64_t consumeCount = 1;
};

struct ConsumeResult {
  std::string itemInstanceId;
  int remainingUses = 0;
};

// [SECTION] Leaderboards, statistics, names, relay

struct LeaderboardRequest {
  std::string statisticName;
  std::int64_t startPosition = 0;
  std::int64_t maxResults = 10;
};

struct LeaderboardAroundRequest {
  std::string statisticName;
  std::int64_t maxResults = 10;
};

struct LeaderboardEntry {
  std::string playerId;
  std::string displayName;
  int position = 0;  // 0-based
  int statValue = 0;
};

struct LeaderboardResult {
  std::vector<LeaderboardEntry> leaderboard;
};

struct StatisticsRequest {
  std::vector<std::string> statisticNames;  // empty: every statistic
};

struct StatisticsResult {
  std::vector<StatisticValue> statistics;
};

struct DisplayNameRequest {
  std::string displayName;
};

struct DisplayNameResult {
  std::string displayName;
};

struct RelayTokenRequest {
  std::string applicationId;
};

struct RelayTokenResult {
  std::string token;
  std::int64_t expiresUnix = 0;
};

// [SECTION] JSON forms

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoginRequest, deviceId, titleId, createAccount,
                                                getPlayerProfile)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlayerProfile, playerId, displayName)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoginResult, playerId, sessionTicket,
                                                ticketExpiresUnix, newlyCreated, profile)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TitleInfo, displayName, created)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AccountInfo, playerId, created, titleInfo)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AccountInfoResult, accountInfo)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UserDataRecord, value, lastUpdated)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ItemInstance, itemId, itemInstanceId, itemClass,
                                                displayName, remainingUses, purchaseDate,
                                                unitCurrency, unitPrice, customData)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StatisticValue, statisticName, value)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CombinedInfoRequest, getUserAccountInfo,
                                                getUserInventory, getUserVirtualCurrency,
                                                getUserData, getUserReadOnlyData, getTitleData,
                                                getPlayerStatistics, getPlayerProfile, userDataKeys,
                                                readOnlyDataKeys, titleDataKeys, statisticNames)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CombinedInfoPayload, accountInfo, inventory,
                                                virtualCurrency, userData, readOnlyData, titleData,
                                                playerStatistics, profile)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CombinedInfoResult, playerId, infoResultPayload)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ReadOnlyDataRequest, keys)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ReadOnlyDataResult, data)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(InventoryResult, inventory, virtualCurrency)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TitleDataRequest, keys)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TitleDataResult, data)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CatalogItem, itemId, itemClass, catalogVersion,
                                                displayName, description, customData,
                                                virtualCurrencyPrices, bundledVirtualCurrencies,
                                                containerResultTables, consumableUses, tags)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CatalogRequest, catalogVersion)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CatalogResult, catalog)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ContentUrlRequest, key, thruCdn, httpMethod)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ContentUrlResult, url)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CloudFunctionRequest, functionName,
                                                functionParameter, generateEvent, specificRevision)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LogStatement, level, message, data)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ScriptError, error, message, stackTrace)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CloudFunctionResult, functionName, revision,
                                                executionTimeSeconds, apiRequestsIssued,
                                                memoryConsumedBytes, logs, hasError, error,
                                                functionResult)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PurchaseRequest, catalogVersion, virtualCurrency,
                                                price, itemId)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PurchaseResult, items)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ConsumeRequest, itemInstanceId, consumeCount)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ConsumeResult, itemInstanceId, remainingUses)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardRequest, statisticName, startPosition,
                                                maxResults)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardAroundRequest, statisticName, maxResults)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardEntry, playerId, displayName, position,
                                                statValue)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardResult, leaderboard)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StatisticsRequest, statisticNames)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StatisticsResult, statistics)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DisplayNameRequest, displayName)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DisplayNameResult, displayName)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RelayTokenRequest, applicationId)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RelayTokenResult, token, expiresUnix)

inline void to_json(Json& j, const InventoryRequest&) {
  j = Json::object();
}
inline void from_json(const Json&, InventoryRequest&) {}

// The error body {"error": {...}} and its reading; a body that is not such a record gives a
// ServerError naming what was wrong with it.
Json ErrorToJson(const BackendError& error);
BackendError ErrorFromJson(int httpStatus, const Json& body);

}  // namespace backend::protocol
