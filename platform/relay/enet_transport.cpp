/*
 * Runs one client connection over ENet without blocking. Connect() only starts the handshake; its
 * outcome comes out of Poll(), which turns ENet's events into TransportEvents and must be called
 * regularly for the connection to progress. host_ and peer_ are the shared state: a null peer_
 * stops sending, while host_ stays until Kill() or destruction.
 */
#include "platform/relay/enet_transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <mutex>

#include "platform/relay/protocol/packet_link.h"

namespace relay {
namespace {

void InitializeEnetOnce() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

}  // namespace

EnetTransport::EnetTransport(std::string host, std::uint16_t port, std::uint32_t timeoutMs)
    : hostName_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {}

EnetTransport::~EnetTransport() {
  if (host_ == nullptr) return;
  if (peer_ != nullptr) enet_peer_disconnect_now(peer_, protocol::kGoodbyeData);
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

bool EnetTransport::Connect() {
  InitializeEnetOnce();
  // host_ outlives a disconnect, so reconnecting after one takes a new transport.
  if (host_ != nullptr) return false;
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName_.c_str()) != 0) return false;
  address.port = port_;
  host_ = enet_host_create(nullptr, 1, 2, 0, 0);
  if (host_ == nullptr) return false;
  peer_ = enet_host_connect(host_, &address, 2, 0);
  if (peer_ == nullptr) return false;
  // The minimum must not exceed the maximum: a timeoutMs_ of 5000 gives 2000 and 5000, while 1500
  // gives 1500 for both.
  enet_peer_timeout(peer_, 16, std::min<std::uint32_t>(2000, timeoutMs_), timeoutMs_);
  return true;
}

void EnetTransport::Send(std::vector<std::uint8_t> frame, bool reliable) {
  if (peer_ == nullptr || closing_) return;
  ENetPacket* packet =
      enet_packet_create(frame.data(), frame.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  // A successful send hands the packet to ENet; after a failed one it is still ours to free.
  if (packet != nullptr && enet_peer_send(peer_, reliable ? 0 : 1, packet) != 0) {
    enet_packet_destroy(packet);
  }
}

void EnetTransport::Poll(std::vector<TransportEvent>& events) {
  if (host_ == nullptr) return;
  ENetEvent event;
  // A zero wait keeps this non-blocking, and the cap of 4096 events lets a busy link return to the
  // caller.
  for (int handled = 0; handled < 4096 && enet_host_service(host_, &event, 0) > 0; ++handled) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        events.push_back({TransportEvent::Type::Connected, {}, false});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        events.push_back({TransportEvent::Type::Received,
                          std::vector<std::uint8_t>(event.packet->data,
                                                    event.packet->data + event.packet->dataLength),
                          false});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // The last flag is true when the connection ended without Disconnect() having been called
        // here.
        events.push_back({TransportEvent::Type::Disconnected, {}, !closing_});
        peer_ = nullptr;
        return;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

void EnetTransport::Flush() {
  if (host_ != nullptr) enet_host_flush(host_);
}

void EnetTransport::Disconnect() {
  if (peer_ == nullptr || closing_) return;
  closing_ = true;
  // Packets already queued go out first, so Poll() must keep running until the Disconnected event.
  enet_peer_disconnect_later(peer_, protocol::kGoodbyeData);
  enet_host_flush(host_);
}

void EnetTransport::Kill() {
  if (host_ == nullptr) return;
  if (peer_ != nullptr) enet_peer_reset(peer_);
  peer_ = nullptr;
  enet_host_destroy(host_);
  host_ = nullptr;
}

}  // namespace relay
