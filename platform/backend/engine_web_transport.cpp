/*
 * Turns each backend call into an engine web POST and its outcome into a TransportResponse. Send
 * starts the request and keeps it in a map under a fresh id; the completion handler passes the
 * answer on and then drops that entry. A call that got no HTTP answer is reported with status 0
 * and an error text.
 */
#include "platform/backend/engine_web_transport.h"

#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "platform/backend/protocol/backend_wire.h"

namespace backend {

EngineWebTransport::EngineWebTransport(EngineWebTransportDef def, engine::WebRequestSystem* system)
    : def_(std::move(def)), system_(system) {}

// Defaulted here because the map's unique_ptr needs the complete WebRequest type, which the header
// only declares.
EngineWebTransport::~EngineWebTransport() = default;

void EngineWebTransport::Send(protocol::TransportRequest request, Completion done) {
  engine::WebRequestSystem* system =
      system_ != nullptr ? system_ : engine::WebRequestSystem::Current();
  // The completion runs inside Send in this case.
  if (system == nullptr) {
    done({0, {}, "no web request system is running"});
    return;
  }
  // Trailing slashes go, so a base of "host//" joins the prefix as "host".
  std::string base = def_.baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  auto web = engine::WebRequest::Post(base + std::string(protocol::kApiPrefix) + request.call,
                                      request.body, "application/json");
  if (!request.sessionTicket.empty())
    web->SetRequestHeader(protocol::kTicketHeader, request.sessionTicket);
  if (!request.requestId.empty())
    web->SetRequestHeader(protocol::kRequestIdHeader, request.requestId);
  web->SetTimeout(def_.timeoutSeconds);
  const std::uint64_t id = ++next_;
  web->completed().Add([this, id, done = std::move(done)](engine::WebRequest& finished) {
    protocol::TransportResponse response;
    // ProtocolError also takes this branch, so a refusal keeps its HTTP status and error body for
    // the client to read.
    if (finished.result() == engine::WebRequestResult::Success ||
        finished.result() == engine::WebRequestResult::ProtocolError) {
      response.status = static_cast<int>(finished.responseCode());
      response.body = finished.text();
    } else {
      response.transportError = finished.error().empty() ? "the request failed" : finished.error();
    }
    done(std::move(response));
    inFlight_.erase(id);  // destroys `finished`; nothing uses it afterwards
  });
  web->SendWebRequest(*system);
  inFlight_.emplace(id, std::move(web));
}

}  // namespace backend
