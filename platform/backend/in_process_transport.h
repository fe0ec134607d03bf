#pragma once
// Carries the client's calls straight into a BackendService of the same process. The answer
// is computed during Send and queued; the client hands it to its callbacks at its next Poll().
#include <memory>

#include "platform/backend/protocol/backend_transport.h"

namespace backend::server {
class BackendService;
}

namespace backend {

class InProcessTransport final : public protocol::BackendTransport {
 public:
  explicit InProcessTransport(std::shared_ptr<server::BackendService> service);
  void Send(protocol::TransportRequest request, Completion done) override;

 private:
  std::shared_ptr<server::BackendService> service_;
};

}  // namespace backend
