// The relay logic against hand-made peers on the loopback network and a manual clock.
#include "server/relay/relay_server.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/platform/relay/relay_test_support.h"

namespace relay::server {
namespace {

using relay::testing::LoopbackRelay;
using relay::testing::RawPeer;
namespace proto = relay::protocol;

template <class T>
bool Got(const std::vector<proto::Message>& messages) {
  for (const auto& m : messages) {
    if (std::holds_alternative<T>(m)) return true;
  }
  return false;
}

// Client `a` makes the room "r" and the raw peer `b`, who can send anything, joins it.
::testing::AssertionResult JoinRawPeer(LoopbackRelay& relay, LoopbackRelay::Client& a, RawPeer& b) {
  if (!relay.ConnectToLobby(a)) return ::testing::AssertionFailure() << "a is not in the lobby";
  a.client->CreateRoom("r", {});
  // The server has to know the room before b asks for it by name. Since a enters first, it is
  // actor 1 and master and b becomes actor 2, the numbers the tests below count on.
  relay.Step(3);
  if (!b.Authenticate("b")) return ::testing::AssertionFailure() << "b was not authenticated";
  b.Send(proto::JoinRoom{"r"});
  relay.Step(3);
  // The reply is looked for in what has arrived since the login. This Receive also takes the join
  // traffic out of the way, so a later Receive in a test starts with that test's own messages.
  if (!Got<proto::RoomJoined>(b.Receive()))
    return ::testing::AssertionFailure() << "b did not join the room";
  return ::testing::AssertionSuccess();
}

TEST(RelayServerDef, NeedsATokenKeyAndSaneLimits) {
  RelayServerDef def = DefaultRelayServerDef();
  const auto problems = CheckRelayServerDef(def);
  // The defaults are complete except for the token key, so a definition nobody has filled in
  // yields exactly one problem, and it names the setting.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("tokenKey"), std::string::npos);
  def.tokenKey = "k";
  EXPECT_TRUE(CheckRelayServerDef(def).empty());
  def.maxPlayersPerRoom = 0;
  def.authTimeoutSeconds = 0;
  def.gameVersions.clear();
  // Three settings are broken at once and three problems come back: the check collects them all
  // instead of stopping at the first.
  EXPECT_EQ(CheckRelayServerDef(def).size(), 3u);
}

TEST(RelayServer, DropsConnectionsThatDoNotAuthenticateWithinTwoSeconds) {
  LoopbackRelay relay;
  RawPeer silent(relay);
  RawPeer prompt(relay);
  // Both connections are opened at the same clock time, so their two seconds run side by side.
  // Only prompt goes on to authenticate.
  relay.network().Pump();
  ASSERT_TRUE(prompt.Authenticate("p"));
  relay.Step(19, 0.1);  // 1.9 s
  silent.Receive();
  EXPECT_FALSE(silent.disconnected);
  // Two more steps bring the clock to 2.1 s instead of exactly 2.0, so the rounding in a sum of
  // 0.1 s steps cannot decide the result.
  relay.Step(2, 0.1);
  silent.Receive();
  prompt.Receive();
  EXPECT_TRUE(silent.disconnected);
  EXPECT_FALSE(prompt.disconnected);
  EXPECT_EQ(relay.server().stats().peers, 1u);
}

TEST(RelayServer, DropsIdlePeersOutsideRooms) {
  RelayServerDef def = relay::testing::TestServerDef();
  def.idleTimeoutSeconds = 30;
  // The link timeout is moved far beyond the 31 s of this test. Whatever drops a peer here is then
  // the 30 s idle limit and not a lost link.
  def.peerTimeoutSeconds = 1000;
  LoopbackRelay relay(def);
  RawPeer idle(relay);
  RawPeer busy(relay);
  relay.network().Pump();
  ASSERT_TRUE(idle.Authenticate("idle"));
  ASSERT_TRUE(busy.Authenticate("busy"));
  for (int i = 0; i < 31; ++i) {
    // Asking for the lobby every second counts as activity and renews busy's 30 s, although it
    // stays outside rooms just as idle does.
    busy.Send(proto::JoinLobby{});
    idle.Send(proto::TimeRequest{0}, false);  // keeps the link alive but asks for nothing
    relay.Step(1, 1.0);
    idle.Receive();
    busy.Receive();
  }
  EXPECT_TRUE(idle.disconnected);
  EXPECT_FALSE(busy.disconnected);
}

TEST(RelayServer, LimitsConnectFloodsFromOneAddress) {
  RelayServerDef def = relay::testing::TestServerDef();
  // The limit works as a bucket: five connects may come at once, and after that one more is earned
  // each second.
  def.connectBurstPerAddress = 5;
  def.connectsPerSecondPerAddress = 1;
  LoopbackRelay relay(def);
  std::vector<std::unique_ptr<RawPeer>> flood;
  for (int i = 0; i < 8; ++i) flood.push_back(std::make_unique<RawPeer>(relay, "10.0.0.9"));
  RawPeer elsewhere(relay, "10.0.0.10");
  relay.network().Pump();
  int refused = 0;
  for (auto& p : flood) {
    p->Receive();
    refused += p->disconnected ? 1 : 0;
  }
  elsewhere.Receive();
  // The clock is not stepped between the connects and this count, so nothing refills: of 8
  // connects the first 5 use up the burst and 3 are refused.
  EXPECT_EQ(refused, 3);
  EXPECT_FALSE(elsewhere.disconnected) << "other addresses are not affected";
  EXPECT_EQ(relay.server().stats().refusedConnects, 3u);
  // One second at one connect per second earns back a single place, which is just enough for the
  // one peer that follows.
  relay.Step(1, 1.0);  // the bucket refills
  RawPeer later(relay, "10.0.0.9");
  relay.network().Pump();
  later.Receive();
  EXPECT_FALSE(later.disconnected);
}

TEST(RelayServer, RequestsBeforeAuthenticationEndTheConnection) {
  LoopbackRelay relay;
  RawPeer peer(relay);
  peer.Send(proto::JoinRandomRoom{});
  relay.network().Pump();
  peer.Receive();
  EXPECT_TRUE(peer.disconnected);
  // The peer is gone from the server's own count too, so a connection that never logged in leaves
  // no entry behind.
  EXPECT_EQ(relay.server().stats().peers, 0u);
}

// Garbage from one peer of a room: the server survives, the room and the other player carry on.
TEST(RelayServer, MalformedPacketsLeaveTheRoomConsistent) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  ASSERT_TRUE(relay.Pair(a, b));
  RawPeer oversized(relay);
  relay.network().Pump();
  ASSERT_TRUE(oversized.Authenticate("big"));
  std::vector<std::uint8_t> huge(proto::kMaxPacketSize + 100, 0);
  // With the right version in the first byte the packet cannot be turned down for its version,
  // which leaves its size as the reason it counts as malformed.
  huge[0] = proto::kProtocolVersion;
  oversized.SendBytes(huge);
  relay.network().Pump();
  EXPECT_EQ(relay.server().stats().malformedPackets, 1u);

  RawPeer stranger(relay);
  relay.network().Pump();
  // This peer has not authenticated, so one bad packet ends its connection. The authenticated
  // noisy peer below is allowed a number of them first.
  stranger.SendBytes({1, 2, 3});
  relay.network().Pump();
  stranger.Receive();
  EXPECT_TRUE(stranger.disconnected) << "strangers get no second chance";

  RawPeer noisy(relay);
  relay.network().Pump();
  ASSERT_TRUE(noisy.Authenticate("noisy"));
  // The fixed seed makes every run send the same junk, so a failure can be repeated.
  std::mt19937 random(7);
  int sent = 0;
  while (!noisy.disconnected && sent < 1000) {
    // Lengths run from 0 to 39, so empty packets are tried as well. Those have no first byte to
    // set, hence the check before the version is written.
    std::vector<std::uint8_t> junk(random() % 40);
    for (auto& byte : junk) byte = static_cast<std::uint8_t>(random());
    if (!junk.empty()) junk[0] = proto::kProtocolVersion;
    noisy.SendBytes(junk);
    ++sent;
    relay.network().Pump();
    noisy.Receive();
  }
  EXPECT_TRUE(noisy.disconnected);
  // The peer may use up its allowance, and the next malformed packet ends it: with an allowance of
  // 20 the loop would stop after 21 packets at the latest.
  EXPECT_LE(sent, relay::server::DefaultRelayServerDef().maxMalformedPerPeer + 1);

  std::vector<int> seen;
  b.client->AddView(1).RegisterCall(
      "Ping", {ValueType::Int},
      [&](const CallInfo&, const ValueList& p) { seen.push_back(*p[0].Get<std::int32_t>()); });
  // AllViaServer brings the call back to its sender as well, so a needs a handler for it even
  // though only b's result is looked at.
  a.client->AddView(1).RegisterCall("Ping", {ValueType::Int},
                                    [](const CallInfo&, const ValueList&) {});
  a.client->GetView(1)->Call("Ping", CallTarget::AllViaServer, {Value(5)});
  relay.Step(3);
  EXPECT_EQ(seen, std::vector<int>{5});
  EXPECT_EQ(relay.server().stats().rooms, 1u);
  EXPECT_EQ(a.client->currentRoom()->playerCount(), 2);
}

TEST(RelayServer, ForwardsOnlyStatesOfViewsTheSenderOwns) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  RawPeer b(relay);
  ASSERT_TRUE(JoinRawPeer(relay, a, b));

  std::vector<std::int32_t> updated;
  // The ids show the owner in their thousands: 1001 belongs to actor 1 and 2001 to actor 2, while
  // 1 is a scene view and goes with the master.
  for (std::int32_t id : {1, 1001, 2001}) {
    a.client->AddView(id).SetStreamHandler([&updated, id](StateStream& s) {
      // The same handler serves writing and reading. Without this check a's own outgoing states
      // for 1 and 1001 would be noted as if b's had arrived.
      if (s.isReading()) updated.push_back(id);
    });
  }
  const auto state = proto::EncodeState({Value(1.f)});
  // b (actor 2) claims the scene view (master's), a's unit and its own.
  b.Send(proto::StateBatch{1, {{1, state}, {1001, state}, {2001, state}}}, false);
  relay.Step(3);
  EXPECT_EQ(updated, std::vector<std::int32_t>{2001});
}

TEST(RelayServer, NumbersServerOrderedCallsPerRoom) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  RawPeer b(relay);
  ASSERT_TRUE(JoinRawPeer(relay, a, b));
  a.client->AddView(1).RegisterCall("X", {}, [](const CallInfo&, const ValueList&) {});
  a.client->GetView(1)->Call("X", CallTarget::AllViaServer);
  b.Send(proto::CallRequest{1, CallTarget::AllViaServer, "X", {}});
  a.client->GetView(1)->Call("X", CallTarget::All);
  relay.Step(3);
  std::vector<std::pair<std::int32_t, std::uint64_t>> calls;
  for (const auto& m : b.Receive()) {
    if (auto* c = std::get_if<proto::CallEvent>(&m)) calls.emplace_back(c->sender, c->sequence);
  }
  // The count belongs to the room and not to the sender: a's call gets 1 and b's gets 2. The last
  // call uses plain All, which the server does not order, so it carries 0 and uses up no number.
  EXPECT_EQ(calls, (std::vector<std::pair<std::int32_t, std::uint64_t>>{{1, 1}, {2, 2}, {1, 0}}));
}

TEST(RelayServer, MasterPassesOnWhenTheMasterLeaves) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  ASSERT_TRUE(relay.Pair(a, b));
  // In the pair a is actor 1 and master. When it goes, b must hear of the departure and of its own
  // promotion, and its client must agree.
  a.client->LeaveRoom();
  relay.Step(3);
  EXPECT_TRUE(b.listener.Has("PlayerLeft:1"));
  EXPECT_TRUE(b.listener.Has("MasterSwitched:2"));
  EXPECT_TRUE(b.client->isMasterClient());
}

TEST(RelayServer, RoomOptionsAreChecked) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  ASSERT_TRUE(relay.ConnectToLobby(a));
  ASSERT_TRUE(relay.ConnectToLobby(b));
  // Each of these two rooms is refused for one value: 8 in the first place, 3'600'000 in the
  // second.
  a.client->CreateRoom("big", RoomOptions{8, 0, true});
  a.client->CreateRoom("sticky", RoomOptions{2, 3'600'000, true});
  relay.Step(3);
  // The refusals leave a outside any room, so it can still create this one. The steps after it let
  // the name be taken before b tries the same.
  a.client->CreateRoom("same", {});
  relay.Step(3);
  b.client->CreateRoom("same", {});
  b.client->JoinRoom("missing");
  relay.Step(3);
  const auto invalid = std::to_string(static_cast<int>(proto::RoomError::InvalidOptions));
  // Both refusals write the same line, so the lines are counted; a plain search would be content
  // with one of them.
  EXPECT_EQ(
      std::count(a.listener.lines.begin(), a.listener.lines.end(), "CreateRoomFailed:" + invalid),
      2);
  EXPECT_TRUE(b.listener.Has("CreateRoomFailed:" +
                             std::to_string(static_cast<int>(proto::RoomError::NameTaken))));
  EXPECT_TRUE(b.listener.Has("JoinRoomFailed:" +
                             std::to_string(static_cast<int>(proto::RoomError::GameMissing))));
}

}  // namespace
}  // namespace relay::server

namespace relay::server {
namespace {

// A peer that keeps sending reliable frames ahead of a gap it never fills holds memory in the
// relay until it is dropped: bounded by maxHeldBytesPerPeer, and given back when it goes.
TEST(RelayServer, APeerHoldingTooMuchAheadOfAGapIsDroppedAndItsBytesFreed) {
  RelayServerDef def = relay::testing::TestServerDef();
  def.maxHeldBytesPerPeer = 256 * 1024;
  LoopbackRelay relay(def);
  RawPeer stalling(relay);
  relay.network().Pump();
  ASSERT_TRUE(stalling.Authenticate("s"));
  // Frames numbered after the peer's Hello and one missing frame, about 50 KB each.
  proto::ReliableChannel forger;
  proto::StateBatch big;
  // Fifty entries of 1000 bytes make a frame of a little over 50,000 bytes. Five of them, about
  // 250,000, fit under the limit of 262,144 and the sixth does not, which is where the bound of 6
  // below comes from.
  for (std::uint32_t v = 0; v < 50; ++v)
    big.entries.push_back({v + 1, std::vector<std::uint8_t>(1000, 7)});
  forger.Send(proto::TimeRequest{0}, true, 0);  // the Hello's number
  forger.Send(proto::TimeRequest{0}, true, 0);  // the gap
  std::size_t sent = 0;
  while (!stalling.disconnected && sent < 40) {
    // The forger keeps counting from its two discarded frames, so each frame lies beyond the
    // missing number. The relay can neither process it nor throw it away and has to hold it.
    stalling.SendBytes(forger.Send(big, true, 0));
    ++sent;
    relay.network().Pump();
    stalling.Receive();
    // Checked after every frame, so the frame that goes over the limit must not be held even for a
    // moment that the statistics would show.
    EXPECT_LE(relay.server().stats().heldBytes, def.maxHeldBytesPerPeer);
  }
  EXPECT_TRUE(stalling.disconnected);
  EXPECT_LE(sent, 6u);
  EXPECT_EQ(relay.server().stats().overflowDrops, 1u);
  EXPECT_EQ(relay.server().stats().heldBytes, 0u);
  EXPECT_EQ(relay.server().stats().peers, 0u);
}

}  // namespace
}  // namespace relay::server
