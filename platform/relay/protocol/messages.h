#pragma once
// The relay's messages and their binary form.
//
// Every packet is a frame (see frame.h) whose body is one message: a one-byte type followed by
// the message's fields. Decode() accepts a body only when its type is known, every field lies
// inside the packet and within its limit, every enumeration is in range and no byte is left
// over; anything else is rejected as a whole, so no half-read message is ever used.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/relay/protocol/value.h"

namespace relay::protocol {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kMaxPacketSize = 64 * 1024;
inline constexpr std::size_t kMaxNameLength = 64;
inline constexpr std::size_t kMaxUserIdLength = 128;
inline constexpr std::size_t kMaxAuthValueLength = 4096;
inline constexpr std::size_t kMaxAuthValues = 8;
inline constexpr std::size_t kMaxMessageText = 256;
inline constexpr std::size_t kMaxStateEntries = 1024;
inline constexpr std::size_t kMaxStateEntrySize = 1024;
inline constexpr std::size_t kMaxRoomPlayers = 16;
inline constexpr std::size_t kMaxCallParameters = 32;

// View ids come in blocks per actor: actor n owns [n * kViewIdBlock, (n + 1) * kViewIdBlock);
// the block of actor 0 holds the scene's views (id 1 is the scene's fixed view), owned by the
// room's master client.
inline constexpr std::int32_t kViewIdBlock = 1000;
inline std::int32_t ViewOwnerBlock(std::uint32_t viewId) {
  return static_cast<std::int32_t>(viewId / kViewIdBlock);
}

enum class CallTarget : std::uint8_t {
  All = 0,           // the sender runs it at once, the others when the server forwards it
  AllViaServer = 1,  // everyone, the sender included, runs it in the server's order
  Others = 2,        // everyone but the sender
};
inline constexpr std::uint8_t kCallTargetMax = 2;

enum class HelloStatus : std::uint8_t {
  Ok = 0,
  InvalidToken = 1,  // forged, expired, or for another user
  InvalidVersion = 2,
  ServerFull = 3,
  Malformed = 4,
};
inline constexpr std::uint8_t kHelloStatusMax = 4;

enum class RoomOp : std::uint8_t { JoinRandom = 0, Create = 1, Join = 2 };
inline constexpr std::uint8_t kRoomOpMax = 2;

enum class RoomError : std::uint8_t {
  NoMatch = 0,      // no open room to join at random
  GameFull = 1,     // the room has no free place
  GameMissing = 2,  // no room of that name
  NameTaken = 3,
  InvalidOptions = 4,
  NotAllowed = 5,  // not in the lobby, or already in a room
};
inline constexpr std::uint8_t kRoomErrorMax = 5;

enum class ErrorCode : std::uint8_t {
  Malformed = 0,
  NotInRoom = 1,
  NotAuthenticated = 2,
  Rejected = 3,
};
inline constexpr std::uint8_t kErrorCodeMax = 3;

struct AuthValue {
  std::string key;
  std::string value;
  bool operator==(const AuthValue&) const = default;
};

struct PlayerInfo {
  std::int32_t actor = 0;
  std::string userId;
  bool inactive = false;
  bool operator==(const PlayerInfo&) const = default;
};

struct StateEntry {
  std::uint32_t viewId = 0;
  std::vector<std::uint8_t> data;  // an encoded ValueList
  bool operator==(const StateEntry&) const = default;
};

// [SECTION] client to server
struct Hello {
  std::string gameVersion;
  std::vector<AuthValue> auth;
  bool operator==(const Hello&) const = default;
};
struct JoinLobby {
  bool operator==(const JoinLobby&) const = default;
};
struct LeaveLobby {
  bool operator==(const LeaveLobby&) const = default;
};
struct JoinRandomRoom {
  std::uint8_t maxPlayers = 0;  // 0: any
  bool operator==(const JoinRandomRoom&) const = default;
};
struct CreateRoom {
  std::string name;  // empty: the server chooses one
  std::uint8_t maxPlayers = 2;
  std::uint32_t playerTtlMs = 0;
  bool publishUserIds = true;
  bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {
  std::string name;
  bool operator==(const JoinRoom&) const = default;
};
struct LeaveRoom {
  bool operator==(const LeaveRoom&) const = default;
};
struct CallRequest {
  std::uint32_t viewId = 0;
  CallTarget target = CallTarget::All;
  std::string name;
  ValueList parameters;
  bool operator==(const CallRequest&) const = default;
};
struct StateBatch {
  std::uint32_t batchSeq = 0;
  std::vector<StateEntry> entries;
  bool operator==(const StateBatch&) const = default;
};
struct TimeRequest {
  double clientTime = 0;
  bool operator==(const TimeRequest&) const = default;
};

// [SECTION] server to client
struct HelloResult {
  HelloStatus status = HelloStatus::Ok;
  std::string message;
  double serverTime = 0;
  bool operator==(const HelloResult&) const = default;
};
struct LobbyJoined {
  bool operator==(const LobbyJoined&) const = default;
};
struct LobbyLeft {
  bool operator==(const LobbyLeft&) const = default;
};
struct RoomOpFailed {
  RoomOp op = RoomOp::JoinRandom;
  RoomError code = RoomError::NoMatch;
  std::string message;
  bool operator==(const RoomOpFailed&) const = default;
};
struct RoomJoined {
  std::string name;
  std::uint8_t maxPlayers = 2;
  std::uint32_t playerTtlMs = 0;
  std::int32_t localActor = 0;
  std::int32_t masterActor = 0;
  bool created = false;
  std::uint64_t lastCallSequence = 0;  // the room's last "all via server" number so far
  std::vector<PlayerInfo> players;
  bool operator==(const RoomJoined&) const = default;
};
struct PlayerEntered {
  PlayerInfo player;
  bool operator==(const PlayerEntered&) const = default;
};
struct PlayerLeft {
  std::int32_t actor = 0;
  bool operator==(const PlayerLeft&) const = default;
};
struct PlayerActivity {
  std::int32_t actor = 0;
  bool inactive = false;
  bool operator==(const PlayerActivity&) const = default;
};
struct MasterChanged {
  std::int32_t actor = 0;
  bool operator==(const MasterChanged&) const = default;
};
struct LeftRoom {
  bool operator==(const LeftRoom&) const = default;
};
struct CallEvent {
  std::int32_t sender = 0;
  std::uint64_t sequence = 0;  // per-room order of "all via server" calls; 0 for direct ones
  double serverTime = 0;
  std::uint32_t viewId = 0;
  CallTarget target = CallTarget::All;
  std::string name;
  ValueList parameters;
  bool operator==(const CallEvent&) const = default;
};
struct StateEvent {
  std::int32_t sender = 0;
  std::uint32_t batchSeq = 0;
  std::vector<StateEntry> entries;
  bool operator==(const StateEvent&) const = default;
};
struct TimeResponse {
  double clientTime = 0;
  double serverTime = 0;
  bool operator==(const TimeResponse&) const = default;
};
struct ErrorNotice {
  ErrorCode code = ErrorCode::Malformed;
  std::string message;
  bool operator==(const ErrorNotice&) const = default;
};

using Message =
    std::variant<Hello, JoinLobby, LeaveLobby, JoinRandomRoom, CreateRoom, JoinRoom, LeaveRoom,
                 CallRequest, StateBatch, TimeRequest, HelloResult, LobbyJoined, LobbyLeft,
                 RoomOpFailed, RoomJoined, PlayerEntered, PlayerLeft, PlayerActivity, MasterChanged,
                 LeftRoom, CallEvent, StateEvent, TimeResponse, ErrorNotice>;

// The type byte on the wire is the variant index plus one (0 is never a message).
std::vector<std::uint8_t> Encode(const Message& message);
void EncodeTo(ByteWriter& w, const Message& message);
// The message, or nothing when the body is not exactly one valid message; `error` (optional)
// then says why.
std::optional<Message> Decode(std::span<const std::uint8_t> body, std::string* error = nullptr);

const char* MessageName(const Message& message);

// Encodes the values of one view's state for a StateEntry.
std::vector<std::uint8_t> EncodeState(const ValueList& values);
std::optional<ValueList> DecodeState(std::span<const std::uint8_t> data);

}  // namespace relay::protocol
