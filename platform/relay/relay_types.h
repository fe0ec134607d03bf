#pragma once
// Plain records of the relay client: players, rooms, options, causes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/relay/protocol/messages.h"
#include "platform/relay/protocol/value.h"

namespace relay {

using protocol::CallTarget;
using protocol::Value;
using protocol::ValueList;
using protocol::ValueType;
using protocol::Vector3;

enum class DisconnectCause {
  None,
  ClientDisconnect,       // we asked for it
  ServerDisconnect,       // the relay closed the connection
  Timeout,                // the relay stopped answering
  ConnectFailed,          // the first connection could not be made
  InvalidAuthentication,  // token refused
  InvalidVersion,         // game version not served
  ProtocolError,
};
const char* DisconnectCauseName(DisconnectCause cause);

enum class ClientState { Disconnected, Connecting, Authenticating, Connected, Disconnecting };

struct Player {
  std::int32_t actorNumber = 0;
  std::string userId;
  bool isLocal = false;
  bool isInactive = false;
  bool isMasterClient = false;
};

struct Room {
  std::string name;
  std::uint8_t maxPlayers = 0;
  std::uint32_t playerTtlMs = 0;
  std::int32_t masterActor = 0;
  std::vector<Player> players;  // in actor order

  int playerCount() const { return static_cast<int>(players.size()); }
  const Player* GetPlayer(std::int32_t actor) const {
    for (const Player& p : players) {
      if (p.actorNumber == actor) return &p;
    }
    return nullptr;
  }
};

struct RoomOptions {
  std::uint8_t maxPlayers = 2;
  std::uint32_t playerTtlMs = 0;
  bool publishUserIds = true;
};

// Who sent a call or a state, and when (server time; offline the local network time).
struct CallInfo {
  std::int32_t senderActor = 0;
  std::uint64_t sequence = 0;  // server order of "all via server" calls, else 0
  double sentTime = 0;
};

enum class LogLevel { Info, Warning, Error };

}  // namespace relay
