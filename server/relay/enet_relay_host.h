#pragma once
// relayd's network side: an ENet host on UDP that feeds the relay logic. Channel 0 carries
// reliable frames (ENet's reliable sequenced channel, so the logic's own channel neither keeps
// nor resends them), channel 1 the unreliable state streams and time answers.
//
// The host sleeps in the kernel until a packet arrives, the next timer of ENet or of the logic
// is due, or RequestStop() wakes it; it does not poll. A datagram "relayd-health" from a loopback
// address is answered with the statistics as one JSON datagram (the health probe).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/relay/relay_server.h"

struct _ENetHost;
struct _ENetPeer;

namespace relay::server {

inline constexpr std::string_view kHealthProbe = "relayd-health";

struct EnetRelayHostOptions {
  // Resend reliable frames through the logic's channel on top of ENet's (the old way; kept for
  // comparisons in the benchmarks).
  bool ownResends = false;
  // Incoming datagrams dropped on purpose, 0..1 (benchmarks of loss; 0 in service).
  double dropIncomingRate = 0.0;
};

class EnetRelayHost final : public protocol::PacketLink {
 public:
  // Binds `bindAddress:port` (port 0: any free port, see port()). Nothing on failure, with
  // the reason in `error`. The settings must pass CheckRelayServerDef.
  static std::unique_ptr<EnetRelayHost> Create(const RelayServerDef& def,
                                               const std::string& bindAddress, std::uint16_t port,
                                               std::string* error,
                                               RelayServerClock clock = SystemClock(),
                                               EnetRelayHostOptions options = {});
  ~EnetRelayHost() override;
  EnetRelayHost(const EnetRelayHost&) = delete;
  EnetRelayHost& operator=(const EnetRelayHost&) = delete;

  std::uint16_t port() const { return port_; }
  RelayServer& server() { return *server_; }

  // One service round: waits up to `timeoutMs` (or until woken) for traffic, handles what
  // arrived, runs the logic's time-outs when due and flushes.
  void Service(int timeoutMs);
  // Serves until RequestStop().
  void Run();
  // Serves until `stop` is set or RequestStop() (`stop` is looked at least every 50 ms).
  void Run(const std::atomic<bool>& stop);
  // Ends Run() soon; safe from a signal handler and from other threads.
  void RequestStop();
  // How long the next wait may last: until the next timer of ENet or of the logic.
  int NextWaitMs() const;

  void Send(protocol::PeerId peer, std::vector<std::uint8_t> frame, bool reliable) override;
  void Drop(protocol::PeerId peer) override;
  bool DeliversReliableInOrder() const override { return !options_.ownResends; }

  class Intercept;

 private:
  EnetRelayHost() = default;
  std::string HealthJson() const;

  _ENetHost* host_ = nullptr;
  int wakeFd_ = -1;
  std::atomic<bool> stopRequested_{false};
  std::uint16_t port_ = 0;
  std::unique_ptr<RelayServer> server_;
  std::unordered_map<protocol::PeerId, _ENetPeer*> peers_;
  protocol::PeerId nextPeerId_ = 1;
  double lastTick_ = 0;
  double lastTrim_ = 0;
  bool peersLeft_ = false;
  std::uint32_t dropState_ = 1;
  EnetRelayHostOptions options_;
  RelayServerClock clock_;
};

}  // namespace relay::server
