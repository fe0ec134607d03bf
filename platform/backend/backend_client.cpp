/*
 * Sends typed requests to the backend as JSON and hands the typed answers to callbacks. A public
 * method goes through Call(), which builds a PendingCall, to Send() and the transport; the
 * completion puts the answer in the inbox, and Poll() takes it out and lets Finish() pick the
 * success or error callback. No callback runs unless Poll() is called. A login's ticket is kept
 * and goes with later calls, and a call refused for its ticket can be repeated once after a fresh
 * login.
 */
#include "platform/backend/backend_client.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <random>

#include "engine/json/json_reader.h"

namespace backend {

namespace calls = protocol::calls;
using protocol::Json;

namespace {
// Serves the request types without an overload of their own; for a cloud function the compiler
// prefers the plain function below over this template.
template <class Req>
std::string BodyText(const Req& request) {
  return Json(request).dump();
}
// A cloud function's argument object goes out with its members in the order its caller wrote
// them ("FunctionName", "GeneratePlayStreamEvent", then the query's own fields).
std::string BodyText(const protocol::CloudFunctionRequest& request) {
  const nlohmann::ordered_json body = {{"functionName", request.functionName},
                                       {"functionParameter", request.functionParameter},
                                       {"generateEvent", request.generateEvent},
                                       {"specificRevision", request.specificRevision}};
  return body.dump();
}

// The answer's records are read by the JSON library's plain casts, which are undefined for a
// floating number that does not fit the integer member it lands in (1e39, or -1.5 into an
// unsigned price). Every member of these records is an integer but one duration, and the backend
// writes integers as integers, so a floating number below 0 or past an int's range makes the
// answer unreadable. A cloud function's own result is left to the game's records, which check
// each member by its type.
bool FloatingNumbersFit(const Json& value) {
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The bound is 2^31, the first value past an int: 2147483647.5 still passes and truncates to
    // 2147483647, while 2147483648.0 fails.
    return d >= 0 && d < 2147483648.0;  // false for NaN too
  }
  if (value.is_object()) {
    // The exempt key is skipped at whatever depth it appears. One unfit number anywhere else
    // rejects the whole answer.
    for (const auto& [key, member] : value.items())
      if (key != "functionResult" && !FloatingNumbersFit(member)) return false;
  } else if (value.is_array()) {
    for (const auto& element : value)
      if (!FloatingNumbersFit(element)) return false;
  }
  return true;
}
}  // namespace

BackendClientDef DefaultBackendClientDef() {
  return BackendClientDef{};
}

// Everything needed to send a call and to answer it. It is shared because the transport's
// completion holds it, and during a repeat the login's callbacks hold it too. Name, body and
// request id are kept after sending so that a repeat goes out with the same content.
struct BackendClient::PendingCall {
  std::string name;
  std::string body;
  // Stays empty for calls that change no state.
  std::string requestId;
  bool isLogin = false;
  bool repeated = false;                         // already sent again after a fresh login
  std::function<void(const Json& data)> onData;  // reads the result record, calls back
  ErrorCallback onError;
};

// Finished calls, filled by the transport on any thread and emptied by Poll() on the main
// thread. Shared with the transport's completions, so a completion arriving after the client
// is gone finds the inbox closed and drops its answer.
struct BackendClient::Inbox {
  std::mutex mutex;
  std::deque<std::pair<std::shared_ptr<PendingCall>, protocol::TransportResponse>> done;
  // Atomic because pendingCalls() reads it without taking the mutex.
  std::atomic<std::size_t> inFlight{0};
  // Guarded by the mutex, like the queue.
  bool closed = false;
};

BackendClient::BackendClient(std::shared_ptr<protocol::BackendTransport> transport,
                             BackendClientDef def)
    : transport_(std::move(transport)), def_(std::move(def)), inbox_(std::make_shared<Inbox>()) {
  // Two 32-bit random values give 16 hex digits, which with the terminator fit the 24 characters.
  // The prefix keeps the ids of different clients or runs apart, since the counter alone would
  // repeat.
  std::random_device device;
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "%08x%08x", device(), device());
  idPrefix_ = prefix;
}

// Answers still waiting are discarded, so their callbacks never run. The inbox itself lives on as
// long as a completion holds it.
BackendClient::~BackendClient() {
  std::lock_guard lock(inbox_->mutex);
  inbox_->closed = true;
  inbox_->done.clear();
}

// A call counts until Poll() takes its answer out, so an answer that has arrived but was not
// polled is still included.
std::size_t BackendClient::pendingCalls() const {
  return inbox_->inFlight.load();
}

std::string BackendClient::NewRequestId() {
  return idPrefix_ + "-" + std::to_string(++idCounter_);
}

void BackendClient::Poll() {
  std::deque<std::pair<std::shared_ptr<PendingCall>, protocol::TransportResponse>> done;
  {
    std::lock_guard lock(inbox_->mutex);
    // The queue is swapped out so that callbacks run with the mutex free. A callback may send
    // another call, and a transport that completes at once would otherwise lock the mutex a second
    // time on the same thread. Answers arriving during the loop wait for the next Poll().
    done.swap(inbox_->done);
  }
  for (auto& [call, response] : done) {
    // Counted down before the callback, which therefore no longer sees its own call as pending.
    inbox_->inFlight.fetch_sub(1);
    Finish(call, response);
  }
}

void BackendClient::Send(std::shared_ptr<PendingCall> call) {
  protocol::TransportRequest request;
  request.call = call->name;
  request.body = call->body;
  // The ticket is read at sending time and not stored in the call, which is how a repeated call
  // picks up the new one.
  request.sessionTicket = call->isLogin ? std::string() : ticket_;
  request.requestId = call->requestId;
  // Counted before the transport gets the request, as the completion may arrive on another thread
  // before Send() returns. Counting afterwards could let Poll() take the unsigned count below 0.
  inbox_->inFlight.fetch_add(1);
  transport_->Send(std::move(request),
                   [inbox = inbox_, call](protocol::TransportResponse response) {
                     std::lock_guard lock(inbox->mutex);
                     if (inbox->closed) return;
                     inbox->done.emplace_back(call, std::move(response));
                   });
}

void BackendClient::Finish(const std::shared_ptr<PendingCall>& call,
                           const protocol::TransportResponse& response) {
  BackendError error;
  // Status 0 stands for no answer at all. It is reported straight away, without a new login or a
  // repeat.
  if (response.status == 0) {
    error.code = BackendErrorCode::ConnectionError;
    error.name = std::string(protocol::BackendErrorName(error.code));
    error.message =
        response.transportError.empty() ? "no answer from the backend" : response.transportError;
    if (call->onError) call->onError(error);
    return;
  }
  std::string unreadable;
  // Text that is not JSON becomes a null value, fails the object test below and ends as an error
  // with the parser's message added.
  const Json body = engine::ReadJson(response.body, &unreadable).value_or(Json());
  if (response.status == 200 && body.is_object() && body.contains("data")) {
    // Conversion errors, such as a missing or wrongly typed member, end up in the catch below and
    // reach the caller as a ServerError with the original HTTP status.
    try {
      if (!FloatingNumbersFit(body["data"]))
        throw Json::out_of_range::create(406, "a number does not fit its field", &body);
      if (call->isLogin) {
        // The ticket is stored before onData runs, so calls made from the login's callback, and a
        // repeated call, already carry it.
        auto login = body["data"].get<protocol::LoginResult>();
        ticket_ = login.sessionTicket;
        playerId_ = login.playerId;
      }
      call->onData(body["data"]);
      return;
    } catch (const nlohmann::json::exception& failure) {
      error.httpStatus = response.status;
      error.code = BackendErrorCode::ServerError;
      error.name = std::string(protocol::BackendErrorName(error.code));
      error.message = std::string("the backend's answer could not be read: ") + failure.what();
      if (call->onError) call->onError(error);
      return;
    }
  }
  error = protocol::ErrorFromJson(response.status, body);
  if (!unreadable.empty()) error.message += " (the answer is not JSON: " + unreadable + ")";
  // A refused login is not answered with another login, and a call is repeated at most once:
  // refused, login, sent again, and a second refusal goes to the caller. It also takes an earlier
  // login request to send again.
  if (error.code == BackendErrorCode::InvalidSessionTicket && !call->isLogin && !call->repeated &&
      hasLogin_ && def_.loginAgainOnRefusedTicket) {
    LoginAgainAndRepeat(call, error);
    return;
  }
  if (call->onError) call->onError(error);
}

void BackendClient::LoginAgainAndRepeat(std::shared_ptr<PendingCall> call, BackendError refusal) {
  // The refused ticket is dropped at once; calls sent before the new login is answered go out with
  // an empty one.
  ticket_.clear();
  auto login = std::make_shared<PendingCall>();
  login->name = std::string(calls::kLoginWithDeviceId);
  login->body = Json(lastLogin_).dump();
  login->isLogin = true;
  // Capturing the client is sound because this runs from Finish() under Poll(), while the client
  // exists. Finish() has stored the new ticket by then, and the call keeps its request id, so a
  // state-changing call is repeated under the same id.
  login->onData = [this, call](const Json&) {
    call->repeated = true;
    Send(call);
  };
  // The caller gets the login's error code, for example ConnectionError when the login had no
  // answer, with both messages joined so that the first refusal is not lost.
  login->onError = [call, refusal](const BackendError& loginError) {
    if (!call->onError) return;
    BackendError error = loginError;
    error.message = refusal.message + "; logging in again failed: " + loginError.message;
    call->onError(error);
  };
  Send(login);
}

// Common path of the public calls. Only a state-changing call carries a request id: the caller's
// own, or a new one when that is empty.
template <class Req, class Res>
void BackendClient::Call(std::string_view name, const Req& request, bool stateChanging,
                         std::string requestId, ResultCallback<Res> onSuccess,
                         ErrorCallback onError) {
  auto call = std::make_shared<PendingCall>();
  call->name = std::string(name);
  call->body = BodyText(request);
  call->isLogin = name == calls::kLoginWithDeviceId;
  if (stateChanging) call->requestId = requestId.empty() ? NewRequestId() : std::move(requestId);
  // The record is converted even when there is no success callback, so an unreadable answer still
  // reaches onError. Conversion comes first, so the callback does not see a partly read result.
  call->onData = [onSuccess = std::move(onSuccess)](const Json& data) {
    Res result = data.get<Res>();
    if (onSuccess) onSuccess(result);
  };
  call->onError = std::move(onError);
  Send(std::move(call));
}

void BackendClient::LoginWithDeviceId(const protocol::LoginRequest& request,
                                      ResultCallback<protocol::LoginResult> onSuccess,
                                      ErrorCallback onError) {
  // The request is remembered when it is sent, not when it succeeds, with an empty title id
  // already replaced by the configured one, so a later automatic login sends the same data.
  lastLogin_ = request;
  if (lastLogin_.titleId.empty()) lastLogin_.titleId = def_.titleId;
  hasLogin_ = true;
  Call(calls::kLoginWithDeviceId, lastLogin_, false, {}, std::move(onSuccess), std::move(onError));
}

// Like the other reading calls it passes false and an empty id, so no request id is made.
void BackendClient::GetTitleData(const protocol::TitleDataRequest& request,
                                 ResultCallback<protocol::TitleDataResult> onSuccess,
                                 ErrorCallback onError) {
  Call(calls::kGetTitleData, request, false, {}, std::move(onSuccess), std::move(onError));
}

void BackendClient::GetPlayerCombinedInfo(const protocol::CombinedInfoRequest& request,
                                          ResultCallback<protocol::CombinedInfoResult> onSuccess,
                                          ErrorCallback onError) {
  Call(calls::kGetPlayerCombinedInfo, request, false, {}, std::move(onSuccess), std::move(onError));
}

void BackendClient::GetCatalogItems(const protocol::CatalogRequest& request,
                                    ResultCallback<protocol::CatalogResult> onSuccess,
                                    ErrorCallback onError) {
  Call(calls::kGetCatalogItems, request, false, {}, std::move(onSuccess), std::move(onError));
}

void BackendClient::GetAccountInfo(ResultCallback<protocol::AccountInfoResult> onSuccess,
                                   ErrorCallback onError) {
  // These calls take no parameters, so the body is an empty JSON object.
  Call(calls::kGetAccountInfo, Json::object(), false, {}, std::move(onSuccess), std::move(onError));
}

void BackendClient::GetUserReadOnlyData(const protocol::ReadOnlyDataRequest& request,
                                        ResultCallback<protocol::ReadOnlyDataResult> onSuccess,
                                        ErrorCallback onError) {
  Call(calls::kGetUserReadOnlyData, request, false, {}, std::move(onSuccess), std::move(onError));
}

void BackendClient::GetUserInventory(ResultCallback<protocol::InventoryResult> onSuccess,
                                     ErrorCallback onError) {
  Call(calls::kGetUserInventory, Json::object(), false, {}, std::move(onSuccess),
       std::move(onError));
}

void BackendClient::GetContentDownloadUrl(const protocol::ContentUrlRequest& request,
                                          ResultCallback<protocol::ContentUrlResult> onSuccess,
                                          ErrorCallback onError) {
  Call(calls::kGetContentDownloadUrl, request, false, {}, std::move(onSuccess), std::move(onError));
}

// Treated as state-changing whatever the function does, since the client cannot tell. Passing a
// request id lets the caller send the same operation again under the id it used before.
void BackendClient::ExecuteCloudFunction(const protocol::CloudFunctionRequest& request,
                                         ResultCallback<protocol::CloudFunctionResult> onSuccess,
                                         ErrorCallback onError, std::string requestId) {
  Call(calls::kExecuteCloudFunction, request, true, std::move(requestId), std::move(onSuccess),
       std::move(onError));
}

// With an empty requestId each call gets a new id, so two purchases of the same item are two
// separate requests.
void BackendClient::PurchaseItem(const protocol::PurchaseRequest& request,
                                 ResultCallback<protocol::PurchaseResult> onSuccess,
                                 ErrorCallback onError, std::string requestId) {
  Call(calls::kPurchaseItem, request, true, std::move(requestId), std::move(onSuccess),
       std::move(onError));
}

void BackendClient::ConsumeItem(const protocol::ConsumeRequest& request,
                                ResultCallback<protocol::ConsumeResult> onSuccess,
                                ErrorCallback onError, std::string requestId) {
  Call(calls::kConsumeItem, request, true, std::move(requestId), std::move(onSuccess),
       std::move(onError));
}

void BackendClient::GetLeaderboard(const protocol::LeaderboardRequest& request,
                                   ResultCallback<protocol::LeaderboardResult> onSuccess,
                                   ErrorCallback onError) {
  Call(calls::kGetLeaderboard, request, false, {}, std::move(onSuccess), std::move(onError));
}

void BackendClient::GetLeaderboardAroundPlayer(
    const protocol::LeaderboardAroundRequest& request,
    ResultCallback<protocol::LeaderboardResult> onSuccess, ErrorCallback onError) {
  Call(calls::kGetLeaderboardAroundPlayer, request, false, {}, std::move(onSuccess),
       std::move(onError));
}

void BackendClient::GetPlayerStatistics(const protocol::StatisticsRequest& request,
                                        ResultCallback<protocol::StatisticsResult> onSuccess,
                                        ErrorCallback onError) {
  Call(calls::kGetPlayerStatistics, request, false, {}, std::move(onSuccess), std::move(onError));
}

// Changes the player's record, so unlike the reading calls around it this one carries a request
// id.
void BackendClient::UpdateDisplayName(const protocol::DisplayNameRequest& request,
                                      ResultCallback<protocol::DisplayNameResult> onSuccess,
                                      ErrorCallback onError, std::string requestId) {
  Call(calls::kUpdateDisplayName, request, true, std::move(requestId), std::move(onSuccess),
       std::move(onError));
}

void BackendClient::GetRelayToken(const protocol::RelayTokenRequest& request,
                                  ResultCallback<protocol::RelayTokenResult> onSuccess,
                                  ErrorCallback onError) {
  Call(calls::kGetRelayToken, request, false, {}, std::move(onSuccess), std::move(onError));
}

}  // namespace backend
