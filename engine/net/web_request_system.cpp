#include "engine/net/web_request_system.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/debug.h"
#include "engine/net/detail/curl_worker.h"
#include "engine/net/detail/request_state.h"
#include "engine/net/web_request.h"

namespace engine {
namespace {

// Live systems, newest last: Current() is the innermost one. Main thread only.
std::vector<WebRequestSystem*>& LiveSystems() {
  static std::vector<WebRequestSystem*> systems;
  return systems;
}

struct ParsedUrl {
  std::string scheme;
  std::string error;
};

ParsedUrl ParseUrl(const std::string& url) {
  ParsedUrl out;
  if (url.empty()) {
    out.error = "empty address";
    return out;
  }
  CURLU* handle = curl_url();
  if (CURLUcode rc = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    out.error = curl_url_strerror(rc);
  } else {
    char* scheme = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
      out.scheme = scheme;
      for (char& c : out.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(scheme);
  }
  curl_url_cleanup(handle);
  return out;
}

bool SupportedScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "ftp";
}

}  // namespace

WebRequestSystemDef DefaultWebRequestSystemDef() {
  return WebRequestSystemDef{};
}

WebRequestSystem::WebRequestSystem(Engine& engine, const WebRequestSystemDef& def)
    : WebRequestSystem(def) {
  engine_ = &engine;
}

namespace {
long NonNegative(int value, const char* field) {
  if (value >= 0) return value;
  Debug::LogWarning(std::string("WebRequestSystemDef.") + field + " is negative (" +
                    std::to_string(value) + "); using 0 (none)");
  return 0;
}
}  // namespace

WebRequestSystem::WebRequestSystem(const WebRequestSystemDef& def) : def_(def) {
  net_detail::WorkerOptions options;
  options.connectTimeoutMs =
      NonNegative(def.connectTimeoutSeconds, "connectTimeoutSeconds") * 1000L;
  options.stallTimeoutSeconds = NonNegative(def.stallTimeoutSeconds, "stallTimeoutSeconds");
  options.maxConnectionsPerHost = NonNegative(def.maxConnectionsPerHost, "maxConnectionsPerHost");
  options.maxConnections = NonNegative(def.maxConnections, "maxConnections");
  worker_ = std::make_unique<net_detail::CurlWorker>(options);
  LiveSystems().push_back(this);
}

WebRequestSystem::~WebRequestSystem() {
  auto& live = LiveSystems();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  worker_.reset();  // stops every transfer and joins the worker
  auto end = [](net_detail::RequestState& state) {
    state.system = nullptr;
    if (state.owner && !state.owner->isDone())
      state.owner->Finish(WebRequestResult::ConnectionError,
                          "Request aborted (the web request system shut down)");
  };
  for (auto& [id, state] : in_flight_) end(*state);
  for (auto& state : announce_) end(*state);
}

WebRequestSystem* WebRequestSystem::Current() {
  if (Engine* engine = Engine::Current()) return &engine->Service<WebRequestSystem>();
  auto& live = LiveSystems();
  return live.empty() ? nullptr : live.back();
}

NetworkReachability WebRequestSystem::internetReachability() const {
  return engine_ ? engine_->application().internetReachability : reachability_;
}

void WebRequestSystem::SetInternetReachability(NetworkReachability reachability) {
  if (engine_)
    engine_->application().internetReachability = reachability;
  else
    reachability_ = reachability;
}

void WebRequestSystem::Send(WebRequest& request) {
  auto& state = *request.state_;
  state.system = this;
  std::uint64_t id = ++next_id_;
  state.transfer->job.id = id;
  in_flight_.emplace(id, request.state_);
  // Requests that cannot go anywhere fail at the next frame start, like any other failure.
  using net_detail::TransferFailure;
  ParsedUrl url = ParseUrl(state.transfer->job.url);
  if (!url.error.empty()) {
    FailLater(id, TransferFailure::MalformedUrl, url.error + ": '" + state.transfer->job.url + "'");
  } else if (!SupportedScheme(url.scheme)) {
    FailLater(id, TransferFailure::UnsupportedProtocol, "'" + url.scheme + "'");
  } else if (internetReachability() == NetworkReachability::NotReachable && url.scheme != "file") {
    FailLater(id, TransferFailure::NotReachable, {});
  } else {
    worker_->Submit(state.transfer);
  }
}

void WebRequestSystem::FailLater(std::uint64_t id, net_detail::TransferFailure failure,
                                 std::string detail) {
  net_detail::TransferResult r;
  r.id = id;
  r.failure = failure;
  r.detail = std::move(detail);
  results_.push_back(std::move(r));
}

void WebRequestSystem::Cancel(net_detail::RequestState& state) {
  if (!state.transfer) return;
  std::uint64_t id = state.transfer->job.id;
  if (in_flight_.erase(id) == 0) return;
  state.transfer->cancel.store(true, std::memory_order_relaxed);
  worker_->Cancel(id);
}

void WebRequestSystem::Announce(std::shared_ptr<net_detail::RequestState> state) {
  announce_.push_back(std::move(state));
}

void WebRequestSystem::Poll() {
  worker_->TakeResults(results_);
  if (!results_.empty()) {
    std::vector<net_detail::TransferResult> results;
    results.swap(results_);
    for (auto& r : results) {
      auto it = in_flight_.find(r.id);
      if (it == in_flight_.end()) continue;  // aborted or destroyed meanwhile
      auto state = std::move(it->second);
      in_flight_.erase(it);
      if (!state->owner) continue;
      state->owner->Complete(std::move(r));
      announce_.push_back(std::move(state));
    }
  }
  if (announce_.empty()) return;
  // Handlers may send, abort or destroy requests: those land in the next frame's lists, and a
  // request destroyed by an earlier handler is skipped.
  std::vector<std::shared_ptr<net_detail::RequestState>> announce;
  announce.swap(announce_);
  for (auto& state : announce)
    if (state->owner) state->owner->RaiseCompleted();
}

}  // namespace engine
