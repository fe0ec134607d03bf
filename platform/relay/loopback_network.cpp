/*
 * Carries packets between client transports and one server through queues in memory. Client
 * operations of all peers wait in toServer_ until Pump() hands them to the server in order; the
 * server's replies come back through Send() and Drop() into the peer's inbox, which Poll()
 * empties. The network and each transport share an Endpoint, whose flags decide what still passes.
 * Attach() has to come before pumping, since without a server Pump() leaves the queue untouched.
 */
#include "platform/relay/loopback_network.h"

namespace relay {

struct LoopbackNetwork::Endpoint {
  protocol::PeerId id = 0;
  std::string address;
  std::deque<TransportEvent> inbox;
  bool connecting = false;
  bool open = false;  // connected and not yet closed, dropped or killed
  bool dead = false;  // killed: silent both ways
};

std::unique_ptr<Transport> LoopbackNetwork::CreateTransport(std::string address) {
  auto endpoint = std::make_shared<Endpoint>();
  endpoint->id = nextPeer_++;
  endpoint->address = std::move(address);
  endpoints_.emplace(endpoint->id, endpoint);
  return std::make_unique<LoopbackTransport>(*this, std::move(endpoint));
}

void LoopbackNetwork::Pump() {
  // A server callback that pumps or polls again returns here at once; what it queued is picked up
  // by the loop already running.
  if (pumping_ || server_ == nullptr) return;
  pumping_ = true;
  while (!toServer_.empty()) {
    Pending p = std::move(toServer_.front());
    toServer_.pop_front();
    auto it = endpoints_.find(p.peer);
    if (it == endpoints_.end()) continue;
    Endpoint& e = *it->second;
    switch (p.op) {
      case Op::Connect:
        e.connecting = false;
        e.open = true;
        // Queued before the server is told, so a frame sent from OnPeerConnected() follows the
        // Connected event in the inbox.
        e.inbox.push_back({TransportEvent::Type::Connected, {}, false});
        server_->OnPeerConnected(e.id, e.address);
        break;
      case Op::Data:
        if (e.open) server_->OnPeerData(e.id, p.data);
        break;
      case Op::Goodbye:
        if (e.open) {
          // Closed before the callback, so frames the server sends this peer from there are
          // discarded.
          e.open = false;
          server_->OnPeerDisconnected(e.id, false);
          e.inbox.push_back({TransportEvent::Type::Disconnected, {}, false});
        }
        break;
    }
  }
  server_->Tick();
  pumping_ = false;
}

void LoopbackNetwork::Send(protocol::PeerId peer, std::vector<std::uint8_t> frame, bool) {
  auto it = endpoints_.find(peer);
  if (it == endpoints_.end() || !it->second->open || it->second->dead) return;
  it->second->inbox.push_back({TransportEvent::Type::Received, std::move(frame), false});
}

void LoopbackNetwork::Drop(protocol::PeerId peer) {
  auto it = endpoints_.find(peer);
  if (it == endpoints_.end() || !it->second->open) return;
  it->second->open = false;
  if (!it->second->dead) {
    it->second->inbox.push_back({TransportEvent::Type::Disconnected, {}, false});
  }
}

LoopbackTransport::LoopbackTransport(LoopbackNetwork& network,
                                     std::shared_ptr<LoopbackNetwork::Endpoint> endpoint)
    : network_(network), endpoint_(std::move(endpoint)) {}

LoopbackTransport::~LoopbackTransport() {
  // Going away without a goodbye looks like vanishing to the server.
  endpoint_->dead = true;
  network_.endpoints_.erase(endpoint_->id);
}

bool LoopbackTransport::Connect() {
  if (endpoint_->open || endpoint_->connecting || endpoint_->dead) return false;
  endpoint_->connecting = true;
  network_.toServer_.push_back({endpoint_->id, LoopbackNetwork::Op::Connect, {}});
  return true;
}

void LoopbackTransport::Send(std::vector<std::uint8_t> frame, bool) {
  // Sending while connecting is allowed: the frame queues behind the Connect, which Pump() handles
  // first.
  if (endpoint_->dead || !(endpoint_->open || endpoint_->connecting)) return;
  network_.toServer_.push_back({endpoint_->id, LoopbackNetwork::Op::Data, std::move(frame)});
}

void LoopbackTransport::Poll(std::vector<TransportEvent>& events) {
  // Pumping first lets a reply sent from inside a server callback arrive in the same poll.
  network_.Pump();
  while (!endpoint_->inbox.empty()) {
    events.push_back(std::move(endpoint_->inbox.front()));
    endpoint_->inbox.pop_front();
  }
}

void LoopbackTransport::Disconnect() {
  if (endpoint_->dead) return;
  network_.toServer_.push_back({endpoint_->id, LoopbackNetwork::Op::Goodbye, {}});
}

void LoopbackTransport::Kill() {
  endpoint_->dead = true;
  endpoint_->inbox.clear();
}

}  // namespace relay
