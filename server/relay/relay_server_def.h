#pragma once
// Settings of the relay service, checked field by field before it starts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace relay::server {

struct RelayServerDef {
  // Key shared with the backend that signs relay tokens. There is no built-in key: the
  // service refuses to start without one.
  std::string tokenKey;
  std::vector<std::string> gameVersions = {"1.0"};
  double authTimeoutSeconds = 2.0;  // a connection that has not authenticated by then is dropped
  // Silence after which a peer counts as vanished (clients send a time request every second).
  double peerTimeoutSeconds = 6.0;
  double idleTimeoutSeconds = 600.0;  // authenticated, outside any room, asking nothing
  std::uint8_t maxPlayersPerRoom = 2;
  std::uint32_t maxPlayerTtlMs = 60000;
  // New connections per remote address: a token bucket.
  double connectsPerSecondPerAddress = 5.0;
  double connectBurstPerAddress = 20.0;
  std::size_t maxPeers = 4000;
  std::size_t maxRooms = 20000;
  int maxMalformedPerPeer = 16;
  // Bytes of reliable frames a peer may have waiting ahead of a gap; past it the peer is dropped.
  std::size_t maxHeldBytesPerPeer = 512 * 1024;
};

RelayServerDef DefaultRelayServerDef();

// One message per broken field ("<field>: <why>"); empty when the settings can be used.
std::vector<std::string> CheckRelayServerDef(const RelayServerDef& def);

}  // namespace relay::server
