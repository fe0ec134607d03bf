/*
 * Logs the name of each relay callback as it arrives, under the Photon tag and without its
 * arguments. Awake picks the client, Attach switches between clients and OnDestroy lets go. The
 * component shares ownership of the client, while the client gets only a raw pointer back as its
 * listener, so each AddListener must be matched by a RemoveListener before this object dies.
 */
#include "game/battle/match/photon_event_logger.h"

#include "engine/core/game_object.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/foundation/game_debug.h"

namespace game {

// A client attached before Awake is kept. Otherwise the manager on the same object comes first, so
// the log follows the client that manager uses; without one, the current engine service supplies
// it.
void PhotonEventLogger::Awake() {
  if (client_) return;
  if (PhotonManager* manager = gameObject()->GetComponent<PhotonManager>()) {
    Attach(manager->sharedClient());
  } else {
    Attach(RelayEngineService::Current().shared());
  }
}

void PhotonEventLogger::Attach(std::shared_ptr<relay::RelayClient> client) {
  // Attaching the same client again must not add this listener a second time.
  if (client_ == client) return;
  // The old client has to be left before the pointer is overwritten below. A null argument
  // therefore just detaches.
  if (client_) client_->RemoveListener(this);
  client_ = std::move(client);
  if (client_) client_->AddListener(this);
}

void PhotonEventLogger::OnDestroy() {
  // Removal comes before the reset, because afterwards there is no pointer left to unregister
  // through.
  if (client_) client_->RemoveListener(this);
  client_.reset();
  engine::MonoBehaviour::OnDestroy();
}

// Every callback goes through here, so level and tag are set in one place.
void PhotonEventLogger::Line(const char* handler) {
  GameDebug::LogInfo(GameDebug::Tag::Photon, handler);
}

void PhotonEventLogger::OnConnected() {
  Line("OnConnected");
}
void PhotonEventLogger::OnLeftRoom() {
  Line("OnLeftRoom");
}
void PhotonEventLogger::OnMasterClientSwitched(const relay::Player&) {
  Line("OnMasterClientSwitched");
}
void PhotonEventLogger::OnCreateRoomFailed(int, const std::string&) {
  Line("OnCreateRoomFailed");
}
void PhotonEventLogger::OnJoinRoomFailed(int, const std::string&) {
  Line("OnJoinRoomFailed");
}
void PhotonEventLogger::OnCreatedRoom() {
  Line("OnCreatedRoom");
}
void PhotonEventLogger::OnJoinedLobby() {
  Line("OnJoinedLobby");
}
void PhotonEventLogger::OnLeftLobby() {
  Line("OnLeftLobby");
}
// The cause is not written; this handler and the next two are told apart in the log by name alone.
void PhotonEventLogger::OnConnectionFailed(relay::DisconnectCause) {
  Line("OnConnectionFailed");
}
void PhotonEventLogger::OnConnectionLost(relay::DisconnectCause) {
  Line("OnConnectionLost");
}
void PhotonEventLogger::OnDisconnected(relay::DisconnectCause) {
  Line("OnDisconnected");
}
void PhotonEventLogger::OnViewInstantiated(int) {
  Line("OnViewInstantiated");
}
void PhotonEventLogger::OnRoomListUpdated() {
  Line("OnRoomListUpdated");
}
void PhotonEventLogger::OnJoinedRoom() {
  Line("OnJoinedRoom");
}
void PhotonEventLogger::OnPlayerEnteredRoom(const relay::Player&) {
  Line("OnPlayerEnteredRoom");
}
void PhotonEventLogger::OnPlayerLeftRoom(const relay::Player&) {
  Line("OnPlayerLeftRoom");
}
void PhotonEventLogger::OnJoinRandomFailed(int, const std::string&) {
  Line("OnJoinRandomFailed");
}
void PhotonEventLogger::OnConnectedToMaster() {
  Line("OnConnectedToMaster");
}
void PhotonEventLogger::OnUserLimitReached() {
  Line("OnUserLimitReached");
}
void PhotonEventLogger::OnRoomPropertiesChanged() {
  Line("OnRoomPropertiesChanged");
}
void PhotonEventLogger::OnPlayerPropertiesChanged(const relay::Player&) {
  Line("OnPlayerPropertiesChanged");
}
void PhotonEventLogger::OnFriendListUpdated() {
  Line("OnFriendListUpdated");
}
void PhotonEventLogger::OnCustomAuthenticationFailed(const std::string&) {
  Line("OnCustomAuthenticationFailed");
}
void PhotonEventLogger::OnCustomAuthenticationResponse() {
  Line("OnCustomAuthenticationResponse");
}
void PhotonEventLogger::OnWebCallResponse() {
  Line("OnWebCallResponse");
}
void PhotonEventLogger::OnOwnershipRequest(int, const relay::Player&) {
  Line("OnOwnershipRequest");
}
void PhotonEventLogger::OnLobbyStatisticsUpdated() {
  Line("OnLobbyStatisticsUpdated");
}
void PhotonEventLogger::OnPlayerActivityChanged(const relay::Player&) {
  Line("OnPlayerActivityChanged");
}
// As with the other failure callbacks, the line shows that a rejection happened, not its details.
void PhotonEventLogger::OnRemoteCallRejected(int, const std::string&, const std::string&) {
  Line("OnRemoteCallRejected");
}

}  // namespace game
