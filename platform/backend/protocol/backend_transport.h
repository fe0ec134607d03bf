#pragma once
// The seam between the client library and the service it talks to. A transport carries one
// API call (name, JSON body, ticket, request id) to the service and hands back its answer.
#include <functional>
#include <string>

namespace backend::protocol {

struct TransportRequest {
  std::string call;  // e.g. "GetTitleData"
  std::string body;  // JSON object text
  std::string sessionTicket;
  std::string requestId;
};

struct TransportResponse {
  int status = 0;  // HTTP status; 0 when no answer arrived
  std::string body;
  std::string transportError;  // why no answer arrived
};

class BackendTransport {
 public:
  using Completion = std::function<void(TransportResponse)>;
  virtual ~BackendTransport() = default;
  // Sends the request; `done` runs exactly once, on any thread (the caller queues it).
  virtual void Send(TransportRequest request, Completion done) = 0;
};

}  // namespace backend::protocol
