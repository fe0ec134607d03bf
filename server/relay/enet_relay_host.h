#pragma once
// relayd's network side: an ENet host on UDP that feeds the relay logic. Channel 0 carries
// reliable frames, channel 1 the unreliable state streams and time answers.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/relay/relay_server.h"

struct _ENetHost;
struct _ENetPeer;

namespace relay::server {

class EnetRelayHost final : public protocol::PacketLink {
 public:
  // Binds `bindAddress:port` (port 0: any free port, see port()). Nothing on failure, with
  // the reason in `error`. The settings must pass CheckRelayServerDef.
  static std::unique_ptr<EnetRelayHost> Create(const RelayServerDef& def,
                                               const std::string& bindAddress, std::uint16_t port,
                                               std::string* error,
                                               RelayServerClock clock = SystemClock());
  ~EnetRelayHost() override;
  EnetRelayHost(const EnetRelayHost&) = delete;
  EnetRelayHost& operator=(const EnetRelayHost&) = delete;

  std::uint16_t port() const { return port_; }
  RelayServer& server() { return *server_; }

  // One service round: waits up to `timeoutMs` for traffic, handles what arrived, runs the
  // logic's time-outs and flushes.
  void Service(int timeoutMs);
  // Serves until `stop` is set (checked at least every 10 ms).
  void Run(const std::atomic<bool>& stop);

  void Send(protocol::PeerId peer, std::vector<std::uint8_t> frame, bool reliable) override;
  void Drop(protocol::PeerId peer) override;

 private:
  EnetRelayHost() = default;

  _ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  std::unique_ptr<RelayServer> server_;
  std::unordered_map<protocol::PeerId, _ENetPeer*> peers_;
  protocol::PeerId nextPeerId_ = 1;
  double lastTick_ = 0;
  RelayServerClock clock_;
};

}  // namespace relay::server
