#pragma once
// Carries the client's calls to backendd through the engine's web requests (libcurl on the
// engine's worker thread, outcomes delivered at the start of a frame). Main thread only: Send
// must be called there, and answers reach the client's queue when the web request system
// polls; the client's own Poll() then runs the callbacks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/protocol/backend_transport.h"

namespace engine {
class WebRequest;
class WebRequestSystem;
}  // namespace engine

namespace backend {

struct EngineWebTransportDef {
  std::string baseUrl = "http://127.0.0.1:8420";
  int timeoutSeconds = 15;
};

class EngineWebTransport final : public protocol::BackendTransport {
 public:
  // `system` null: the current web request system of the running engine.
  explicit EngineWebTransport(EngineWebTransportDef def,
                              engine::WebRequestSystem* system = nullptr);
  ~EngineWebTransport() override;  // requests in flight are cancelled without answers

  void Send(protocol::TransportRequest request, Completion done) override;

 private:
  EngineWebTransportDef def_;
  engine::WebRequestSystem* system_;
  std::uint64_t next_ = 0;
  std::map<std::uint64_t, std::unique_ptr<engine::WebRequest>> inFlight_;
};

}  // namespace backend
