#pragma once
// A debugging component that writes one info line under the Photon tag for every callback the
// relay client delivers; the line is the handler's name (the arguments are not logged). It
// listens to the client of the match-making manager on its object, else to the engine's.
#include <memory>

#include "engine/routine/mono_behaviour.h"
#include "platform/relay/relay_client.h"
#include "platform/relay/relay_listener.h"

namespace game {

class PhotonEventLogger : public engine::MonoBehaviour, public relay::RelayListener {
 public:
  // Listens to `client` from now on (and no longer to the previous one).
  void Attach(std::shared_ptr<relay::RelayClient> client);
  relay::RelayClient* attached() const { return client_.get(); }

  void OnConnected() override;
  void OnLeftRoom() override;
  void OnMasterClientSwitched(const relay::Player&) override;
  void OnCreateRoomFailed(int, const std::string&) override;
  void OnJoinRoomFailed(int, const std::string&) override;
  void OnCreatedRoom() override;
  void OnJoinedLobby() override;
  void OnLeftLobby() override;
  void OnConnectionFailed(relay::DisconnectCause) override;
  void OnConnectionLost(relay::DisconnectCause) override;
  void OnDisconnected(relay::DisconnectCause) override;
  void OnViewInstantiated(int) override;
  void OnRoomListUpdated() override;
  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const relay::Player&) override;
  void OnPlayerLeftRoom(const relay::Player&) override;
  void OnJoinRandomFailed(int, const std::string&) override;
  void OnConnectedToMaster() override;
  void OnUserLimitReached() override;
  void OnRoomPropertiesChanged() override;
  void OnPlayerPropertiesChanged(const relay::Player&) override;
  void OnFriendListUpdated() override;
  void OnCustomAuthenticationFailed(const std::string&) override;
  void OnCustomAuthenticationResponse() override;
  void OnWebCallResponse() override;
  void OnOwnershipRequest(int, const relay::Player&) override;
  void OnLobbyStatisticsUpdated() override;
  void OnPlayerActivityChanged(const relay::Player&) override;
  void OnRemoteCallRejected(int, const std::string&, const std::string&) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void Line(const char* handler);
  std::shared_ptr<relay::RelayClient> client_;
};

}  // namespace game
