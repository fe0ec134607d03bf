/*
 * Drives the search for a match from relay callbacks: SearchGame connects, the lobby and room
 * callbacks move the search on, and SearchCompleted, ComputerFallback or CancelSearchGame ends it.
 * searching_ gates the search callbacks and matched_ the reports about the opponent, so both are
 * updated before a Disconnect whose callbacks might read them. The handles opponent_wait_ and
 * fallback_ double as pending flags and are emptied as soon as their routine is stopped or has
 * resumed. ApplyRelaySettings sends the token that RetrievePhotonToken stored, so the token stage
 * has to come first.
 */
#include "game/battle/match/photon_manager.h"

#include "engine/core/debug.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/runtime/player_prefs.h"
#include "game/battle/match/photon_event_logger.h"
#include "game/battle/match/relay_engine_service.h"

namespace game {

namespace {

// Steps for which OnJoinedLobby skips the random join and goes to a computer match; any other step
// searches normally.
bool IsTutorialMatch(const std::string& step) {
  return step == "GAME_1" || step == "GAME_2";
}

// Builds log text such as: #2 'u7' inactive master. The words master and local appear only when
// they apply.
std::string Describe(const relay::Player& p) {
  return "#" + std::to_string(p.actorNumber) + " '" + p.userId + "'" +
         (p.isInactive ? " inactive" : " active") + (p.isMasterClient ? " master" : "") +
         (p.isLocal ? " local" : "");
}

}  // namespace

// [SECTION] events

engine::Event<PhotonManager*>& PhotonManager::OnSearchGameStarted() {
  // Constructed on the first call, so even a subscriber running during static initialisation finds
  // a live event. The four accessors below work the same way.
  static engine::Event<PhotonManager*> event;
  return event;
}
engine::Event<PhotonManager*>& PhotonManager::OnSearchGameCancelled() {
  static engine::Event<PhotonManager*> event;
  return event;
}
engine::Event<PhotonManager*>& PhotonManager::OnSearchGameCompleted() {
  static engine::Event<PhotonManager*> event;
  return event;
}
engine::Event<PhotonManager*>& PhotonManager::OnOpponentReadyToLoad() {
  static engine::Event<PhotonManager*> event;
  return event;
}
engine::Event<PhotonManager*>& PhotonManager::OnOpponentDisconnected() {
  static engine::Event<PhotonManager*> event;
  return event;
}

// [SECTION] set-up

void PhotonManager::SetServices(std::unique_ptr<MatchMakingServices> services) {
  // Destroys the previous services, so a reference obtained earlier from services() must not be
  // kept across this call.
  services_ = std::move(services);
}

MatchMakingServices& PhotonManager::services() {
  if (!services_) services_ = MakeGameMatchMakingServices();
  return *services_;
}

const std::shared_ptr<relay::RelayClient>& PhotonManager::sharedClient() {
  // The engine's client is fetched only if SetClient supplied none, and is then kept for the life
  // of this object.
  if (!client_) client_ = RelayEngineService::Current().shared();
  return client_;
}

relay::RelayClient& PhotonManager::client() {
  return *sharedClient();
}

bool PhotonManager::IsDebugBuild() const {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void PhotonManager::Fields(engine::FieldVisitor& v) {
  GameController<PhotonManager>::Fields(v);
  v.Field("logEvents", logEvents);
  v.Field("relayHost", relayHost);
  v.Field("relayPort", relayPort);
  v.Field("relayApplicationId", relayApplicationId);
}

void PhotonManager::Init() {
  // The component check keeps a repeated Init from adding a second logger, which would write every
  // line twice.
  if (IsDebugBuild() && logEvents && !gameObject()->GetComponent<PhotonEventLogger>()) {
    gameObject()->AddComponent<PhotonEventLogger>()->Attach(sharedClient());
  }
  SetLoadWeight(5);
  AddLoadStage([this](LoadStage& stage) { RetrievePhotonToken(stage); }, 5);
  AddLoadStage([this](LoadStage& stage) { ApplyRelaySettings(stage); }, 1);
  // The result is remembered: if subscribing fails here, SearchGame tries again.
  game_finished_subscribed_ = services().SubscribeGameFinished(*this);
  client().AddListener(this);
  InitCompleted();
}

void PhotonManager::OnDestroy() {
  StopOpponentWait();
  if (fallback_) StopCoroutine(fallback_);
  fallback_ = {};
  // Tests client_ directly, because client() would fetch the engine's client just to tear it down.
  // The listener is removed first, so this object does not react to its own Disconnect.
  if (client_) {
    client_->RemoveListener(this);
    client_->Disconnect();
  }
  GameController<PhotonManager>::OnDestroy();
}

// [SECTION] load stages

void PhotonManager::RetrievePhotonToken(LoadStage& stage) {
  if (services().IsBackendOffline()) {
    // Without a backend, the token saved by the last successful request is reused.
    photonToken = engine::PlayerPrefs::GetString(TokenPreference);
    MakeLocalPlayer();
    stage.Complete();
    return;
  }
  LogInfo("Retrieving Photon Token...");
  // The answer may arrive after this object is destroyed. The callbacks test this reference before
  // they touch any member.
  engine::Ref<PhotonManager> self(this);
  LoadStage* running = &stage;
  // A reload while the request runs starts a new one; the old answer is then ignored.
  const std::uint64_t request = ++token_request_;
  services().RequestRelayToken(
      relayApplicationId,
      [self, running, request](const std::string& token) {
        if (!self || self->token_request_ != request) return;
        self->LogInfo("Photon Token Retrieved!");
        self->photonToken = token;
        self->MakeLocalPlayer();
        engine::PlayerPrefs::SetString(TokenPreference, token);
        running->Complete();
      },
      [self, request](const std::string& message) {
        if (!self || self->token_request_ != request) return;
        // The stage stays incomplete: start-up waits at the loading window, which shows the
        // error.
        self->LogError("Photon Token Error: {0}", message);
        self->LoadError("Photon Token Error: {0}", message);
      });
}

void PhotonManager::ApplyRelaySettings(LoadStage& stage) {
  relay::RelayClient& c = client();
  const std::string playerId = services().PlayerID();
  // The search depends on this: JoinRandomRoom is called only from OnJoinedLobby.
  c.SetAutoJoinLobby(true);
  c.SetSendRate(SendRate);
  c.SetSerializationRate(SerializationRate);
  // A leaver's views stay in the room by default, which is what the match needs.
  c.SetAuthValues({{"username", playerId}, {"token", photonToken}});
  c.SetUserId(playerId);
  stage.Complete();
}

// [SECTION] players

void PhotonManager::MakeLocalPlayer() {
  relay::Player record;
  // Inside a room the relay's own record is used, since it carries the actor number; otherwise
  // only the player ID is filled in.
  if (const relay::Player* inRoom = client().localPlayer())
    record = *inRoom;
  else
    record.userId = services().PlayerID();
  record.isLocal = true;
  // An existing player is overwritten in place, so pointers handed out by LocalPlayer() or
  // Players() stay valid.
  if (local_player_) {
    *local_player_ = GamePlayer(record);
    return;
  }
  players_.insert(players_.begin(), std::make_unique<GamePlayer>(record));
  local_player_ = players_.front().get();
}

void PhotonManager::RefreshLocalPlayer() {
  // The record is a copy: take the actor number this room gave us.
  if (local_player_ && client().localPlayer()) MakeLocalPlayer();
}

std::vector<GamePlayer*> PhotonManager::Players() const {
  std::vector<GamePlayer*> list;
  list.reserve(players_.size());
  for (const auto& p : players_) list.push_back(p.get());
  return list;
}

GamePlayer* PhotonManager::GetPlayerByTeam(Team team) const {
  // Blue always means the player on this device. Any other value, Neutral and masks included,
  // gives the opponent, which is null while none is matched.
  return team == Team::Blue ? local_player_ : other_player_;
}

bool PhotonManager::PlayerExists(const std::string& playerId) const {
  for (const auto& p : players_) {
    if (p->ID() == playerId) return true;
  }
  return false;
}

// Logs an error on a miss, so use PlayerExists to probe for an ID that may be absent.
GamePlayer* PhotonManager::GetPlayerByID(const std::string& playerId) const {
  for (const auto& p : players_) {
    if (p->ID() == playerId) return p.get();
  }
  LogError("There is no player mapped with ID {0}", playerId);
  return nullptr;
}

GamePlayer* PhotonManager::GetPlayerByActorID(int actorId) const {
  // In offline mode every actor number resolves to the local player. client_ is read directly
  // because this const method cannot call client(), and it may still be null.
  if (client_ && client_->offlineMode()) return local_player_;
  for (const auto& p : players_) {
    if (p->ActorID() == actorId) return p.get();
  }
  LogError("There is no player mapped with ActorID {0}", actorId);
  return nullptr;
}

// [SECTION] search

void PhotonManager::SearchGame() {
  LogInfo("Searching Game...");
  // Raised before the reset below, so handlers still see the flags of the previous search.
  OnSearchGameStarted().Raise(this);
  if (!game_finished_subscribed_)
    game_finished_subscribed_ = services().SubscribeGameFinished(*this);
  StopOpponentWait();
  if (fallback_) StopCoroutine(fallback_);
  fallback_ = {};
  searching_ = true;
  matched_ = false;
  relay::RelayClient& c = client();
  c.SetOfflineMode(false);
  // The search flag is already set here, but OnDisconnected ignores a ClientDisconnect, so closing
  // the old connection does not trigger the computer fallback.
  if (c.state() != relay::ClientState::Disconnected) c.Disconnect();
  // A transport factory takes the place of host and port. relayPort has to lie within 0 to 65535,
  // because the cast would turn 65536 into 0.
  const bool started =
      transport_factory_ ? c.Connect(transport_factory_(), GameVersion)
                         : c.Connect(relayHost, static_cast<std::uint16_t>(relayPort), GameVersion);
  if (!started) {
    LogError("The relay connection could not be started");
    StartComputerFallback();
  }
}

void PhotonManager::CancelSearchGame() {
  LogInfo("Cancel Searching Game...");
  StopOpponentWait();
  // A fallback already on its way would still start a computer match: stop it too.
  if (fallback_) StopCoroutine(fallback_);
  fallback_ = {};
  // Cleared before Disconnect, so callbacks that still arrive from this connection cannot continue
  // the search.
  searching_ = false;
  client().Disconnect();
  OnSearchGameCancelled().Raise(this);
}

void PhotonManager::OnJoinedLobby() {
  if (!searching_) return;
  if (IsTutorialMatch(services().TutorialStep())) {
    // With the fallback pending, a later OnJoinedRoom returns early and no wait for an opponent
    // starts. ComputerFallback then leaves the room again.
    CreateGameRoom();
    StartComputerFallback();
    return;
  }
  client().JoinRandomRoom(MaxPlayers);
}

void PhotonManager::OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {
  // A pending fallback means the search is already ending, so no new room is created for it.
  if (!searching_ || fallback_) return;
  LogInfo("OnJoinRandomFailed");
  LogInfo("Creating Game Room...");
  CreateGameRoom();
}

void PhotonManager::CreateGameRoom() {
  client().CreateRoom("", relay::RoomOptions{MaxPlayers, PlayerTtlMs, true});
}

void PhotonManager::OnJoinedRoom() {
  // Done ahead of the early return, because the actor number is needed in offline rooms as well.
  RefreshLocalPlayer();
  if (client().offlineMode() || !searching_ || fallback_) return;
  CheckRoom();
}

void PhotonManager::OnPlayerEnteredRoom(const relay::Player& /*player*/) {
  if (client().offlineMode() || !searching_ || fallback_) return;
  CheckRoom();
}

// Runs for our own entry and for the opponent's. The player who joins second sees 2 of 2 and
// completes at once; the creator sees 1 of 2, starts the wait, and completes when the other player
// enters.
void PhotonManager::CheckRoom() {
  const relay::Room* room = client().currentRoom();
  if (!room) return;
  if (room->playerCount() >= room->maxPlayers) {
    SearchCompleted();
    return;
  }
  // A wait that is already running keeps its original deadline.
  if (opponent_wait_) return;
  LogInfo("Waiting for opponent to start the game...");
  StartOpponentWait();
}

void PhotonManager::SearchCompleted() {
  const std::vector<relay::Player> others = client().otherPlayers();
  if (others.empty()) {
    LogError("The room is full but holds no other player");
    return;
  }
  LogInfo("Game Found!");
  // Left running, the wait would start a computer match on top of the one just found.
  StopOpponentWait();
  searching_ = false;
  matched_ = true;
  // players_ owns the opponents, so a leftover one is erased while other_player_ still identifies
  // it; the pointer is replaced just below.
  if (other_player_) {
    std::erase_if(players_, [this](const auto& p) { return p.get() == other_player_; });
  }
  players_.push_back(std::make_unique<GamePlayer>(others.front()));
  other_player_ = players_.back().get();
  // Both events come after the player list and flags are updated, so handlers can already use
  // OtherPlayer().
  OnOpponentReadyToLoad().Raise(this);
  OnSearchGameCompleted().Raise(this);
}

void PhotonManager::StartOpponentWait() {
  opponent_wait_ = StartCoroutine(WaitForOpponent());
}

void PhotonManager::StopOpponentWait() {
  if (opponent_wait_) StopCoroutine(opponent_wait_);
  opponent_wait_ = {};
}

engine::Routine PhotonManager::WaitForOpponent() {
  co_await engine::WaitForSeconds{MAX_SEARCH_TIME};
  // This routine is about to end, so it drops its own handle; otherwise IsWaitingForOpponent()
  // would stay true and ComputerFallback would try to stop it.
  opponent_wait_ = {};
  LogInfo("{0} seconds passed. Creating Offline Game with AI...",
          static_cast<int>(MAX_SEARCH_TIME));
  StartComputerFallback();
}

void PhotonManager::StartComputerFallback() {
  // Several triggers can hit the same search, for example a failed connection followed by a
  // disconnect; only the first starts a fallback.
  if (fallback_) return;
  fallback_ = StartCoroutine(ComputerFallback());
}

engine::Routine PhotonManager::ComputerFallback() {
  // Relay callbacks lead here, so the wait lets them return before the client is disconnected. It
  // also leaves CancelSearchGame time to stop the fallback.
  co_await engine::WaitForEndOfFrame{};
  // Emptied at once, since a handle left set would block the fallback of later searches.
  fallback_ = {};
  StopOpponentWait();
  searching_ = false;
  isBot = true;
  relay::RelayClient& c = client();
  // Leave the room first, so that it closes: an opponent joining right now is told at once
  // that we left instead of waiting for a player who is playing the computer.
  if (c.inRoom() && !c.offlineMode()) c.LeaveRoom();
  c.Disconnect();
  services().LoadRegularAIGame();
  services().HideSearchWindow();
  // OnSearchGameCompleted is not raised on this path; it is reserved for a match with another
  // player.
  OnOpponentReadyToLoad().Raise(this);
}

// [SECTION] connection and opponent

void PhotonManager::OnConnectionFailed(relay::DisconnectCause cause) {
  if (!searching_) return;
  LogInfo("Relay connection failed ({0}): playing against the computer",
          relay::DisconnectCauseName(cause));
  StartComputerFallback();
}

void PhotonManager::OnDisconnected(relay::DisconnectCause cause) {
  // Our own Disconnect calls end here, whether from a cancel, a fallback or a finished match.
  if (cause == relay::DisconnectCause::ClientDisconnect) return;
  if (searching_) {
    // Refused or lost while searching: the player gets a match against the computer rather
    // than a search that can never complete.
    LogInfo("Relay connection ended while searching ({0}): playing against the computer",
            relay::DisconnectCauseName(cause));
    StartComputerFallback();
    return;
  }
  if (matched_ && other_player_ && !isOpponentDisconnected) {
    engine::Debug::Log(std::string("Relay connection lost during the match: ") +
                       relay::DisconnectCauseName(cause));
    isOpponentDisconnected = true;
    OnOpponentDisconnected().Raise(this);
  }
}

void PhotonManager::OnPlayerActivityChanged(const relay::Player& player) {
  if (player.isLocal || !matched_) return;
  if (!player.isInactive) {
    // Back within the room's time-to-live: the match goes on.
    LogInfo("Opponent is back: {0}", player.userId);
    return;
  }
  // An opponent who goes inactive while the match is not yet playing is not reported here;
  // OnPlayerLeftRoom does so if they leave for good.
  if (!services().IsPlaying()) return;
  ReportOpponentDisconnected(player);
}

void PhotonManager::OnPlayerLeftRoom(const relay::Player& player) {
  if (player.isLocal || !matched_ || !other_player_) return;
  if (player.actorNumber != other_player_->ActorID()) return;
  // Gone for good: the match cannot go on, whether it plays or is still loading (its ready
  // barriers then end it with this flag set).
  ReportOpponentDisconnected(player);
}

void PhotonManager::ReportOpponentDisconnected(const relay::Player& player) {
  // An opponent who goes inactive and later drops out of the room reaches this twice; the flag
  // lets only the first report through until GameFinished clears it.
  if (isOpponentDisconnected) return;
  engine::Debug::Log("Opponent disconnected: " + player.userId + " | " + Describe(player));
  isOpponentDisconnected = true;
  OnOpponentDisconnected().Raise(this);
}

void PhotonManager::GameFinished() {
  StopOpponentWait();
  if (fallback_) StopCoroutine(fallback_);
  fallback_ = {};
  searching_ = false;
  // Reset before Disconnect, so the closing connection is not reported as a lost opponent. The
  // local player stays in players_ for the next search.
  matched_ = false;
  client().Disconnect();
  if (other_player_) {
    std::erase_if(players_, [this](const auto& p) { return p.get() == other_player_; });
    other_player_ = nullptr;
  }
  isBot = false;
  isOpponentDisconnected = false;
}

}  // namespace game
