#include "server/relay/enet_relay_host.h"

#include <enet/enet.h>

#include <cstdint>
#include <mutex>

namespace relay::server {
namespace {

constexpr std::size_t kChannels = 2;
constexpr double kTickIntervalSeconds = 0.002;

void InitializeEnetOnce() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

protocol::PeerId IdOf(const ENetPeer* peer) {
  return static_cast<protocol::PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

std::unique_ptr<EnetRelayHost> EnetRelayHost::Create(const RelayServerDef& def,
                                                     const std::string& bindAddress,
                                                     std::uint16_t port, std::string* error,
                                                     RelayServerClock clock) {
  auto fail = [&](std::string why) -> std::unique_ptr<EnetRelayHost> {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
  const auto problems = CheckRelayServerDef(def);
  if (!problems.empty()) return fail("relay settings: " + problems.front());
  InitializeEnetOnce();
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
    return fail("bad bind address \"" + bindAddress + "\"");
  }
  address.port = port;
  std::unique_ptr<EnetRelayHost> self(new EnetRelayHost());
  self->host_ = enet_host_create(&address, def.maxPeers, kChannels, 0, 0);
  if (self->host_ == nullptr)
    return fail("cannot bind " + bindAddress + ":" + std::to_string(port));
  self->host_->maximumPacketSize = protocol::kMaxPacketSize + 64;
  // Room for bursts: at full load the relay moves some 15 MB/s each way.
  enet_socket_set_option(self->host_->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
  enet_socket_set_option(self->host_->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
  ENetAddress bound{};
  enet_socket_get_address(self->host_->socket, &bound);
  self->port_ = bound.port;
  self->clock_ = clock;
  self->server_ = std::make_unique<RelayServer>(def, *self, std::move(clock));
  return self;
}

EnetRelayHost::~EnetRelayHost() {
  if (host_ == nullptr) return;
  for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(host_);
  server_.reset();
  enet_host_destroy(host_);
}

void EnetRelayHost::Send(protocol::PeerId id, std::vector<std::uint8_t> frame, bool reliable) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  ENetPacket* packet =
      enet_packet_create(frame.data(), frame.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet == nullptr) return;
  if (enet_peer_send(it->second, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
}

void EnetRelayHost::Drop(protocol::PeerId id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  ENetPeer* peer = it->second;
  peer->data = nullptr;  // whatever still arrives from it is ignored
  enet_peer_disconnect_later(peer, 0);
  peers_.erase(it);
}

void EnetRelayHost::Service(int timeoutMs) {
  ENetEvent event;
  int result = enet_host_service(host_, &event, static_cast<enet_uint32>(timeoutMs));
  for (int handled = 0; result > 0 && handled < 8192; ++handled) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const protocol::PeerId id = nextPeerId_++;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        // A peer that stops answering is reported within about 5 s.
        enet_peer_timeout(event.peer, 16, 2000, 5000);
        // ENet would drop unreliable packets whenever the round trip jitters; state streams are
        // small and only the latest value matters, so they are always sent.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        peers_[id] = event.peer;
        char ip[64] = {};
        enet_address_get_host_ip(&event.peer->address, ip, sizeof ip);
        server_->OnPeerConnected(id, ip);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const protocol::PeerId id = IdOf(event.peer);
        if (id != 0) {
          server_->OnPeerData(
              id, std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const protocol::PeerId id = IdOf(event.peer);
        event.peer->data = nullptr;
        if (id != 0) {
          peers_.erase(id);
          // ENet reports goodbyes and time-outs alike; our clients mark their goodbye.
          server_->OnPeerDisconnected(id, event.data != protocol::kGoodbyeData);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    result = enet_host_check_events(host_, &event);
    if (result == 0) result = enet_host_service(host_, &event, 0);
  }
  const double now = clock_.monotonicSeconds();
  if (now - lastTick_ >= kTickIntervalSeconds) {
    lastTick_ = now;
    server_->Tick();
  }
  enet_host_flush(host_);
}

void EnetRelayHost::Run(const std::atomic<bool>& stop) {
  while (!stop.load(std::memory_order_relaxed)) Service(1);
}

}  // namespace relay::server
