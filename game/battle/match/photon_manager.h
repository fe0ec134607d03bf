#pragma once
// Match-making: a start-up loader (weight 5) with two stages, the relay token from the backend
// (weight 5) and the relay settings (weight 1). SearchGame() connects to the relay, which
// joins the lobby; the manager then joins a random two-player room or creates one, and waits
// up to MAX_SEARCH_TIME seconds of game time for an opponent before falling back to an
// offline match against the computer. It keeps the match's players (local player first),
// reports the opponent leaving during play, and disconnects when a match finishes.
//
// Beyond the plain flow:
// - The fallback to the computer leaves the room before it disconnects, so an opponent who
//   joins at that moment is told at once that this player left.
// - An opponent who leaves for good, or goes inactive, after the search completed is reported
//   once per match as disconnected; one who comes back from being inactive is not.
// - Losing our own connection ends a running search with the fallback to the computer (as a
//   failed first connection does) and, once matched, reports the opponent as unreachable.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "game/battle/match/game_player.h"
#include "game/battle/match/match_making_services.h"
#include "game/foundation/game_debug.h"
#include "platform/relay/relay_client.h"
#include "platform/relay/relay_listener.h"

namespace game {

class PhotonManager : public GameController<PhotonManager>, public relay::RelayListener {
 public:
  using InstanceDelegate = std::function<void(PhotonManager* sender)>;
  using TransportFactory = std::function<std::unique_ptr<relay::Transport>()>;

  static constexpr float MAX_SEARCH_TIME = 10.0f;
  static constexpr const char* GameVersion = "1.0";
  static constexpr const char* TokenPreference = "photonToken";
  static constexpr int SendRate = 100;
  static constexpr int SerializationRate = 100;
  static constexpr std::uint8_t MaxPlayers = 2;
  static constexpr std::uint32_t PlayerTtlMs = 20000;

  // Class-wide events, shared by every instance (the search window and the match screens
  // subscribe before the manager exists).
  static engine::Event<PhotonManager*>& OnSearchGameStarted();
  static engine::Event<PhotonManager*>& OnSearchGameCancelled();
  static engine::Event<PhotonManager*>& OnSearchGameCompleted();
  static engine::Event<PhotonManager*>& OnOpponentReadyToLoad();
  static engine::Event<PhotonManager*>& OnOpponentDisconnected();

  GameDebug::Tag DebugTag() const override { return GameDebug::Tag::Photon; }

  // Scene settings. In debug builds `logEvents` adds the relay event logger.
  bool logEvents = false;
  std::string relayHost = "127.0.0.1";
  int relayPort = 27100;
  std::string relayApplicationId = "monster-arena";

  std::string photonToken;
  bool isOpponentDisconnected = false;
  bool isBot = false;

  // Seams: the services the manager talks to (the game's own by default), the relay client
  // (the engine's by default) and how a connection is made (ENet to relayHost:relayPort by
  // default). Set them before the object is activated.
  void SetServices(std::unique_ptr<MatchMakingServices> services);
  void SetClient(std::shared_ptr<relay::RelayClient> client) { client_ = std::move(client); }
  void SetTransportFactory(TransportFactory factory) { transport_factory_ = std::move(factory); }
  relay::RelayClient& client();
  const std::shared_ptr<relay::RelayClient>& sharedClient();
  MatchMakingServices& services();

  void SearchGame();
  void CancelSearchGame();
  // The match finished: disconnect, forget the opponent, clear the match flags.
  void GameFinished();

  GamePlayer* LocalPlayer() const { return local_player_; }
  GamePlayer* OtherPlayer() const { return other_player_; }
  std::vector<GamePlayer*> Players() const;
  GamePlayer* GetPlayerByTeam(Team team) const;
  bool PlayerExists(const std::string& playerId) const;
  GamePlayer* GetPlayerByID(const std::string& playerId) const;
  GamePlayer* GetPlayerByActorID(int actorId) const;

  // A search runs (from SearchGame until matched, fallen back or cancelled).
  bool IsSearching() const { return searching_; }
  bool IsWaitingForOpponent() const { return static_cast<bool>(opponent_wait_); }

  void Init() override;
  void Fields(engine::FieldVisitor& v) override;

  // [SECTION] relay callbacks
  void OnJoinedLobby() override;
  void OnJoinRandomFailed(int code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const relay::Player& player) override;
  void OnPlayerLeftRoom(const relay::Player& player) override;
  void OnPlayerActivityChanged(const relay::Player& player) override;
  void OnConnectionFailed(relay::DisconnectCause cause) override;
  void OnDisconnected(relay::DisconnectCause cause) override;

 protected:
  void OnDestroy() override;
  // Whether debug-only helpers (the event logger) are added.
  virtual bool IsDebugBuild() const;

 private:
  void RetrievePhotonToken(LoadStage& stage);
  void ApplyRelaySettings(LoadStage& stage);
  void MakeLocalPlayer();
  void RefreshLocalPlayer();
  void CreateGameRoom();
  void CheckRoom();
  void SearchCompleted();
  void StartOpponentWait();
  void StopOpponentWait();
  void StartComputerFallback();
  void ReportOpponentDisconnected(const relay::Player& player);
  engine::Routine WaitForOpponent();
  engine::Routine ComputerFallback();

  std::unique_ptr<MatchMakingServices> services_;
  std::shared_ptr<relay::RelayClient> client_;
  TransportFactory transport_factory_;
  std::vector<std::unique_ptr<GamePlayer>> players_;
  GamePlayer* local_player_ = nullptr;
  GamePlayer* other_player_ = nullptr;
  bool searching_ = false;
  bool matched_ = false;
  bool game_finished_subscribed_ = false;
  std::uint64_t token_request_ = 0;
  engine::RoutineHandle opponent_wait_;
  engine::RoutineHandle fallback_;
};

}  // namespace game
