#pragma once
// The relay client: connection and authentication, lobby, rooms, views with remote calls and
// state streams, network time and an offline mode. Plain C++ with no engine dependency: the
// game calls Service() once per frame on its main thread and every callback, call handler and
// stream handler runs inside it (offline: inside the call that caused it).
//
// Delivery: calls are reliable, exactly once and first-in first-out per sender. "All" runs on
// the sender at once and on the others when forwarded; "all via server" runs everywhere,
// the sender included, in the relay's order (each carries the room's sequence number);
// "others" runs everywhere but on the sender. Offline every call runs at once inside the send
// (the room has one player, so "others" runs nowhere).
//
// Network time is monotonic within one connection or offline session; it restarts from the
// relay's clock when a new connection synchronises.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/relay/network_clock.h"
#include "platform/relay/protocol/reliable_channel.h"
#include "platform/relay/relay_listener.h"
#include "platform/relay/relay_view.h"
#include "platform/relay/transport.h"

namespace relay {

struct RelayClientDef {
  bool autoJoinLobby = true;
  int sendRate = 100;           // flushes per second
  int serializationRate = 100;  // state stream ticks per second
  double timeSyncInterval = 1.0;
  // Unchanged states are sent again this often, so that a lost last change heals.
  double stateRefreshInterval = 1.0;
  double authTimeout = 5.0;      // no answer to the authentication: give up
  double silenceTimeout = 10.0;  // nothing heard from the relay (time answers come every second)
};
RelayClientDef DefaultRelayClientDef();

struct RelayClientStats {
  std::uint64_t callsSent = 0;
  std::uint64_t callsReceived = 0;
  std::uint64_t rejected = 0;  // incoming calls or states that failed their checks
  std::uint64_t stateBatchesSent = 0;
  std::uint64_t stateBatchesReceived = 0;
  std::uint64_t malformedPackets = 0;
};

class RelayClient {
 public:
  using ClockFn = std::function<double()>;  // seconds, monotonic
  using LogFn = std::function<void(LogLevel, const std::string&)>;

  explicit RelayClient(RelayClientDef def = DefaultRelayClientDef(), ClockFn clock = {});
  ~RelayClient();
  RelayClient(const RelayClient&) = delete;
  RelayClient& operator=(const RelayClient&) = delete;

  // [SECTION] settings
  void AddListener(RelayListener* listener);
  void RemoveListener(RelayListener* listener);
  void SetLog(LogFn log) { log_ = std::move(log); }
  // Custom authentication values, sent with the connect ("username" and "token").
  void SetAuthValues(std::vector<protocol::AuthValue> values) { auth_ = std::move(values); }
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  const std::string& userId() const { return userId_; }
  void SetAutoJoinLobby(bool value) { def_.autoJoinLobby = value; }
  void SetSendRate(int perSecond);
  void SetSerializationRate(int perSecond);
  const RelayClientDef& def() const { return def_; }

  // [SECTION] connection
  // Starts connecting through `transport` with `gameVersion`; false (logged) when already
  // connected or offline. A transport that cannot start is reported like a refused connection
  // (OnConnectionFailed, OnDisconnected) from the next Service().
  bool Connect(std::unique_ptr<Transport> transport, std::string gameVersion);
  // Connects to relayd at `host:port` over ENet.
  bool Connect(const std::string& host, std::uint16_t port, std::string gameVersion);
  // Leaves any room and closes the connection; OnDisconnected(ClientDisconnect) follows in a
  // later Service().
  void Disconnect();
  // Delivers what arrived, resends, synchronises time, streams states. Call once per frame.
  void Service();

  // Offline mode: a room of one on this device. Entering it ends any connection and raises
  // OnConnectedToMaster at once; leaving it leaves the offline room.
  void SetOfflineMode(bool offline);
  bool offlineMode() const { return offline_; }

  ClientState state() const { return state_; }
  bool isConnected() const { return offline_ || state_ == ClientState::Connected; }
  bool inLobby() const { return inLobby_; }

  // [SECTION] lobby and rooms
  bool JoinLobby();
  bool LeaveLobby();
  bool JoinRandomRoom(std::uint8_t maxPlayers = 0);
  // `name` empty: the relay chooses one.
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinRoom(const std::string& name);
  bool LeaveRoom();

  bool inRoom() const { return room_.has_value(); }
  const Room* currentRoom() const { return room_ ? &*room_ : nullptr; }
  std::int32_t localActorNumber() const { return localActor_; }
  const Player* localPlayer() const;
  const Player* GetPlayer(std::int32_t actor) const;
  std::vector<Player> otherPlayers() const;
  bool isMasterClient() const;

  // [SECTION] views
  // Adds the view `viewId` (the caller's object answers its calls); an existing one is
  // returned as it is.
  RelayView& AddView(std::int32_t viewId);
  void RemoveView(std::int32_t viewId);
  RelayView* GetView(std::int32_t viewId);
  // A free view id from the local actor's block; 0 (logged) outside a room or when the block
  // is used up.
  std::int32_t AllocateViewId();

  // [SECTION] time
  // The room's shared time in seconds: the relay's clock when connected, ours offline.
  double networkTime();
  bool timeSynchronized() const { return clock_.synchronized(); }
  double roundTripTime() const { return clock_.roundTrip(); }

  const RelayClientStats& stats() const { return stats_; }

 private:
  friend class RelayView;

  bool SendCall(RelayView& view, const std::string& name, CallTarget target, ValueList parameters);
  void Dispatch(RelayView& view, const std::string& name, const CallInfo& info,
                const ValueList& parameters);
  void Send(const protocol::Message& message, bool reliable = true);
  void HandleEvent(TransportEvent& event);
  void Handle(protocol::Message& message);
  void HandleCall(protocol::CallEvent& event);
  void HandleState(protocol::StateEvent& event);
  void SerializeViews();
  void EndConnection(DisconnectCause cause);
  void EnterRoom(const protocol::RoomJoined& joined);
  void ClearRoom();
  void RefreshMasterFlags();
  void Reject(int viewId, const std::string& name, const std::string& reason);
  void Log(LogLevel level, const std::string& text);
  double Now() const { return clockFn_(); }

  template <class F>
  void Notify(F&& f) {
    const std::vector<RelayListener*> snapshot = listeners_;
    for (RelayListener* l : snapshot) {
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
    }
  }

  RelayClientDef def_;
  ClockFn clockFn_;
  LogFn log_;
  std::vector<RelayListener*> listeners_;
  std::vector<protocol::AuthValue> auth_;
  std::string userId_;
  std::string gameVersion_;

  ClientState state_ = ClientState::Disconnected;
  bool offline_ = false;
  bool everConnected_ = false;
  std::unique_ptr<Transport> transport_;
  std::vector<std::pair<std::unique_ptr<Transport>, double>> closing_;  // flushing goodbyes
  std::optional<protocol::ReliableChannel> channel_;
  std::uint64_t connection_ = 0;  // bumped whenever the connection changes
  DisconnectCause pendingCause_ = DisconnectCause::None;
  std::vector<DisconnectCause> queuedDisconnects_;
  double connectStarted_ = 0;
  double lastHeard_ = 0;

  bool inLobby_ = false;
  std::optional<Room> room_;
  std::int32_t localActor_ = 0;
  std::uint64_t lastSequence_ = 0;
  std::uint64_t offlineSequence_ = 0;
  std::map<std::int32_t, std::uint32_t> lastBatchFrom_;
  std::uint32_t batchSeq_ = 0;

  std::map<std::int32_t, std::unique_ptr<RelayView>> views_;
  std::int32_t nextViewInBlock_ = 1;

  NetworkClock clock_;
  double sessionStart_ = 0;
  double lastTimeRequest_ = -1e9;
  int timeSamples_ = 0;
  double lastSerialize_ = -1e9;
  double lastFlush_ = -1e9;

  RelayClientStats stats_;
};

}  // namespace relay
