/*
 * Drives one relay session from the client side, fed by Service(), which polls the transport,
 * decodes packets through the reliable channel and passes each message to Handle(). Handle() moves
 * the connection state, keeps the room copy current and raises listener callbacks, while calls and
 * states go on to HandleCall() and HandleState(). In the other direction SendCall() and
 * SerializeViews() build messages that Send() frames and queues on the transport. Callbacks run in
 * the middle of this work and may end the connection or change the room, so connection_ is bumped
 * on such a change and compared after callbacks. Offline mode skips the transport and feeds the
 * same room and dispatch code directly.
 */
#include "platform/relay/relay_client.h"

#include <cassert>
#include <chrono>
#include <iostream>

#include "platform/relay/enet_transport.h"

namespace relay {
namespace proto = relay::protocol;

namespace {

// How long a closed transport is still polled so its goodbye can go out before it is destroyed.
constexpr double kGoodbyeFlushSeconds = 3.0;
// Number of time answers wanted at the fast request pace before the normal interval applies.
constexpr int kInitialTimeSamples = 4;
constexpr std::size_t kStateBatchBudget = 8 * 1024;  // split bigger batches (rare)
// Must not be 0, because localActor_ == 0 stands for "not in a room".
constexpr std::int32_t kOfflineActor = 1;

// A steady clock is used because timeouts and rates compare differences; a wall clock that is set
// back or forward would fire or stall them.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The returned pointers are string literals, so callers may keep them. The switch has no default,
// which lets compilers warn when a new cause lacks a name; the final return covers values outside
// the enum.
const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
      return "None";
    case DisconnectCause::ClientDisconnect:
      return "ClientDisconnect";
    case DisconnectCause::ServerDisconnect:
      return "ServerDisconnect";
    case DisconnectCause::Timeout:
      return "Timeout";
    case DisconnectCause::ConnectFailed:
      return "ConnectFailed";
    case DisconnectCause::InvalidAuthentication:
      return "InvalidAuthentication";
    case DisconnectCause::InvalidVersion:
      return "InvalidVersion";
    case DisconnectCause::ProtocolError:
      return "ProtocolError";
  }
  return "Unknown";
}

RelayClientDef DefaultRelayClientDef() {
  return RelayClientDef{};
}

// An empty `clock` falls back to SteadySeconds. A caller's clock must return seconds and never run
// backwards, since every timeout and rate here is a difference of two readings.
RelayClient::RelayClient(RelayClientDef def, ClockFn clock)
    : def_(def), clockFn_(clock ? std::move(clock) : ClockFn(SteadySeconds)) {
  sessionStart_ = Now();
}

// Says goodbye with a single flush and raises no callbacks. Transports still in closing_ are
// destroyed with the client without waiting out their flush time.
RelayClient::~RelayClient() {
  if (transport_) transport_->Disconnect();
  if (transport_) transport_->Flush();
}

// Without a log function, Info messages are dropped and the other levels go to stderr.
void RelayClient::Log(LogLevel level, const std::string& text) {
  if (log_) {
    log_(level, text);
  } else if (level != LogLevel::Info) {
    std::cerr << "[relay] " << text << "\n";
  }
}

// Listeners are held as plain pointers and not owned, so a listener must be removed before it is
// destroyed. Null and duplicates are ignored, so adding twice still gives one callback per event.
void RelayClient::AddListener(RelayListener* listener) {
  if (listener != nullptr &&
      std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void RelayClient::RemoveListener(RelayListener* listener) {
  std::erase(listeners_, listener);
}

// The rate is used as the divisor in 1.0 / sendRate, so 0 must never get in. A value out of range
// is logged and the old rate stays: 100 gives a flush every 0.01 s at most, 1000 every 0.001 s.
void RelayClient::SetSendRate(int perSecond) {
  if (perSecond < 1 || perSecond > 1000) {
    Log(LogLevel::Warning,
        "send rate must be 1 to 1000 per second; kept " + std::to_string(def_.sendRate));
    return;
  }
  def_.sendRate = perSecond;
}

void RelayClient::SetSerializationRate(int perSecond) {
  if (perSecond < 1 || perSecond > 1000) {
    Log(LogLevel::Warning, "serialization rate must be 1 to 1000 per second; kept " +
                               std::to_string(def_.serializationRate));
    return;
  }
  def_.serializationRate = perSecond;
}

// [SECTION] connection

bool RelayClient::Connect(std::unique_ptr<Transport> transport, std::string gameVersion) {
  if (offline_) {
    Log(LogLevel::Warning, "Connect ignored in offline mode; leave it first");
    return false;
  }
  // Disconnected is the only state that allows a new connect; a running connection must be ended
  // first, so its transport is not replaced without a goodbye.
  if (state_ != ClientState::Disconnected) {
    Log(LogLevel::Warning, "Connect ignored: already connected or connecting");
    return false;
  }
  if (!transport) return false;
  gameVersion_ = std::move(gameVersion);
  transport_ = std::move(transport);
  auto channelDef = protocol::DefaultReliableChannelDef();
  // The channel has to know whether the link already keeps reliable packets in order, so the
  // transport is asked before the channel is built. Both are made anew for each connection and no
  // sequence state carries over.
  channelDef.orderedLink = transport_->DeliversReliableInOrder();
  channel_.emplace(channelDef);
  // Marks a new connection for code further up the stack. If a callback disconnects and
  // reconnects, state_ alone might not reveal it, but the counter moves, for example from 5 to 6
  // to 7.
  ++connection_;
  everConnected_ = false;
  pendingCause_ = DisconnectCause::None;
  clock_.Reset();
  sessionStart_ = Now();
  timeSamples_ = 0;
  // Far in the past, so the first time request goes out as soon as the client is Connected.
  lastTimeRequest_ = -1e9;
  connectStarted_ = lastHeard_ = Now();
  state_ = ClientState::Connecting;
  if (!transport_->Connect()) {
    Log(LogLevel::Warning, "the transport could not start connecting");
    transport_.reset();
    channel_.reset();
    // The state is put back by hand rather than through EndConnection(), which would run the
    // callbacks inside Connect(). Queuing the cause lets the caller return first and hear of it
    // from Service().
    state_ = ClientState::Disconnected;
    queuedDisconnects_.push_back(DisconnectCause::ConnectFailed);
    return true;  // the failure is reported through the callbacks, as for a refused connect
  }
  return true;
}

bool RelayClient::Connect(const std::string& host, std::uint16_t port, std::string gameVersion) {
  return Connect(std::make_unique<EnetTransport>(host, port), std::move(gameVersion));
}

void RelayClient::Disconnect() {
  // Offline there is no transport to close, so this only leaves offline mode; nothing is queued
  // and no OnDisconnected follows.
  if (offline_) return SetOfflineMode(false);
  if (state_ == ClientState::Disconnected) return;
  if (transport_) {
    transport_->Disconnect();
    transport_->Flush();
    // The transport is moved out before EndConnection(), which resets transport_ and would
    // otherwise destroy it with its goodbye still pending. Service() keeps polling it from
    // closing_.
    closing_.emplace_back(std::move(transport_), Now());
  }
  EndConnection(DisconnectCause::ClientDisconnect);
}

// Drops the transport, channel and room first and notifies afterwards, so listeners already see a
// Disconnected client and can call Connect() from the callback. A cause before the transport ever
// connected raises OnConnectionFailed; a later Timeout or ServerDisconnect raises
// OnConnectionLost; OnDisconnected follows in both cases. A refused token or version after
// connecting raises just OnDisconnected here.
void RelayClient::EndConnection(DisconnectCause cause) {
  // Read before anything is notified, because a listener that reconnects sets everConnected_ back
  // to false.
  const bool failedFirst = !everConnected_;
  transport_.reset();
  channel_.reset();
  ++connection_;
  state_ = ClientState::Disconnected;
  inLobby_ = false;
  ClearRoom();
  if (cause == DisconnectCause::ClientDisconnect) {
    queuedDisconnects_.push_back(cause);  // delivered from the next Service(), like the others
    return;
  }
  if (failedFirst) {
    Notify([&](RelayListener& l) { l.OnConnectionFailed(cause); });
  } else if (cause == DisconnectCause::Timeout || cause == DisconnectCause::ServerDisconnect) {
    Notify([&](RelayListener& l) { l.OnConnectionLost(cause); });
  }
  Notify([&](RelayListener& l) { l.OnDisconnected(cause); });
}

// Frames the message through the channel and hands it to the transport, which sends it on the next
// flush. Without a connection the message is dropped silently, so public methods check the state
// first. The channel counts time in milliseconds, hence the factor 1000.
void RelayClient::Send(const proto::Message& message, bool reliable) {
  if (!transport_ || !channel_) return;
  transport_->Send(channel_->Send(message, reliable, Now() * 1000.0), reliable);
}

// The order matters: old goodbyes and queued disconnects first, then incoming events, then
// timeouts, and last the outgoing traffic. Polling before the timeout checks means that a packet
// which waited through a long frame still counts as a sign of life.
void RelayClient::Service() {
  const double now = Now();
  // Goodbyes still flushing.
  for (auto& [t, since] : closing_) {
    std::vector<TransportEvent> ignored;
    t->Poll(ignored);
    for (const auto& e : ignored) {
      // Backdating the entry makes the erase below drop it at once: now + 1e9 is far above the 3
      // second limit.
      if (e.type == TransportEvent::Type::Disconnected) since = -1e9;
    }
  }
  std::erase_if(closing_, [&](const auto& c) { return now - c.second > kGoodbyeFlushSeconds; });

  if (!queuedDisconnects_.empty()) {
    // Taken out of the member before the callbacks run. A listener that calls Disconnect() or a
    // failing Connect() adds to queuedDisconnects_, and that entry waits for the next Service()
    // instead of changing the list being walked.
    const auto queued = std::move(queuedDisconnects_);
    queuedDisconnects_.clear();
    for (DisconnectCause cause : queued) {
      if (cause == DisconnectCause::ConnectFailed) {
        Notify([&](RelayListener& l) { l.OnConnectionFailed(cause); });
      }
      Notify([&](RelayListener& l) { l.OnDisconnected(cause); });
    }
  }

  if (!transport_) return;
  const std::uint64_t connection = connection_;
  std::vector<TransportEvent> events;
  transport_->Poll(events);
  for (TransportEvent& e : events) {
    HandleEvent(e);
    // The remaining events belong to the old transport; handling them would apply them to a
    // different connection or to none.
    if (connection_ != connection) return;  // a callback ended or replaced the connection
  }

  // connectStarted_ was set again when the transport connected, so the limit covers only the wait
  // for the relay's answer, not the time spent connecting.
  if (state_ == ClientState::Authenticating && now - connectStarted_ > def_.authTimeout) {
    Log(LogLevel::Warning, "the relay did not answer the authentication");
    return EndConnection(DisconnectCause::Timeout);
  }
  if (state_ == ClientState::Connected && now - lastHeard_ > def_.silenceTimeout) {
    Log(LogLevel::Warning, "the relay went silent");
    return EndConnection(DisconnectCause::Timeout);
  }
  if (!transport_ || !channel_) return;
  // Lets the channel do its timed work, such as resends; the frames it hands back are ready to
  // send and skip Send(), which would frame them a second time.
  channel_->Tick(now * 1000.0, [this](std::vector<std::uint8_t> frame, bool reliable) {
    transport_->Send(std::move(frame), reliable);
  });

  if (state_ == ClientState::Connected) {
    // timeSamples_ counts answers, not requests, so the 0.05 s pace lasts until 4 answers have
    // arrived, even if some requests are lost. After that one request per timeSyncInterval also
    // keeps lastHeard_ fresh on an otherwise quiet link.
    const double interval = timeSamples_ < kInitialTimeSamples ? 0.05 : def_.timeSyncInterval;
    if (now - lastTimeRequest_ >= interval) {
      lastTimeRequest_ = now;
      Send(proto::TimeRequest{now}, false);
    }
    // At most one run per Service() and no catching up: with a rate of 100 and 60 frames per
    // second, states are written 60 times per second.
    if (room_ && now - lastSerialize_ >= 1.0 / def_.serializationRate) {
      lastSerialize_ = now;
      SerializeViews();
    }
  }
  // Comes after the views are serialized, so fresh states can leave in this same call. Between
  // flushes, sent messages wait in the transport, which bounds added delay to about 1 / sendRate
  // plus a frame.
  if (now - lastFlush_ >= 1.0 / def_.sendRate) {
    lastFlush_ = now;
    transport_->Flush();
  }
}

void RelayClient::HandleEvent(TransportEvent& event) {
  switch (event.type) {
    case TransportEvent::Type::Connected: {
      // A repeated or late Connected event must not restart the authentication.
      if (state_ != ClientState::Connecting) return;
      state_ = ClientState::Authenticating;
      everConnected_ = true;
      connectStarted_ = lastHeard_ = Now();
      Notify([](RelayListener& l) { l.OnConnected(); });
      // OnConnected may have called Disconnect(), in which case no Hello may go out.
      if (state_ != ClientState::Authenticating) return;
      Send(proto::Hello{gameVersion_, auth_});
      // Flushed at once so the authentication does not wait for the send rate.
      transport_->Flush();
      return;
    }
    case TransportEvent::Type::Disconnected: {
      // A cause noted earlier wins. Otherwise a close before the transport ever connected is
      // ConnectFailed, and later the transport's timedOut flag decides between Timeout and
      // ServerDisconnect.
      DisconnectCause cause = pendingCause_;
      if (cause == DisconnectCause::None) {
        cause = !everConnected_  ? DisconnectCause::ConnectFailed
                : event.timedOut ? DisconnectCause::Timeout
                                 : DisconnectCause::ServerDisconnect;
      }
      return EndConnection(cause);
    }
    case TransportEvent::Type::Received: {
      std::vector<proto::Message> messages;
      std::string why;
      // One packet can yield no messages, or several when it fills a gap. A packet that fails to
      // decode is counted and dropped but does not end the connection, and it does not refresh
      // lastHeard_.
      if (!channel_ || !channel_->Receive(event.data, Now() * 1000.0, messages, &why)) {
        ++stats_.malformedPackets;
        Log(LogLevel::Warning, "ignored a malformed packet from the relay: " + why);
        return;
      }
      lastHeard_ = Now();
      const std::uint64_t connection = connection_;
      for (proto::Message& m : messages) {
        Handle(m);
        if (connection_ != connection) return;
      }
      return;
    }
  }
}

// Applies one message to the client's state and then notifies. State changes come before the
// callbacks so that listeners read the new values, and after a callback nothing more is touched
// without checking that the connection or room is still the same. Offline, CreateRoom() calls this
// too with a message it built itself.
void RelayClient::Handle(proto::Message& message) {
  if (auto* m = std::get_if<proto::HelloResult>(&message)) {
    // An answer counts only while one is awaited; a second HelloResult would otherwise raise the
    // connect callbacks again.
    if (state_ != ClientState::Authenticating) return;
    if (m->status == proto::HelloStatus::Ok) {
      state_ = ClientState::Connected;
      const std::uint64_t connection = connection_;
      Notify([](RelayListener& l) { l.OnCustomAuthenticationResponse(); });
      if (connection_ != connection) return;
      Notify([](RelayListener& l) { l.OnConnectedToMaster(); });
      if (state_ == ClientState::Connected && def_.autoJoinLobby) JoinLobby();
      return;
    }
    Log(LogLevel::Warning, "the relay refused the connection: " + m->message);
    // The relay's status is turned into the cause that listeners get; a refusal that is neither a
    // version nor a token problem counts as ServerDisconnect.
    pendingCause_ =
        m->status == proto::HelloStatus::InvalidVersion ? DisconnectCause::InvalidVersion
        : m->status == proto::HelloStatus::InvalidToken ? DisconnectCause::InvalidAuthentication
                                                        : DisconnectCause::ServerDisconnect;
    if (m->status == proto::HelloStatus::InvalidToken) {
      const std::uint64_t connection = connection_;
      Notify([&](RelayListener& l) { l.OnCustomAuthenticationFailed(m->message); });
      if (connection_ != connection) return;
    }
    // The relay closes the connection; do not wait for it.
    if (transport_) {
      transport_->Disconnect();
      closing_.emplace_back(std::move(transport_), Now());
    }
    return EndConnection(pendingCause_);
  }
  // inLobby_ follows the relay's answers, not the request: JoinLobby() returning true means only
  // that the request was sent.
  if (std::holds_alternative<proto::LobbyJoined>(message)) {
    inLobby_ = true;
    return Notify([](RelayListener& l) { l.OnJoinedLobby(); });
  }
  if (std::holds_alternative<proto::LobbyLeft>(message)) {
    inLobby_ = false;
    return Notify([](RelayListener& l) { l.OnLeftLobby(); });
  }
  if (auto* m = std::get_if<proto::RoomOpFailed>(&message)) {
    const int code = static_cast<int>(m->code);
    switch (m->op) {
      case proto::RoomOp::JoinRandom:
        return Notify([&](RelayListener& l) { l.OnJoinRandomFailed(code, m->message); });
      case proto::RoomOp::Create:
        return Notify([&](RelayListener& l) { l.OnCreateRoomFailed(code, m->message); });
      case proto::RoomOp::Join:
        return Notify([&](RelayListener& l) { l.OnJoinRoomFailed(code, m->message); });
    }
    return;
  }
  if (auto* m = std::get_if<proto::RoomJoined>(&message)) {
    EnterRoom(*m);
    const std::uint64_t connection = connection_;
    if (m->created) Notify([](RelayListener& l) { l.OnCreatedRoom(); });
    // OnCreatedRoom may have left or disconnected; OnJoinedRoom must not then announce a room that
    // is gone.
    if (connection_ != connection || !room_) return;
    return Notify([](RelayListener& l) { l.OnJoinedRoom(); });
  }
  if (auto* m = std::get_if<proto::PlayerEntered>(&message)) {
    // A player already listed is ignored, which keeps actor numbers unique in the list.
    if (!room_ || room_->GetPlayer(m->player.actor) != nullptr) return;
    Player p{m->player.actor, m->player.userId, false, m->player.inactive, false};
    room_->players.push_back(p);
    // The list stays sorted by actor number, as EnterRoom() builds it. The sort moves elements, so
    // the player is looked up again below rather than reached through an old pointer.
    std::sort(room_->players.begin(), room_->players.end(),
              [](const Player& a, const Player& b) { return a.actorNumber < b.actorNumber; });
    RefreshMasterFlags();
    // Listeners get a copy, because a callback that leaves the room destroys the list the original
    // lives in.
    const Player copy = *room_->GetPlayer(p.actorNumber);
    return Notify([&](RelayListener& l) { l.OnPlayerEnteredRoom(copy); });
  }
  if (auto* m = std::get_if<proto::PlayerLeft>(&message)) {
    if (!room_) return;
    const Player* p = room_->GetPlayer(m->actor);
    if (p == nullptr) return;
    // Copied before the erase, which invalidates `p`.
    const Player copy = *p;
    std::erase_if(room_->players, [&](const Player& x) { return x.actorNumber == m->actor; });
    // Forgets the sender's last batch number, so that if the same actor number shows up again its
    // numbering may start afresh.
    lastBatchFrom_.erase(m->actor);
    return Notify([&](RelayListener& l) { l.OnPlayerLeftRoom(copy); });
  }
  if (auto* m = std::get_if<proto::PlayerActivity>(&message)) {
    if (!room_) return;
    for (Player& p : room_->players) {
      // Notifies only on a real change; a repeated message with the same value does nothing.
      if (p.actorNumber == m->actor && p.isInactive != m->inactive) {
        p.isInactive = m->inactive;
        const Player copy = p;
        return Notify([&](RelayListener& l) { l.OnPlayerActivityChanged(copy); });
      }
    }
    return;
  }
  if (auto* m = std::get_if<proto::MasterChanged>(&message)) {
    // A master who is not in the list is ignored and the old one stays, so masterActor set here
    // names a known player.
    if (!room_ || room_->GetPlayer(m->actor) == nullptr) return;
    room_->masterActor = m->actor;
    RefreshMasterFlags();
    const Player copy = *room_->GetPlayer(m->actor);
    return Notify([&](RelayListener& l) { l.OnMasterClientSwitched(copy); });
  }
  if (std::holds_alternative<proto::LeftRoom>(message)) {
    if (!room_) return;
    ClearRoom();
    const std::uint64_t connection = connection_;
    Notify([](RelayListener& l) { l.OnLeftRoom(); });
    // OnLeftRoom may have reconnected, gone offline or entered another room; the lobby is joined
    // only if none of that happened.
    if (connection_ == connection && state_ == ClientState::Connected && def_.autoJoinLobby &&
        !room_) {
      JoinLobby();
    }
    return;
  }
  if (auto* m = std::get_if<proto::CallEvent>(&message)) return HandleCall(*m);
  if (auto* m = std::get_if<proto::StateEvent>(&message)) return HandleState(*m);
  if (auto* m = std::get_if<proto::TimeResponse>(&message)) {
    // The sample needs three times: when the request left and when the answer arrived, both on the
    // local clock, and the relay's time in between.
    clock_.AddSample(m->clientTime, m->serverTime, Now());
    ++timeSamples_;
    return;
  }
  if (auto* m = std::get_if<proto::ErrorNotice>(&message)) {
    return Log(LogLevel::Warning, "the relay reports: " + m->message);
  }
  // Message types not handled above are requests that a client sends, so receiving one counts as
  // malformed.
  ++stats_.malformedPackets;
  Log(LogLevel::Warning,
      std::string("ignored a request message from the relay: ") + proto::MessageName(message));
}

// [SECTION] lobby and rooms

bool RelayClient::JoinLobby() {
  if (offline_) {
    inLobby_ = true;
    Notify([](RelayListener& l) { l.OnJoinedLobby(); });
    return true;
  }
  if (state_ != ClientState::Connected) {
    Log(LogLevel::Warning, "JoinLobby needs a connection to the relay");
    return false;
  }
  Send(proto::JoinLobby{});
  return true;
}

bool RelayClient::LeaveLobby() {
  if (offline_) {
    inLobby_ = false;
    Notify([](RelayListener& l) { l.OnLeftLobby(); });
    return true;
  }
  if (state_ != ClientState::Connected) return false;
  Send(proto::LeaveLobby{});
  return true;
}

bool RelayClient::JoinRandomRoom(std::uint8_t maxPlayers) {
  // Offline there is nothing to search, so a random join creates the one-player room; the
  // `maxPlayers` argument has no effect there.
  if (offline_) return CreateRoom("", RoomOptions{1, 0, true});
  if (state_ != ClientState::Connected || room_) {
    Log(LogLevel::Warning, "JoinRandomRoom needs a connection and no current room");
    return false;
  }
  Send(proto::JoinRandomRoom{maxPlayers});
  return true;
}

bool RelayClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (name.size() > proto::kMaxNameLength) {
    Log(LogLevel::Warning, "room name too long");
    return false;
  }
  if (offline_) {
    if (room_) {
      Log(LogLevel::Warning, "CreateRoom: already in the offline room");
      return false;
    }
    // Builds the answer the relay would give and runs it through Handle(), so offline and online
    // rooms are set up by the same code and raise OnCreatedRoom and OnJoinedRoom in the same
    // order.
    proto::RoomJoined joined;
    joined.name = name.empty() ? "offline room" : name;
    joined.maxPlayers = 1;
    joined.localActor = kOfflineActor;
    joined.masterActor = kOfflineActor;
    joined.created = true;
    joined.players.push_back(proto::PlayerInfo{kOfflineActor, userId_, false});
    proto::Message message(std::move(joined));
    Handle(message);
    return true;
  }
  if (state_ != ClientState::Connected || room_) {
    Log(LogLevel::Warning, "CreateRoom needs a connection and no current room");
    return false;
  }
  // True means the request was sent. The outcome comes later as OnJoinedRoom or
  // OnCreateRoomFailed, and room_ stays empty until then.
  Send(proto::CreateRoom{name, options.maxPlayers, options.playerTtlMs, options.publishUserIds});
  return true;
}

bool RelayClient::JoinRoom(const std::string& name) {
  if (offline_) return CreateRoom(name, RoomOptions{1, 0, true});
  if (state_ != ClientState::Connected || room_ || name.empty() ||
      name.size() > proto::kMaxNameLength) {
    Log(LogLevel::Warning, "JoinRoom needs a connection, no current room and a room name");
    return false;
  }
  Send(proto::JoinRoom{name});
  return true;
}

bool RelayClient::LeaveRoom() {
  if (!room_) return false;
  if (offline_) {
    ClearRoom();
    Notify([](RelayListener& l) { l.OnLeftRoom(); });
    return true;
  }
  // room_ stays set until the relay answers with LeftRoom, so calls and states are still handled
  // in the meantime.
  Send(proto::LeaveRoom{});
  return true;
}

// Replaces the whole room copy, so nothing of an earlier room survives. lastSequence_ starts at
// the relay's last number: if that is 41, the first server-ordered call expected is 42. Batch
// numbers are cleared because senders are known by actor number, which means someone else in
// another room.
void RelayClient::EnterRoom(const proto::RoomJoined& joined) {
  Room room;
  room.name = joined.name;
  room.maxPlayers = joined.maxPlayers;
  room.playerTtlMs = joined.playerTtlMs;
  room.masterActor = joined.masterActor;
  for (const proto::PlayerInfo& p : joined.players) {
    room.players.push_back(Player{p.actor, p.userId, p.actor == joined.localActor, p.inactive,
                                  p.actor == joined.masterActor});
  }
  std::sort(room.players.begin(), room.players.end(),
            [](const Player& a, const Player& b) { return a.actorNumber < b.actorNumber; });
  room_ = std::move(room);
  localActor_ = joined.localActor;
  inLobby_ = false;
  lastSequence_ = joined.lastCallSequence;
  offlineSequence_ = 0;
  lastBatchFrom_.clear();
  nextViewInBlock_ = 1;
}

void RelayClient::ClearRoom() {
  room_.reset();
  localActor_ = 0;
  lastBatchFrom_.clear();
}

// Recomputes the flag for the whole list, so exactly the player matching masterActor carries it
// and the previous master loses it.
void RelayClient::RefreshMasterFlags() {
  if (!room_) return;
  for (Player& p : room_->players) p.isMasterClient = p.actorNumber == room_->masterActor;
}

// The pointer leads into the room's player list and goes stale once a player enters or leaves or
// the room is cleared; do not keep it across Service().
const Player* RelayClient::localPlayer() const {
  return room_ ? room_->GetPlayer(localActor_) : nullptr;
}

const Player* RelayClient::GetPlayer(std::int32_t actor) const {
  return room_ ? room_->GetPlayer(actor) : nullptr;
}

std::vector<Player> RelayClient::otherPlayers() const {
  std::vector<Player> others;
  if (!room_) return others;
  for (const Player& p : room_->players) {
    if (!p.isLocal) others.push_back(p);
  }
  return others;
}

bool RelayClient::isMasterClient() const {
  return room_ && room_->masterActor == localActor_;
}

// Setting the current mode again does nothing, so the callback is not repeated.
void RelayClient::SetOfflineMode(bool offline) {
  if (offline == offline_) return;
  if (offline) {
    // Has to run while offline_ is still false: Disconnect() in offline mode would turn back into
    // SetOfflineMode(false) and leave the connection open.
    if (state_ != ClientState::Disconnected) Disconnect();
    offline_ = true;
    clock_.Reset();
    sessionStart_ = Now();
    Notify([](RelayListener& l) { l.OnConnectedToMaster(); });
  } else {
    offline_ = false;
    inLobby_ = false;
    ClearRoom();
  }
}

// [SECTION] views and calls

RelayView& RelayClient::AddView(std::int32_t viewId) {
  auto& slot = views_[viewId];
  if (!slot) slot = std::make_unique<RelayView>(*this, viewId);
  return *slot;
}

void RelayClient::RemoveView(std::int32_t viewId) {
  views_.erase(viewId);
}

RelayView* RelayClient::GetView(std::int32_t viewId) {
  auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second.get();
}

// Each actor owns the ids from actor * kViewIdBlock + 1 up to the end of its block, so clients can
// pick ids without asking the relay. If the block were 100, actor 2 would get 201 to 299. The id
// is not reserved until AddView() is called with it.
std::int32_t RelayClient::AllocateViewId() {
  if (localActor_ == 0) {
    Log(LogLevel::Warning, "AllocateViewId needs a room (the id block is the local actor's)");
    return 0;
  }
  const std::int32_t base = localActor_ * proto::kViewIdBlock;
  for (int tries = 0; tries < proto::kViewIdBlock - 1; ++tries) {
    const std::int32_t id = base + nextViewInBlock_;
    // Steps through 1 to kViewIdBlock - 1 and wraps to 1, leaving out offset 0. Going round rather
    // than taking the lowest free id delays the reuse of a removed view's id, which late messages
    // may still name.
    nextViewInBlock_ = nextViewInBlock_ % (proto::kViewIdBlock - 1) + 1;
    if (views_.count(id) == 0) return id;
  }
  Log(LogLevel::Error, "no free view id left in the local actor's block");
  return 0;
}

// Checks the call and the room before anything is counted or run. "All" runs here at once and the
// relay carries it to the others; "all via server" is only sent, and runs here when it comes back
// through HandleCall() with its sequence number.
bool RelayClient::SendCall(RelayView& view, const std::string& name, CallTarget target,
                           ValueList parameters) {
  const std::string problem = view.CheckCall(name, parameters, false);
  if (!problem.empty()) {
    Log(LogLevel::Warning,
        "view " + std::to_string(view.viewId()) + ": call \"" + name + "\" not sent: " + problem);
    return false;
  }
  if (!room_) {
    Log(LogLevel::Warning, "call \"" + name + "\" not sent: not in a room");
    return false;
  }
  ++stats_.callsSent;
  const std::int32_t viewId = view.viewId();
  if (offline_) {
    if (target == CallTarget::Others) return true;
    // Offline server-ordered calls are numbered 1, 2, 3 from entering the room; direct calls carry
    // 0, the same mark HandleCall() uses.
    const std::uint64_t seq = target == CallTarget::AllViaServer ? ++offlineSequence_ : 0;
    Dispatch(view, name, CallInfo{localActor_, seq, networkTime()}, parameters);
    return true;
  }
  if (target == CallTarget::All) {
    // Run here first; the handler may remove the view, so the request is built beforehand.
    proto::CallRequest request{static_cast<std::uint32_t>(viewId), target, name, parameters};
    Dispatch(view, name, CallInfo{localActor_, 0, networkTime()}, parameters);
    Send(request);
    return true;
  }
  Send(proto::CallRequest{static_cast<std::uint32_t>(viewId), target, name, std::move(parameters)});
  return true;
}

void RelayClient::Dispatch(RelayView& view, const std::string& name, const CallInfo& info,
                           const ValueList& parameters) {
  auto it = view.calls_.find(name);
  if (it == view.calls_.end()) return;
  const CallHandler handler = it->second.handler;  // survives the handler unregistering itself
  if (handler) handler(info, parameters);
}

void RelayClient::Reject(int viewId, const std::string& name, const std::string& reason) {
  ++stats_.rejected;
  Log(LogLevel::Warning,
      "rejected \"" + name + "\" for view " + std::to_string(viewId) + ": " + reason);
  Notify([&](RelayListener& l) { l.OnRemoteCallRejected(viewId, name, reason); });
}

// Runs a call from the relay only after the sender, the view and the parameters have passed their
// checks; a failed check ends in Reject() with the reason.
void RelayClient::HandleCall(proto::CallEvent& event) {
  if (!room_) return;  // calls still in flight after leaving
  const int viewId = static_cast<int>(event.viewId);
  // Sequence 0 marks a direct call without a place in the room's order. Numbers are noted before
  // the other checks, so a call rejected below does not make the next one look out of sequence.
  if (event.sequence != 0) {
    // A gap is logged but the call still runs: after 7, a 9 is reported, handled and remembered,
    // so 10 is in order again.
    if (event.sequence != lastSequence_ + 1) {
      Log(LogLevel::Error, "server-ordered call out of sequence: got " +
                               std::to_string(event.sequence) + " after " +
                               std::to_string(lastSequence_));
    }
    lastSequence_ = std::max(lastSequence_, event.sequence);
  }
  if (room_->GetPlayer(event.sender) == nullptr) {
    return Reject(viewId, event.name, "sender is not in the room");
  }
  const bool own = event.sender == localActor_;
  // SendCall() has already run an "all" call on this client, so an echoed copy would run it twice;
  // only server-ordered calls come back to their sender.
  if (own && event.target != CallTarget::AllViaServer) {
    return Reject(viewId, event.name, "own direct call echoed back");
  }
  RelayView* view = GetView(viewId);
  if (view == nullptr) return Reject(viewId, event.name, "unknown view");
  const std::string problem = view->CheckCall(event.name, event.parameters, true);
  if (!problem.empty()) return Reject(viewId, event.name, problem);
  ++stats_.callsReceived;
  Dispatch(*view, event.name, CallInfo{event.sender, event.sequence, event.serverTime},
           event.parameters);
}

void RelayClient::HandleState(proto::StateEvent& event) {
  if (!room_) return;
  if (room_->GetPlayer(event.sender) == nullptr || event.sender == localActor_) {
    // View 0 is reported because the whole batch is refused, not one entry.
    return Reject(0, "state", "state from outside the room");
  }
  // Unreliable batches may arrive late or twice: only newer ones are read.
  auto [it, fresh] = lastBatchFrom_.try_emplace(event.sender, event.batchSeq);
  if (!fresh) {
    // The signed difference survives the wrap of the 32-bit counter: after 4294967295 a 1 gives +2
    // and is read, while after 10 an 8 gives -2 and a second 10 gives 0, and both are dropped.
    if (static_cast<std::int32_t>(event.batchSeq - it->second) <= 0) return;
    it->second = event.batchSeq;
  }
  ++stats_.stateBatchesReceived;
  const CallInfo info{event.sender, 0, networkTime()};
  const std::uint64_t connection = connection_;
  for (const proto::StateEntry& entry : event.entries) {
    const int viewId = static_cast<int>(entry.viewId);
    RelayView* view = GetView(viewId);
    if (view == nullptr) continue;  // not created here (yet): states are not kept
    // Only the owner may write a view's state. A bad entry is skipped on its own and the rest of
    // the batch is still read.
    if (view->ownerActorNumber() != event.sender) {
      Reject(viewId, "state", "state written by a player who does not own the view");
      continue;
    }
    if (!view->stream_) continue;
    auto values = proto::DecodeState(entry.data);
    if (!values) {
      Reject(viewId, "state", "malformed state values");
      continue;
    }
    StateStream stream(std::move(*values), info);
    // Copied so it outlives the view if the handler removes it; the next entry looks its view up
    // again.
    const StreamHandler handler = view->stream_;
    handler(stream);
    if (connection_ != connection || !room_) return;
  }
}

// Asks each streaming view owned here for its values, drops those that did not change and packs
// the rest into unreliable batches.
void RelayClient::SerializeViews() {
  const double now = Now();
  std::vector<proto::StateEntry> entries;
  std::size_t bytes = 0;
  auto flush = [&] {
    if (entries.empty()) return;
    Send(proto::StateBatch{++batchSeq_, std::move(entries)}, false);
    ++stats_.stateBatchesSent;
    // A moved-from vector has an unspecified content, so it is cleared before it is filled again.
    entries.clear();
    bytes = 0;
  };
  // Ids are gathered first because handlers may add or remove views, which could break a loop over
  // the map itself.
  std::vector<std::int32_t> ids;
  ids.reserve(views_.size());
  for (const auto& [id, view] : views_) {
    if (view->stream_ && view->isMine()) ids.push_back(id);
  }
  for (std::int32_t id : ids) {
    RelayView* view = GetView(id);
    if (view == nullptr || !view->stream_) continue;
    StateStream stream;
    const StreamHandler handler = view->stream_;
    handler(stream);
    view = GetView(id);  // the handler may have removed it
    // A handler that writes nothing sends nothing, and the last sent state is kept as it was.
    if (view == nullptr || stream.count() == 0) continue;
    if (stream.count() > proto::kMaxArrayLength) {
      Log(LogLevel::Warning, "view " + std::to_string(id) + ": state has too many values");
      continue;
    }
    std::vector<std::uint8_t> data = proto::EncodeState(stream.values());
    if (data.size() > proto::kMaxStateEntrySize) {
      Log(LogLevel::Warning, "view " + std::to_string(id) + ": state larger than " +
                                 std::to_string(proto::kMaxStateEntrySize) + " bytes, not sent");
      continue;
    }
    const bool changed = data != view->lastSentState_;
    // With the default interval of 1 s, a state sent at 10.0 and unchanged since is skipped at
    // 10.5 and sent again at 11.0.
    if (!changed && now - view->lastStateSentAt_ < def_.stateRefreshInterval) continue;
    view->lastSentState_ = data;
    view->lastStateSentAt_ = now;
    bytes += data.size() + 8;
    entries.push_back(proto::StateEntry{static_cast<std::uint32_t>(id), std::move(data)});
    // Checked after adding, so a batch can pass the budget by its last entry. With 1000-byte
    // states each counts 1008: eight make 8064, the ninth makes 9072 and triggers the flush,
    // unless the entry limit comes first.
    if (bytes > kStateBatchBudget || entries.size() >= proto::kMaxStateEntries) flush();
  }
  flush();
}

// Once synchronized the clock maps local time to the relay's. Before the first sample, and
// offline, it is fed the seconds since the session began.
double RelayClient::networkTime() {
  const double now = Now();
  if (!offline_ && clock_.synchronized()) return clock_.Now(now);
  return clock_.Now(now - sessionStart_);
}

}  // namespace relay
