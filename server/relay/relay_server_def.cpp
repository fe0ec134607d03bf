/*
 * Supplies the relay's default settings and checks a filled-in set, gathering every problem
 * instead of stopping at the first. The defaults leave tokenKey empty, so they fail the check
 * until a caller sets one.
 */
#include "server/relay/relay_server_def.h"

#include "platform/relay/protocol/messages.h"

namespace relay::server {

RelayServerDef DefaultRelayServerDef() {
  return RelayServerDef{};
}

std::vector<std::string> CheckRelayServerDef(const RelayServerDef& def) {
  std::vector<std::string> errors;
  if (def.tokenKey.empty()) errors.push_back("tokenKey: missing (set the token signing key)");
  if (def.gameVersions.empty()) errors.push_back("gameVersions: at least one version is needed");
  // Each bad entry adds its own message, so this one field can report several.
  for (const std::string& v : def.gameVersions) {
    if (v.empty() || v.size() > protocol::kMaxNameLength) {
      errors.push_back("gameVersions: empty or over-long version \"" + v + "\"");
    }
  }
  // The negated comparison also catches NaN, which a plain "<= 0" test would let through; the
  // checks written this way below rely on the same.
  if (!(def.authTimeoutSeconds > 0)) errors.push_back("authTimeoutSeconds: must be above 0");
  if (!(def.peerTimeoutSeconds > 0)) errors.push_back("peerTimeoutSeconds: must be above 0");
  if (!(def.idleTimeoutSeconds > 0)) errors.push_back("idleTimeoutSeconds: must be above 0");
  if (def.maxPlayersPerRoom < 1 || def.maxPlayersPerRoom > protocol::kMaxRoomPlayers) {
    errors.push_back("maxPlayersPerRoom: must be 1 to " +
                     std::to_string(protocol::kMaxRoomPlayers));
  }
  if (!(def.connectsPerSecondPerAddress > 0)) {
    errors.push_back("connectsPerSecondPerAddress: must be above 0");
  }
  // A rate of 0.5 passes above, but a burst of 0.5 fails here: the bucket must hold a whole token.
  if (!(def.connectBurstPerAddress >= 1)) {
    errors.push_back("connectBurstPerAddress: must be at least 1");
  }
  if (def.maxPeers < 1 || def.maxPeers > 4095) errors.push_back("maxPeers: must be 1 to 4095");
  if (def.maxRooms < 1) errors.push_back("maxRooms: must be at least 1");
  if (def.maxHeldBytesPerPeer < 2 * protocol::kMaxPacketSize)
    errors.push_back("maxHeldBytesPerPeer: must be at least two packets (" +
                     std::to_string(2 * protocol::kMaxPacketSize) + ")");
  if (def.maxMalformedPerPeer < 0) errors.push_back("maxMalformedPerPeer: must not be negative");
  return errors;
}

}  // namespace relay::server
