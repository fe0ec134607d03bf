#pragma once
// The game's one connection to its backend for a running engine: the client library over the
// transport the settings choose (the embedded backend by default, or a backendd address), polled
// once per frame so that every answer reaches its callback on the main thread. Starting it
// points the connectivity probe at the backend's health address.
//
// A backend that cannot be started (broken seed content or database) leaves a client whose every
// call fails as a connection error, so start-up stops at the connection check with a clear log
// line instead of crashing.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/engine.h"
#include "platform/backend/backend_client.h"

namespace backend {
class EmbeddedBackend;
}

namespace game {

struct BackendSessionDef {
  // Empty: the embedded backend. Otherwise the address of a backendd ("http://host:port").
  std::string backendUrl;
  // The embedded backend's seed content and its database folder.
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;
  int requestTimeoutSeconds = 15;
};

// Defaults for the running engine: seed content beside the assets folder ("../content/backend"),
// the database under "<persistent data>/backend".
BackendSessionDef DefaultBackendSessionDef();

class BackendSession : public engine::EngineService {
 public:
  BackendSession() = default;
  ~BackendSession() override;

  // The session of the current engine (made on first use, not started).
  static BackendSession& Current();

  // Starts the backend and the client once; later calls keep the running one. False when the
  // backend could not be started (the client then reports connection errors).
  bool Start(const BackendSessionDef& def = DefaultBackendSessionDef());
  // Runs over a transport the caller made (tests, tools); replaces a running session.
  void StartWith(std::shared_ptr<backend::protocol::BackendTransport> transport,
                 std::string healthUrl = {});
  // The address given at launch (the game's --backend option or its environment) beats the
  // scene and the configuration: it is used by the next Start. Empty: no override.
  void OverrideBackendUrl(std::string url) { override_url_ = std::move(url); }
  // The clock (Unix seconds) the next Start gives an embedded backend; empty: the system clock.
  // A run that steps the game faster than the wall clock keeps both sides' time alike with it.
  void OverrideEmbeddedClock(std::function<double()> clock) { override_clock_ = std::move(clock); }
  bool started() const { return client_ != nullptr; }
  const std::string& startError() const { return start_error_; }

  // The client; starts the default session when none runs.
  backend::BackendClient& Client();
  void ConnectContentAddresses();
  // "http://127.0.0.1:<port>" of the backend, or empty when it serves no HTTP.
  const std::string& baseUrl() const { return base_url_; }

  void OnFrameBegin() override;
  void OnAfterUpdate() override;
  void OnShutdown() override;

 private:
  void Poll();

  std::unique_ptr<backend::EmbeddedBackend> embedded_;
  std::shared_ptr<backend::protocol::BackendTransport> transport_;
  std::unique_ptr<backend::BackendClient> client_;
  std::string base_url_;
  std::string start_error_;
  std::string override_url_;
  std::function<double()> override_clock_;
};

}  // namespace game
