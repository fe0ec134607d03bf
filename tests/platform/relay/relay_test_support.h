/*
 * Runs relay clients, the relay server and hand-driven peers in one process, on a clock that moves
 * only when a test moves it. LoopbackRelay owns the clock, the network, the server and the
 * clients; its Step advances the time, lets the clients work and then pumps the network. Each
 * client reports into its own RecordingListener, whose lines a test compares. RawPeer borrows the
 * network and clock of a LoopbackRelay, so it must not outlive it, and since Step does not poll
 * peers, a test calls Receive itself.
 */
#pragma once
// Shared pieces of the relay tests: a manual clock, a recording listener, an in-process relay
// on the loopback network, and a raw peer that speaks the protocol directly (to send what a
// well-behaved client never would).
#include <memory>
#include <string>
#include <vector>

#include "platform/relay/loopback_network.h"
#include "platform/relay/protocol/relay_token.h"
#include "platform/relay/protocol/reliable_channel.h"
#include "platform/relay/relay_client.h"
#include "server/relay/relay_server.h"

namespace relay::testing {

inline constexpr const char* kTestKey = "relay-test-key";
// LoopbackRelay starts its unixNow here and AuthFor counts its default expiry from here, giving
// 1'800'003'600, so a default token holds until a test moves unixNow an hour on.
inline constexpr std::int64_t kUnixNow = 1'800'000'000;

struct ManualClock {
  double seconds = 1000.0;
  // The function captures `this` and reads `seconds` at each call, so a change reaches everyone
  // who holds it. The clock must therefore keep its address and outlive those holders.
  std::function<double()> Fn() {
    return [this] { return seconds; };
  }
};

// Writes each callback as one line, so a test can compare the whole sequence.
class RecordingListener : public RelayListener {
 public:
  std::vector<std::string> lines;
  // Matches a whole line, arguments included: "JoinRandomFailed" alone does not find a line that
  // ends in ":" and a code.
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  void OnConnected() override { lines.push_back("Connected"); }
  void OnConnectedToMaster() override { lines.push_back("ConnectedToMaster"); }
  void OnConnectionFailed(DisconnectCause c) override {
    lines.push_back(std::string("ConnectionFailed:") + DisconnectCauseName(c));
  }
  void OnDisconnected(DisconnectCause c) override {
    lines.push_back(std::string("Disconnected:") + DisconnectCauseName(c));
  }
  void OnConnectionLost(DisconnectCause c) override {
    lines.push_back(std::string("ConnectionLost:") + DisconnectCauseName(c));
  }
  void OnCustomAuthenticationResponse() override { lines.push_back("Authenticated"); }
  // The text is dropped here and in the other failure callbacks, so expected lines do not depend
  // on wording.
  void OnCustomAuthenticationFailed(const std::string&) override {
    lines.push_back("AuthenticationFailed");
  }
  void OnJoinedLobby() override { lines.push_back("JoinedLobby"); }
  void OnLeftLobby() override { lines.push_back("LeftLobby"); }
  void OnJoinRandomFailed(int code, const std::string&) override {
    lines.push_back("JoinRandomFailed:" + std::to_string(code));
  }
  void OnCreateRoomFailed(int code, const std::string&) override {
    lines.push_back("CreateRoomFailed:" + std::to_string(code));
  }
  void OnJoinRoomFailed(int code, const std::string&) override {
    lines.push_back("JoinRoomFailed:" + std::to_string(code));
  }
  void OnCreatedRoom() override { lines.push_back("CreatedRoom"); }
  void OnJoinedRoom() override { lines.push_back("JoinedRoom"); }
  void OnLeftRoom() override { lines.push_back("LeftRoom"); }
  void OnPlayerEnteredRoom(const Player& p) override {
    lines.push_back("PlayerEntered:" + std::to_string(p.actorNumber));
  }
  void OnPlayerLeftRoom(const Player& p) override {
    lines.push_back("PlayerLeft:" + std::to_string(p.actorNumber));
  }
  // Player 2 going inactive gives "PlayerActivity:2:inactive".
  void OnPlayerActivityChanged(const Player& p) override {
    lines.push_back("PlayerActivity:" + std::to_string(p.actorNumber) +
                    (p.isInactive ? ":inactive" : ":active"));
  }
  void OnMasterClientSwitched(const Player& p) override {
    lines.push_back("MasterSwitched:" + std::to_string(p.actorNumber));
  }
  void OnRemoteCallRejected(int viewId, const std::string& name, const std::string&) override {
    lines.push_back("Rejected:" + std::to_string(viewId) + ":" + name);
  }
};

// Uses the key AuthFor signs with by default; a definition with another key would not match the
// tokens AddClient hands out.
inline server::RelayServerDef TestServerDef() {
  server::RelayServerDef def = server::DefaultRelayServerDef();
  def.tokenKey = kTestKey;
  return def;
}

// Overriding `expires` or `key` yields a token that is wrong in just that one respect, for tests
// of refused logins.
inline std::vector<protocol::AuthValue> AuthFor(const std::string& user,
                                                std::int64_t expires = kUnixNow + 3600,
                                                const std::string& key = kTestKey) {
  return {{"username", user}, {"token", protocol::SignToken(user, expires, key)}};
}

// A relay and any number of clients on the loopback network, all on one manual clock.
class LoopbackRelay {
 public:
  // Both time sources read members of this object live. Members are built in declaration order, so
  // the clock and network_ already exist when server_ receives them, and they are destroyed after
  // it.
  explicit LoopbackRelay(server::RelayServerDef def = TestServerDef())
      : server_(def, network_, server::RelayServerClock{clock.Fn(), [this] { return unixNow; }}) {
    network_.Attach(&server_);
  }

  struct Client {
    std::unique_ptr<RelayClient> client;
    RecordingListener listener;
  };

  // A client, not yet connected, authenticated as `user`.
  Client& AddClient(const std::string& user) {
    // Each Client lives on the heap because its listener's address is registered below and callers
    // keep the returned reference; both stay valid when clients_ grows.
    auto c = std::make_unique<Client>();
    c->client = std::make_unique<RelayClient>(DefaultRelayClientDef(), clock.Fn());
    c->client->SetLog([](LogLevel, const std::string&) {});
    c->client->AddListener(&c->listener);
    c->client->SetAuthValues(AuthFor(user));
    c->client->SetUserId(user);
    clients_.push_back(std::move(c));
    return *clients_.back();
  }

  // The return type is written relay::Transport because inside this class the plain name means
  // this method.
  std::unique_ptr<relay::Transport> Transport(const std::string& address = "127.0.0.1") {
    return network_.CreateTransport(address);
  }

  // Advances the clock by `dt` and services every client, `steps` times.
  void Step(int steps = 1, double dt = 0.01) {
    for (int i = 0; i < steps; ++i) {
      // Time moves first, so the clients and the relay work at the new time. Only `clock`
      // advances: unixNow stays put, and token expiry is reached only by setting it.
      clock.seconds += dt;
      for (auto& c : clients_) c->client->Service();
      network_.Pump();
    }
  }

  // Connects `c` and steps until it is in the lobby (bounded).
  bool ConnectToLobby(Client& c) {
    // A refused Connect returns at once, without moving the clock. Otherwise the wait is at most
    // 50 steps of 0.01, half a second of manual time, during which the other clients are serviced
    // too.
    if (!c.client->Connect(Transport(), "1.0")) return false;
    for (int i = 0; i < 50 && !c.client->inLobby(); ++i) Step();
    return c.client->inLobby();
  }

  // Two clients in one two-player room: `a` created it, `b` joined at random.
  bool Pair(Client& a, Client& b, RoomOptions options = {}) {
    if (!ConnectToLobby(a) || !ConnectToLobby(b)) return false;
    a.client->CreateRoom("", options);
    // Lets the creation get through before `b` asks for a random room; JoinRandomRoom is called
    // once and not repeated here, so asking too early would fail the pairing.
    Step(3);
    b.client->JoinRandomRoom();
    // Being in the room is not enough: `a` must also have counted the second player, which it may
    // learn later than `b` learns of its own join. The inRoom() tests come first so that
    // currentRoom() is used only inside a room.
    for (int i = 0; i < 50 && !(a.client->inRoom() && b.client->inRoom() &&
                                a.client->currentRoom()->playerCount() == 2);
         ++i) {
      Step();
    }
    return a.client->inRoom() && b.client->inRoom() && a.client->currentRoom()->playerCount() == 2;
  }

  ManualClock clock;
  // The wall clock the server reads, separate from `clock`; a test sets it directly.
  std::int64_t unixNow = kUnixNow;
  LoopbackNetwork& network() { return network_; }
  server::RelayServer& server() { return server_; }

 private:
  LoopbackNetwork network_;
  server::RelayServer server_;
  std::vector<std::unique_ptr<Client>> clients_;
};

// Speaks the protocol by hand over a loopback transport.
class RawPeer {
 public:
  // Connects at once, but sends no Hello: a test can try messages before Authenticate.
  RawPeer(LoopbackRelay& relay, const std::string& address = "127.0.0.1")
      : relay_(relay), transport_(relay.Transport(address)) {
    transport_->Connect();
  }
  void Send(const protocol::Message& m, bool reliable = true) {
    // The channel takes milliseconds and the manual clock holds seconds, so the starting 1000.0 is
    // passed as 1'000'000. The same flag goes to the channel and the transport so that both treat
    // the message alike.
    transport_->Send(channel_.Send(m, reliable, relay_.clock.seconds * 1000), reliable);
  }
  // Skips channel_, so the bytes go out exactly as given, without the channel's framing or
  // bookkeeping.
  void SendBytes(std::vector<std::uint8_t> bytes) { transport_->Send(std::move(bytes), false); }
  // Everything that arrived since the last call; `disconnected` tells whether the relay
  // closed the connection.
  std::vector<protocol::Message> Receive() {
    std::vector<TransportEvent> events;
    transport_->Poll(events);
    std::vector<protocol::Message> out;
    for (auto& e : events) {
      if (e.type == TransportEvent::Type::Disconnected) disconnected = true;
      if (e.type == TransportEvent::Type::Received) {
        // Received data passes through the channel, which puts the resulting messages in `out`; a
        // packet and a message need not match one to one.
        channel_.Receive(e.data, relay_.clock.seconds * 1000, out);
      }
    }
    return out;
  }
  // No Step runs between sending and receiving, so the answer counts only if it is already waiting
  // when Receive polls; otherwise the result is false. Other messages taken in by that Receive are
  // discarded.
  bool Authenticate(const std::string& user) {
    Send(protocol::Hello{"1.0", AuthFor(user)});
    for (const auto& m : Receive()) {
      if (auto* r = std::get_if<protocol::HelloResult>(&m))
        return r->status == protocol::HelloStatus::Ok;
    }
    return false;
  }
  // Set only while Receive handles events, and never cleared, so it is up to date only after a
  // Receive call.
  bool disconnected = false;

 private:
  LoopbackRelay& relay_;
  std::unique_ptr<relay::Transport> transport_;
  protocol::ReliableChannel channel_;
};

}  // namespace relay::testing
