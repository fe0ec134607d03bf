#include "server/relay/enet_relay_host.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <enet/time.h>
#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <nlohmann/json.hpp>

namespace relay::server {
namespace {

constexpr std::size_t kChannels = 2;
// The logic's own resends (ownResends) run on this period; its time-outs need far less.
constexpr double kResendTickSeconds = 0.002;
constexpr double kTimeoutTickSeconds = 0.05;
constexpr int kIdleWaitMs = 1000;

void InitializeEnetOnce() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

protocol::PeerId IdOf(const ENetPeer* peer) {
  return static_cast<protocol::PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

bool IsLoopback(const ENetAddress& address) {
  return (ntohl(address.host) >> 24) == 127;
}

bool Active(const ENetPeer& peer) {
  return peer.state != ENET_PEER_STATE_DISCONNECTED && peer.state != ENET_PEER_STATE_ZOMBIE;
}

// ENet hands raw datagrams to one callback without a user pointer; the host being serviced on
// this thread is the one they belong to.
thread_local EnetRelayHost* t_servicing = nullptr;

}  // namespace

class EnetRelayHost::Intercept {
 public:
  // 1: the datagram is taken here (a health probe, or dropped on purpose); 0: ENet's.
  static int ENET_CALLBACK Take(ENetHost* host, ENetEvent*) {
    EnetRelayHost* self = t_servicing;
    if (self == nullptr) return 0;
    if (self->options_.dropIncomingRate > 0) {
      // xorshift: cheap and seeded, so a benchmark drops the same share every run
      std::uint32_t& x = self->dropState_;
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      if (static_cast<double>(x) / 4294967296.0 < self->options_.dropIncomingRate) return 1;
    }
    if (host->receivedDataLength == kHealthProbe.size() &&
        std::memcmp(host->receivedData, kHealthProbe.data(), kHealthProbe.size()) == 0) {
      if (!IsLoopback(host->receivedAddress)) return 1;  // probes are answered on loopback only
      const std::string answer = self->HealthJson();
      ENetBuffer buffer{};
      buffer.data = const_cast<char*>(answer.data());
      buffer.dataLength = answer.size();
      enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
      return 1;
    }
    return 0;
  }
};

std::unique_ptr<EnetRelayHost> EnetRelayHost::Create(const RelayServerDef& def,
                                                     const std::string& bindAddress,
                                                     std::uint16_t port, std::string* error,
                                                     RelayServerClock clock,
                                                     EnetRelayHostOptions options) {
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
  self->options_ = options;
  self->wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (self->wakeFd_ < 0) return fail("cannot make the wake-up descriptor");
  self->host_ = enet_host_create(&address, def.maxPeers, kChannels, 0, 0);
  if (self->host_ == nullptr)
    return fail("cannot bind " + bindAddress + ":" + std::to_string(port));
  self->host_->maximumPacketSize = protocol::kMaxPacketSize + 64;
  // What ENet itself may hold for one peer ahead of a gap in its reliable channel.
  self->host_->maximumWaitingData = def.maxHeldBytesPerPeer;
  self->host_->intercept = &Intercept::Take;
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
  if (host_ != nullptr) {
    for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(host_);
    server_.reset();
    enet_host_destroy(host_);
  }
  if (wakeFd_ >= 0) ::close(wakeFd_);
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
  peersLeft_ = true;
}

std::string EnetRelayHost::HealthJson() const {
  const RelayServerStats s = server_->stats();
  return nlohmann::json{{"status", "ok"},
                        {"peers", s.peers},
                        {"authenticatedPeers", s.authenticatedPeers},
                        {"rooms", s.rooms},
                        {"unackedReliable", s.unackedReliable},
                        {"heldBytes", s.heldBytes},
                        {"malformedPackets", s.malformedPackets},
                        {"refusedConnects", s.refusedConnects},
                        {"overflowDrops", s.overflowDrops},
                        {"callsRelayed", s.callsRelayed},
                        {"stateBatchesRelayed", s.stateBatchesRelayed}}
      .dump();
}

int EnetRelayHost::NextWaitMs() const {
  const enet_uint32 now = enet_time_get();
  long wait = kIdleWaitMs;
  bool anyPeer = false;
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    const ENetPeer& peer = host_->peers[i];
    if (!Active(peer)) continue;
    anyPeer = true;
    auto until = [&](enet_uint32 due) {
      wait = std::min<long>(wait, ENET_TIME_LESS(due, now) ? 0 : static_cast<long>(due - now));
    };
    // ENet resends its unacknowledged reliable commands and pings quiet peers on its timers.
    if (!enet_list_empty(&peer.sentReliableCommands)) until(peer.nextTimeout);
    until(peer.lastReceiveTime + peer.pingInterval);
    if (!enet_list_empty(&peer.outgoingCommands)) wait = 0;
  }
  if (anyPeer || !peers_.empty()) {
    const double tick = options_.ownResends ? kResendTickSeconds : kTimeoutTickSeconds;
    const double due = lastTick_ + tick - clock_.monotonicSeconds();
    wait = std::min<long>(wait, std::max<long>(0, static_cast<long>(due * 1000.0 + 0.999)));
  }
  return static_cast<int>(std::max<long>(0, wait));
}

void EnetRelayHost::Service(int timeoutMs) {
  if (timeoutMs > 0) {
    pollfd fds[2] = {{host_->socket, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    ::poll(fds, 2, timeoutMs);
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      (void)::read(wakeFd_, &count, sizeof count);
    }
  }
  t_servicing = this;
  ENetEvent event;
  int result = enet_host_service(host_, &event, 0);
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
          peersLeft_ = true;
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
  t_servicing = nullptr;
  // A peer whose reliable channel in ENet holds nearly all it may ahead of a gap is stalling
  // it on purpose: dropped, as the logic drops one that does so on its own channel.
  const std::size_t heldLimit = host_->maximumWaitingData - protocol::kMaxPacketSize;
  for (auto it = peers_.begin(); it != peers_.end();) {
    if (it->second->totalWaitingData >= heldLimit) {
      const protocol::PeerId id = (it++)->first;
      Drop(id);
      server_->OnPeerDisconnected(id, true);
    } else {
      ++it;
    }
  }
  const double now = clock_.monotonicSeconds();
  const double tick = options_.ownResends ? kResendTickSeconds : kTimeoutTickSeconds;
  if (now - lastTick_ >= tick) {
    lastTick_ = now;
    server_->Tick();
  }
  // Memory that departed peers held goes back to the system, at most once a second.
  if (peersLeft_ && now - lastTrim_ >= 1.0) {
    peersLeft_ = false;
    lastTrim_ = now;
    malloc_trim(0);
  }
  enet_host_flush(host_);
}

void EnetRelayHost::RequestStop() {
  stopRequested_.store(true);
  const std::uint64_t one = 1;
  (void)::write(wakeFd_, &one, sizeof one);  // async-signal-safe
}

void EnetRelayHost::Run() {
  while (!stopRequested_.load(std::memory_order_relaxed)) Service(NextWaitMs());
}

void EnetRelayHost::Run(const std::atomic<bool>& stop) {
  while (!stop.load(std::memory_order_relaxed) && !stopRequested_.load(std::memory_order_relaxed))
    Service(std::min(NextWaitMs(), 50));
}

}  // namespace relay::server
