#pragma once
// An in-process network between relay clients and relay logic (any PacketServer), for tests
// of several devices in one process: no sockets, no threads, fully deterministic. Packets
// travel only when someone pumps the network; every transport's Poll() pumps it first.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/relay/protocol/packet_link.h"
#include "platform/relay/transport.h"

namespace relay {

class LoopbackNetwork final : public protocol::PacketLink {
 public:
  LoopbackNetwork() = default;
  LoopbackNetwork(const LoopbackNetwork&) = delete;
  LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

  // The relay logic on the far side; must outlive the network's use.
  void Attach(protocol::PacketServer* server) { server_ = server; }

  // A transport to the attached server; `address` stands for the client's host.
  std::unique_ptr<Transport> CreateTransport(std::string address = "127.0.0.1");

  // Delivers everything queued for the server, then ticks it.
  void Pump();

  void Send(protocol::PeerId peer, std::vector<std::uint8_t> frame, bool reliable) override;
  void Drop(protocol::PeerId peer) override;

  struct Endpoint;

 private:
  friend class LoopbackTransport;
  enum class Op { Connect, Data, Goodbye };
  struct Pending {
    protocol::PeerId peer = 0;
    Op op = Op::Data;
    std::vector<std::uint8_t> data;
  };

  protocol::PacketServer* server_ = nullptr;
  protocol::PeerId nextPeer_ = 1;
  std::map<protocol::PeerId, std::shared_ptr<Endpoint>> endpoints_;
  std::deque<Pending> toServer_;
  bool pumping_ = false;
};

class LoopbackTransport final : public Transport {
 public:
  LoopbackTransport(LoopbackNetwork& network, std::shared_ptr<LoopbackNetwork::Endpoint> endpoint);
  ~LoopbackTransport() override;

  bool Connect() override;
  void Send(std::vector<std::uint8_t> frame, bool reliable) override;
  void Poll(std::vector<TransportEvent>& events) override;
  void Disconnect() override;
  // Goes silent without a word, as a crashed device would: nothing more is sent or received
  // and the server is not told.
  void Kill();

 private:
  LoopbackNetwork& network_;
  std::shared_ptr<LoopbackNetwork::Endpoint> endpoint_;
};

}  // namespace relay
