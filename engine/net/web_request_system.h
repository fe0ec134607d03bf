#pragma once
// Runs web requests: one libcurl multi handle on one worker thread, results delivered on the
// main thread at the start of a frame.
//
// The engine owns one as a service (Engine::Service<WebRequestSystem>()) and polls it from its
// frame-begin hook; code without an engine (tools, benchmarks) constructs one and calls Poll
// itself. Current() -- what WebRequest::SendWebRequest() uses -- is the current engine's service
// (made on first use), or without an engine the most recently constructed live system.
// Destroying the system stops every transfer and joins the worker; requests still in flight end
// as aborted without calling back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/detail/transfer.h"
#include "engine/runtime/engine.h"

namespace engine {

class WebRequest;
namespace net_detail {
class CurlWorker;
struct RequestState;
}  // namespace net_detail

struct WebRequestSystemDef {
  // Give up connecting after this long (0: the transport's default of several minutes).
  int connectTimeoutSeconds = 30;
  // Fail a transfer that received nothing for this long, even without a request timeout
  // (0: wait for ever).
  int stallTimeoutSeconds = 60;
  // Parallel connections (0: no limit); requests beyond them wait for a free connection, which
  // counts towards their timeout. A few keep-alive connections per host serve bursts of requests
  // faster than opening one each, and spare small servers a storm of connections.
  int maxConnectionsPerHost = 6;
  int maxConnections = 0;
};
WebRequestSystemDef DefaultWebRequestSystemDef();

class WebRequestSystem : public EngineService {
 public:
  // Standalone, polled by its owner.
  explicit WebRequestSystem(const WebRequestSystemDef& def = DefaultWebRequestSystemDef());
  // As an engine service: reachability is the engine's Application setting.
  explicit WebRequestSystem(Engine& engine,
                            const WebRequestSystemDef& def = DefaultWebRequestSystemDef());
  ~WebRequestSystem() override;
  WebRequestSystem(const WebRequestSystem&) = delete;
  WebRequestSystem& operator=(const WebRequestSystem&) = delete;

  static WebRequestSystem* Current();

  // Delivers the requests finished since the last call and raises their `completed` events.
  void Poll();
  void OnFrameBegin() override { Poll(); }

  // With NotReachable, requests (except file:// addresses) fail at the next frame start with a
  // connection error instead of touching the network. A service reads and writes its engine's
  // Application setting, so Application::SetInternetReachability takes effect here too.
  NetworkReachability internetReachability() const;
  void SetInternetReachability(NetworkReachability reachability);

  // Requests sent and not yet delivered.
  std::size_t pendingRequestCount() const { return in_flight_.size(); }
  bool HasPendingWork() const override { return !in_flight_.empty(); }

 private:
  friend class WebRequest;
  void Send(WebRequest& request);
  void Cancel(net_detail::RequestState& state);
  void Announce(std::shared_ptr<net_detail::RequestState> state);
  void FailLater(std::uint64_t id, net_detail::TransferFailure failure, std::string detail);

  Engine* engine_ = nullptr;
  WebRequestSystemDef def_;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::unique_ptr<net_detail::CurlWorker> worker_;
  std::uint64_t next_id_ = 0;
  std::unordered_map<std::uint64_t, std::shared_ptr<net_detail::RequestState>> in_flight_;
  std::vector<net_detail::TransferResult> results_;  // from the worker and refused sends
  std::vector<std::shared_ptr<net_detail::RequestState>> announce_;
};

}  // namespace engine
