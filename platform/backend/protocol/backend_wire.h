#pragma once
// The backend's wire conventions, shared by the client library and by backendd.
//
// Every API call is one POST of a JSON object to "/api/<CallName>". Every call but the login
// carries the session ticket in the header "X-Session-Ticket"; state-changing calls carry a
// request id in "X-Request-Id", and a repeated id is answered with the first answer.
//
// A success answer is HTTP 200 with {"data": <result object>}. A failure is a 4xx/5xx status
// with {"error": {"code": <BackendErrorCode>, "name": <text>, "message": <text>,
// "details": {<text>: [<text>, ...]}}}.
#include <string_view>

namespace backend::protocol {

inline constexpr std::string_view kApiPrefix = "/api/";
inline constexpr std::string_view kContentPrefix = "/content/";
inline constexpr std::string_view kHealthPath = "/health";
inline constexpr std::string_view kTicketHeader = "X-Session-Ticket";
inline constexpr std::string_view kRequestIdHeader = "X-Request-Id";

// Names of the calls (the part after kApiPrefix).
namespace calls {
inline constexpr std::string_view kLoginWithDeviceId = "LoginWithDeviceId";
inline constexpr std::string_view kGetTitleData = "GetTitleData";
inline constexpr std::string_view kGetPlayerCombinedInfo = "GetPlayerCombinedInfo";
inline constexpr std::string_view kGetCatalogItems = "GetCatalogItems";
inline constexpr std::string_view kGetAccountInfo = "GetAccountInfo";
inline constexpr std::string_view kGetUserReadOnlyData = "GetUserReadOnlyData";
inline constexpr std::string_view kGetUserInventory = "GetUserInventory";
inline constexpr std::string_view kGetContentDownloadUrl = "GetContentDownloadUrl";
inline constexpr std::string_view kExecuteCloudFunction = "ExecuteCloudFunction";
inline constexpr std::string_view kPurchaseItem = "PurchaseItem";
inline constexpr std::string_view kConsumeItem = "ConsumeItem";
inline constexpr std::string_view kGetLeaderboard = "GetLeaderboard";
inline constexpr std::string_view kGetLeaderboardAroundPlayer = "GetLeaderboardAroundPlayer";
inline constexpr std::string_view kGetPlayerStatistics = "GetPlayerStatistics";
inline constexpr std::string_view kUpdateDisplayName = "UpdateDisplayName";
inline constexpr std::string_view kGetRelayToken = "GetRelayToken";
}  // namespace calls

// Error codes of failed calls. The numbers are part of the wire format; 1001 is the one the
// game tests by number (no account for the device id).
enum class BackendErrorCode : int {
  Success = 0,
  InvalidRequest = 1000,
  AccountNotFound = 1001,
  InvalidSessionTicket = 1002,
  UnknownCall = 1003,
  UnknownFunction = 1004,
  InsufficientFunds = 1005,
  ItemNotFound = 1006,
  NotFound = 1007,
  InvalidDisplayName = 1008,
  RequestTooLarge = 1009,
  InvalidTitleId = 1010,
  NotConfigured = 1011,
  InvalidPrice = 1012,
  ServerError = 1500,
  ConnectionError = 2000,  // client side: the request did not get an answer
};

std::string_view BackendErrorName(BackendErrorCode code);

}  // namespace backend::protocol
