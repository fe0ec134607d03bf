#include "game/services/backend_session.h"

#include "game/data/content_url_service.h"

#include "engine/core/debug.h"
#include "engine/runtime/application.h"
#include "game/foundation/controller.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/engine_web_transport.h"

namespace game {

namespace {
// Every call fails as a connection error with the reason the backend did not start.
class UnavailableTransport final : public backend::protocol::BackendTransport {
 public:
  explicit UnavailableTransport(std::string reason) : reason_(std::move(reason)) {}
  void Send(backend::protocol::TransportRequest, Completion done) override {
    backend::protocol::TransportResponse response;
    response.transportError = reason_;
    done(std::move(response));
  }

 private:
  std::string reason_;
};
}  // namespace

BackendSessionDef DefaultBackendSessionDef() {
  BackendSessionDef def;
  const std::filesystem::path assets = engine::Application::dataPath();
  def.contentDir = assets.empty() ? std::filesystem::path("content/backend")
                                  : assets.parent_path() / "content" / "backend";
  def.dataDir = std::filesystem::path(engine::Application::persistentDataPath()) / "backend";
  return def;
}

BackendSession& BackendSession::Current() {
  return engine::Engine::Require().Service<BackendSession>();
}

bool BackendSession::Start(const BackendSessionDef& def) {
  if (client_) return start_error_.empty();
  start_error_.clear();
  const std::string& url = override_url_.empty() ? def.backendUrl : override_url_;
  if (url.empty()) {
    try {
      backend::EmbeddedBackendDef embedded;
      embedded.dataDir = def.dataDir;
      embedded.contentDir = def.contentDir;
      embedded.serveHttp = true;
      embedded.clock = override_clock_;
      embedded_ = std::make_unique<backend::EmbeddedBackend>(embedded);
      transport_ = embedded_->transport();
      base_url_ = embedded_->baseUrl();
      engine::Debug::Log("[Backend] the embedded backend serves at " + base_url_);
    } catch (const std::exception& e) {
      start_error_ = std::string("the embedded backend could not start: ") + e.what();
      engine::Debug::LogError("[Backend] " + start_error_);
      embedded_.reset();
      transport_ = std::make_shared<UnavailableTransport>(start_error_);
      base_url_.clear();
    }
  } else {
    base_url_ = url;
    while (!base_url_.empty() && base_url_.back() == '/') base_url_.pop_back();
    engine::Debug::Log("[Backend] using the backend at " + base_url_);
    transport_ = std::make_shared<backend::EngineWebTransport>(
        backend::EngineWebTransportDef{base_url_, def.requestTimeoutSeconds});
  }
  client_ = std::make_unique<backend::BackendClient>(transport_);
  ConnectContentAddresses();
  // The probe of a backend that did not start is left unset: the check then fails.
  ConnectionCheckSettings::Endpoint() = base_url_.empty() ? std::string() : base_url_ + "/health";
  return start_error_.empty();
}

void BackendSession::StartWith(std::shared_ptr<backend::protocol::BackendTransport> transport,
                               std::string healthUrl) {
  client_.reset();
  embedded_.reset();
  start_error_.clear();
  transport_ = std::move(transport);
  client_ = std::make_unique<backend::BackendClient>(transport_);
  ConnectContentAddresses();
  base_url_.clear();
  ConnectionCheckSettings::Endpoint() = std::move(healthUrl);
}

// Downloads of backend content (the localisation document) ask this connection for their
// addresses, through the session so that a replaced client is never called.
void BackendSession::ConnectContentAddresses() {
  ContentUrlService& addresses = ContentUrlService::Current();
  if (addresses.HasProvider()) return;
  addresses.SetProvider([](const std::string& key, bool thruCdn,
                           ContentUrlService::ResultCallback onResult,
                           ContentUrlService::ErrorCallback onError) {
    backend::protocol::ContentUrlRequest request;
    request.key = key;
    request.thruCdn = thruCdn;
    BackendSession& session = BackendSession::Current();
    session.Client().GetContentDownloadUrl(
        request, [onResult](const backend::protocol::ContentUrlResult& r) { onResult(r.url); },
        [onError](const backend::BackendError& e) { onError(e.message); });
    // An in-process backend has answered already: hand the address over now rather than a
    // frame later (a fresh device asks for one address per content bundle, one at a time).
    session.Poll();
  });
}

backend::BackendClient& BackendSession::Client() {
  if (!client_) Start();
  return *client_;
}

void BackendSession::Poll() {
  if (client_) client_->Poll();
}

// Answers that arrive on the transport's thread are handed to their callbacks at two fixed
// points of the frame: after the web results come in, and again after Update so that calls made
// during Update by in-process transports answer within the same frame's routines.
void BackendSession::OnFrameBegin() {
  Poll();
}
void BackendSession::OnAfterUpdate() {
  Poll();
}

// The embedded backend stays until the session itself goes: the web requests (made after the
// session, so removed before it) must close their keep-alive connections first, or the backend's
// server would wait for them to time out.
void BackendSession::OnShutdown() {
  client_.reset();
}

BackendSession::~BackendSession() {
  client_.reset();
  transport_.reset();
  embedded_.reset();
}

}  // namespace game
