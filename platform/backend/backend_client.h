#pragma once
// The game's client of the backend: login by device id, title data, player data, catalogue,
// content addresses, cloud functions, store, leaderboards, statistics, display name and
// relay tokens.
//
// Every call returns at once; its success or error callback runs later inside Poll(), which
// the game calls once per frame on its main thread, so callbacks never run on a worker thread
// or inside the call that started them. A transport carries the calls: in process (the
// embedded service) or over HTTP to backendd.
//
// Session tickets: the login's ticket is sent with every later call. When the service refuses
// a ticket (expired, or unknown after a reset), the client logs in again with the last device
// id and repeats the call once before reporting an error.
//
// Retries: state-changing calls carry a request id. The service answers a repeated id with
// its first answer, so a caller that retries a call whose answer was lost should pass the
// same id again (see NewRequestId); calls made without one get a fresh id.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/protocol/backend_models.h"
#include "platform/backend/protocol/backend_transport.h"

namespace backend {

using protocol::BackendError;
using protocol::BackendErrorCode;

template <class T>
using ResultCallback = std::function<void(const T&)>;
using ErrorCallback = std::function<void(const BackendError&)>;

struct BackendClientDef {
  std::string titleId = "monster-arena";
  bool loginAgainOnRefusedTicket = true;
};

BackendClientDef DefaultBackendClientDef();

class BackendClient {
 public:
  explicit BackendClient(std::shared_ptr<protocol::BackendTransport> transport,
                         BackendClientDef def = DefaultBackendClientDef());
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  // Runs the callbacks of every call that has finished; main thread only.
  void Poll();
  // Calls sent and not yet delivered by Poll().
  std::size_t pendingCalls() const;

  bool isLoggedIn() const { return !ticket_.empty(); }
  const std::string& playerId() const { return playerId_; }

  // A fresh request id for a state-changing call that the caller may retry.
  std::string NewRequestId();

  void LoginWithDeviceId(const protocol::LoginRequest& request,
                         ResultCallback<protocol::LoginResult> onSuccess, ErrorCallback onError);
  void GetTitleData(const protocol::TitleDataRequest& request,
                    ResultCallback<protocol::TitleDataResult> onSuccess, ErrorCallback onError);
  void GetPlayerCombinedInfo(const protocol::CombinedInfoRequest& request,
                             ResultCallback<protocol::CombinedInfoResult> onSuccess,
                             ErrorCallback onError);
  void GetCatalogItems(const protocol::CatalogRequest& request,
                       ResultCallback<protocol::CatalogResult> onSuccess, ErrorCallback onError);
  void GetAccountInfo(ResultCallback<protocol::AccountInfoResult> onSuccess, ErrorCallback onError);
  void GetUserReadOnlyData(const protocol::ReadOnlyDataRequest& request,
                           ResultCallback<protocol::ReadOnlyDataResult> onSuccess,
                           ErrorCallback onError);
  void GetUserInventory(ResultCallback<protocol::InventoryResult> onSuccess, ErrorCallback onError);
  void GetContentDownloadUrl(const protocol::ContentUrlRequest& request,
                             ResultCallback<protocol::ContentUrlResult> onSuccess,
                             ErrorCallback onError);
  void ExecuteCloudFunction(const protocol::CloudFunctionRequest& request,
                            ResultCallback<protocol::CloudFunctionResult> onSuccess,
                            ErrorCallback onError, std::string requestId = {});
  void PurchaseItem(const protocol::PurchaseRequest& request,
                    ResultCallback<protocol::PurchaseResult> onSuccess, ErrorCallback onError,
                    std::string requestId = {});
  void ConsumeItem(const protocol::ConsumeRequest& request,
                   ResultCallback<protocol::ConsumeResult> onSuccess, ErrorCallback onError,
                   std::string requestId = {});
  void GetLeaderboard(const protocol::LeaderboardRequest& request,
                      ResultCallback<protocol::LeaderboardResult> onSuccess, ErrorCallback onError);
  void GetLeaderboardAroundPlayer(const protocol::LeaderboardAroundRequest& request,
                                  ResultCallback<protocol::LeaderboardResult> onSuccess,
                                  ErrorCallback onError);
  void GetPlayerStatistics(const protocol::StatisticsRequest& request,
                           ResultCallback<protocol::StatisticsResult> onSuccess,
                           ErrorCallback onError);
  void UpdateDisplayName(const protocol::DisplayNameRequest& request,
                         ResultCallback<protocol::DisplayNameResult> onSuccess,
                         ErrorCallback onError, std::string requestId = {});
  void GetRelayToken(const protocol::RelayTokenRequest& request,
                     ResultCallback<protocol::RelayTokenResult> onSuccess, ErrorCallback onError);

 private:
  struct Inbox;
  struct PendingCall;

  template <class Req, class Res>
  void Call(std::string_view name, const Req& request, bool stateChanging, std::string requestId,
            ResultCallback<Res> onSuccess, ErrorCallback onError);
  void Send(std::shared_ptr<PendingCall> call);
  void Finish(const std::shared_ptr<PendingCall>& call,
              const protocol::TransportResponse& response);
  void LoginAgainAndRepeat(std::shared_ptr<PendingCall> call, BackendError refusal);

  std::shared_ptr<protocol::BackendTransport> transport_;
  BackendClientDef def_;
  std::shared_ptr<Inbox> inbox_;
  std::string ticket_;
  std::string playerId_;
  protocol::LoginRequest lastLogin_;
  bool hasLogin_ = false;
  std::uint64_t idCounter_ = 0;
  std::string idPrefix_;
};

}  // namespace backend
