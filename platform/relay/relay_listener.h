#pragma once
// The client's callbacks. Every one of them is delivered on the thread that calls
// RelayClient::Service() (the main thread), or, in offline mode, inside the call that caused
// it. Several listeners may be added; each receives every callback, in the order added.
#include <string>

#include "platform/relay/relay_types.h"

namespace relay {

class RelayListener {
 public:
  virtual ~RelayListener() = default;

  virtual void OnConnected() {}                        // the link to the relay is up
  virtual void OnConnectedToMaster() {}                // authenticated (or offline mode entered)
  virtual void OnConnectionFailed(DisconnectCause) {}  // the first connection could not be made
  virtual void OnDisconnected(DisconnectCause) {}
  virtual void OnCustomAuthenticationFailed(const std::string& /*message*/) {}
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const Player&) {}
  virtual void OnPlayerLeftRoom(const Player&) {}
  // A player went inactive (vanished; kept for the room's time-to-live) or came back.
  virtual void OnPlayerActivityChanged(const Player&) {}
  virtual void OnMasterClientSwitched(const Player&) {}
  // An established connection was lost (time-out or the relay closing it); OnDisconnected
  // follows.
  virtual void OnConnectionLost(DisconnectCause) {}
  // The relay accepted the authentication values.
  virtual void OnCustomAuthenticationResponse() {}

  // Callbacks of relay features this service does not offer (room lists, properties,
  // friends, web calls, ownership transfer, lobby statistics, networked instantiation, user
  // limits). They are never raised; they exist so that a component can mirror every callback.
  virtual void OnRoomListUpdated() {}
  virtual void OnRoomPropertiesChanged() {}
  virtual void OnPlayerPropertiesChanged(const Player&) {}
  virtual void OnFriendListUpdated() {}
  virtual void OnWebCallResponse() {}
  virtual void OnOwnershipRequest(int /*viewId*/, const Player&) {}
  virtual void OnLobbyStatisticsUpdated() {}
  virtual void OnViewInstantiated(int /*viewId*/) {}
  virtual void OnUserLimitReached() {}

  // An incoming call or state that failed its checks (logged too).
  virtual void OnRemoteCallRejected(int /*viewId*/, const std::string& /*name*/,
                                    const std::string& /*reason*/) {}
};

}  // namespace relay
