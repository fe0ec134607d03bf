/*
 * Answers each call by running the service directly on the caller's thread, with no network or
 * queue of its own. The completion has therefore already run when Send returns, and the transport
 * error stays empty.
 */
#include "platform/backend/in_process_transport.h"

#include "server/backend/backend_service.h"

namespace backend {

InProcessTransport::InProcessTransport(std::shared_ptr<server::BackendService> service)
    : service_(std::move(service)) {}

void InProcessTransport::Send(protocol::TransportRequest request, Completion done) {
  server::ApiRequest call;
  call.call = std::move(request.call);
  call.body = std::move(request.body);
  call.sessionTicket = std::move(request.sessionTicket);
  call.requestId = std::move(request.requestId);
  auto answer = service_->Handle(call);
  done({answer.status, std::move(answer.body), {}});
}

}  // namespace backend
