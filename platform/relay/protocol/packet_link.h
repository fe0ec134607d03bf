#pragma once
// The seam between the relay's logic and whatever carries its packets: the ENet host of relayd
// or the in-process loopback network of the tests.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace relay::protocol {

using PeerId = std::uint32_t;

// The disconnect data a client sends when it leaves on purpose (ENet carries one word with a
// disconnect); any other disconnect counts as the peer vanishing.
inline constexpr std::uint32_t kGoodbyeData = 0x42594521;

// What the relay logic calls to reach its peers.
class PacketLink {
 public:
  virtual ~PacketLink() = default;
  virtual void Send(PeerId peer, std::vector<std::uint8_t> frame, bool reliable) = 0;
  // Ends the connection at once (the peer is told when the link can).
  virtual void Drop(PeerId peer) = 0;
  // True when reliable frames arrive in order and exactly once by themselves (ENet's reliable
  // channel): the relay's own channel then neither keeps nor resends them.
  virtual bool DeliversReliableInOrder() const { return false; }
};

// What a link calls on the relay logic.
class PacketServer {
 public:
  virtual ~PacketServer() = default;
  // `address` identifies the remote host (no port), for per-address limits.
  virtual void OnPeerConnected(PeerId peer, const std::string& address) = 0;
  virtual void OnPeerData(PeerId peer, std::span<const std::uint8_t> frame) = 0;
  // `timedOut`: the peer vanished without saying goodbye.
  virtual void OnPeerDisconnected(PeerId peer, bool timedOut) = 0;
  // Time-outs, resends and acknowledgements; called often (every service round).
  virtual void Tick() = 0;
};

}  // namespace relay::protocol
