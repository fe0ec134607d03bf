/*
 * Builds a new list of relay messages on each call, client requests first and then the relay's
 * answers and events. The values are fixed, so results can be compared between runs.
 */
#pragma once
// One message of every type, with values of every kind: the protocol tests round-trip them and
// the fuzz seeds start from them.
#include <vector>

#include "platform/relay/protocol/messages.h"

namespace relay::protocol::testing {

inline std::vector<Message> SampleMessages() {
  // The fractions, such as 2.5 and 1.25, are exact in binary, so a round trip can be compared for
  // equality. The last entry nests a list within a list and holds an empty Value, which exercises
  // recursion.
  const ValueList params = {Value(7),
                            Value(2.5f),
                            Value(1.25),
                            Value(true),
                            Value("text"),
                            Value(Vector3{1, 2, 3}),
                            Value(std::vector<std::int32_t>{4, 5}),
                            Value(std::vector<float>{0.5f}),
                            Value(std::vector<std::string>{"a", ""}),
                            Value(ValueList{Value(), Value(ValueList{Value(1)})})};
  // Empty cases are mixed in on purpose: a room without a name, state entry 1002 without content,
  // and a CallEvent without arguments. A new message type needs an entry here to be covered.
  return {
      Hello{"1.0", {{"username", "u"}, {"token", "t.t"}}},
      JoinLobby{},
      LeaveLobby{},
      JoinRandomRoom{2},
      CreateRoom{"", 2, 20000, true},
      JoinRoom{"room-1"},
      LeaveRoom{},
      CallRequest{1, CallTarget::AllViaServer, "SpawnMonster", params},
      StateBatch{9, {{1001, {1, 2, 3}}, {1002, {}}}},
      TimeRequest{12.5},
      HelloResult{HelloStatus::InvalidVersion, "no", 3.0},
      LobbyJoined{},
      LobbyLeft{},
      RoomOpFailed{RoomOp::Join, RoomError::GameFull, "full"},
      RoomJoined{"r", 2, 20000, 2, 1, false, 17, {{1, "a", false}, {2, "b", true}}},
      PlayerEntered{{2, "b", false}},
      PlayerLeft{2},
      PlayerActivity{2, true},
      MasterChanged{1},
      LeftRoom{},
      CallEvent{1, 42, 8.0, 1, CallTarget::All, "PlayerReady", {}},
      StateEvent{2, 3, {{2001, {9}}}},
      TimeResponse{1.0, 2.0},
      ErrorNotice{ErrorCode::NotInRoom, "x"},
  };
}

}  // namespace relay::protocol::testing
