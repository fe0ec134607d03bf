// Two (or three) clients and the relay logic in one process over the loopback network, on one
// manual clock: deterministic, no sockets, no sleeping.
#include "platform/relay/relay_client.h"

#include <gtest/gtest.h>

#include "platform/relay/lossy_transport.h"
#include "tests/platform/relay/relay_test_support.h"

namespace relay {
namespace {

using testing::LoopbackRelay;

// Connects `c` over a link the test can cut, and steps until it is in the lobby (bounded);
// the link, or null when the client did not get there.
LoopbackTransport* ConnectCuttable(LoopbackRelay& relay, LoopbackRelay::Client& c) {
  // The raw pointer is taken before the transport moves into the client. It does not own the link,
  // so it is usable only as long as the client keeps that object.
  auto transport = relay.Transport();
  auto* link = static_cast<LoopbackTransport*>(transport.get());
  if (!c.client->Connect(std::move(transport), "1.0")) return nullptr;
  for (int i = 0; i < 50 && !c.client->inLobby(); ++i) relay.Step();
  return c.client->inLobby() ? link : nullptr;
}

// `host` opens the room "r" (two players, a 20 s time-to-live) and `guest` joins it over a link
// the test can cut; the link, or null when the guest is not in the room.
LoopbackTransport* HostAndJoinOverCuttableLink(LoopbackRelay& relay, LoopbackRelay::Client& host,
                                               LoopbackRelay::Client& guest) {
  if (!relay.ConnectToLobby(host)) return nullptr;
  host.client->CreateRoom("r", RoomOptions{2, 20000, true});
  relay.Step(3);
  LoopbackTransport* link = ConnectCuttable(relay, guest);
  if (link == nullptr) return nullptr;
  guest.client->JoinRoom("r");
  relay.Step(3);
  // The create and join requests are not checked one by one; a failure of either shows here,
  // because the guest is then not in the room.
  return guest.client->inRoom() ? link : nullptr;
}

TEST(RelayClient, TwoClientsFindEachOtherThroughRandomJoin) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("alice");
  auto& b = relay.AddClient("bob");
  ASSERT_TRUE(relay.ConnectToLobby(a));
  // No room exists yet, so this attempt has to fail. Only then does alice create the room that
  // bob's random join finds.
  a.client->JoinRandomRoom();
  relay.Step(3);
  a.client->CreateRoom("", RoomOptions{2, 20000, true});
  relay.Step(3);
  ASSERT_TRUE(relay.ConnectToLobby(b));
  b.client->JoinRandomRoom();
  relay.Step(3);

  // Comparing the whole list checks the order and rules out extra events. Bob's list below has no
  // PlayerEntered, because alice was in the room before him and is found through otherPlayers
  // instead.
  EXPECT_EQ(a.listener.lines,
            (std::vector<std::string>{"Connected", "Authenticated", "ConnectedToMaster",
                                      "JoinedLobby", "JoinRandomFailed:0", "CreatedRoom",
                                      "JoinedRoom", "PlayerEntered:2"}));
  EXPECT_EQ(b.listener.lines,
            (std::vector<std::string>{"Connected", "Authenticated", "ConnectedToMaster",
                                      "JoinedLobby", "JoinedRoom"}));
  ASSERT_TRUE(b.client->inRoom());
  // Actor numbers follow the order of joining, so the creator is 1 and the next player 2. The
  // creator is also the master client.
  EXPECT_EQ(a.client->localActorNumber(), 1);
  EXPECT_EQ(b.client->localActorNumber(), 2);
  EXPECT_TRUE(a.client->isMasterClient());
  EXPECT_FALSE(b.client->isMasterClient());
  EXPECT_EQ(b.client->currentRoom()->name, a.client->currentRoom()->name);
  ASSERT_EQ(b.client->otherPlayers().size(), 1u);
  EXPECT_EQ(b.client->otherPlayers()[0].userId, "alice");
  EXPECT_TRUE(b.client->otherPlayers()[0].isMasterClient);
  EXPECT_EQ(a.client->GetPlayer(2)->userId, "bob");
  EXPECT_FALSE(a.client->inLobby());
}

TEST(RelayClient, AThirdPlayerIsRefused) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  auto& c = relay.AddClient("c");
  ASSERT_TRUE(relay.Pair(a, b));
  ASSERT_TRUE(relay.ConnectToLobby(c));
  c.client->JoinRoom(a.client->currentRoom()->name);
  relay.Step(3);
  // The refused join leaves the client able to ask again. By name it learns that the room is full,
  // while a random join finds no room with a free place and reports NoMatch.
  c.client->JoinRandomRoom();
  relay.Step(3);
  EXPECT_TRUE(c.listener.Has("JoinRoomFailed:" +
                             std::to_string(static_cast<int>(protocol::RoomError::GameFull))));
  EXPECT_TRUE(c.listener.Has("JoinRandomFailed:" +
                             std::to_string(static_cast<int>(protocol::RoomError::NoMatch))));
  EXPECT_FALSE(c.client->inRoom());
  EXPECT_EQ(a.client->currentRoom()->playerCount(), 2);
  EXPECT_FALSE(a.listener.Has("PlayerEntered:3"));
}

TEST(RelayClient, RefusedConnectionsSayWhy) {
  struct Case {
    const char* what;
    std::string version;
    std::vector<protocol::AuthValue> auth;
    std::vector<std::string> expected;
  };
  // The token cases break one thing each: the signing key, the expiry (one second in the past),
  // the user name beside a token made for alice, or the token's presence. The version case expects
  // no AuthenticationFailed line, so a wrong version has to be reported as a reason of its own.
  const std::vector<Case> cases = {
      {"forged token",
       "1.0",
       testing::AuthFor("alice", testing::kUnixNow + 60, "wrong-key"),
       {"Connected", "AuthenticationFailed", "Disconnected:InvalidAuthentication"}},
      {"expired token",
       "1.0",
       testing::AuthFor("alice", testing::kUnixNow - 1),
       {"Connected", "AuthenticationFailed", "Disconnected:InvalidAuthentication"}},
      {"another user's token",
       "1.0",
       {{"username", "mallory"}, testing::AuthFor("alice")[1]},
       {"Connected", "AuthenticationFailed", "Disconnected:InvalidAuthentication"}},
      {"no token",
       "1.0",
       {{"username", "alice"}},
       {"Connected", "AuthenticationFailed", "Disconnected:InvalidAuthentication"}},
      {"wrong version",
       "0.9",
       testing::AuthFor("alice"),
       {"Connected", "Disconnected:InvalidVersion"}},
  };
  for (const Case& c : cases) {
    // A new relay for each case keeps the event lines and the peer count free of the case before.
    LoopbackRelay relay;
    auto& client = relay.AddClient("alice");
    client.client->SetAuthValues(c.auth);
    ASSERT_TRUE(client.client->Connect(relay.Transport(), c.version));
    relay.Step(5);
    EXPECT_EQ(client.listener.lines, c.expected) << c.what;
    EXPECT_EQ(client.client->state(), ClientState::Disconnected) << c.what;
    // The relay has to drop the refused peer too; otherwise refused connections would pile up
    // there.
    EXPECT_EQ(relay.server().stats().peers, 0u) << c.what;
  }
}

// A call log entry: which view handler ran, for which sender and value.
struct Entry {
  std::int32_t sender;
  std::int32_t value;
  bool operator==(const Entry&) const = default;
};

// The handler holds a reference to the log, so the vector has to live as long as calls can arrive.
// It reads p[0] as an integer without a check, relying on the client to refuse calls whose
// parameters do not match the registered list.
void RegisterLog(RelayClient& client, std::vector<Entry>& log) {
  client.AddView(1).RegisterCall("Append", {ValueType::Int},
                                 [&log](const CallInfo& info, const ValueList& p) {
                                   log.push_back({info.senderActor, *p[0].Get<std::int32_t>()});
                                 });
}

TEST(RelayClient, ServerOrderedCallsRunInOneOrderEverywhereDespiteLoss) {
  // Both clients talk through links that lose, repeat and delay packets, both ways.
  LoopbackRelay lossy;
  auto& la = lossy.AddClient("a");
  auto& lb = lossy.AddClient("b");
  std::vector<LossyTransport*> links;
  // Wraps a loopback link in a lossy one and keeps a plain pointer for the counters read later;
  // the client becomes the owner. The relay's clock counts seconds and is turned into milliseconds
  // here. The two seeds differ, so the links do not fail in step, yet each run repeats the same
  // losses.
  auto bad = [&](std::uint32_t seed) {
    auto t =
        std::make_unique<LossyTransport>(lossy.Transport(), LossyDef{0.25, 0.2, 0.0, 60.0, seed},
                                         [&lossy] { return lossy.clock.seconds * 1000.0; });
    links.push_back(t.get());
    return t;
  };
  la.client->Connect(bad(1), "1.0");
  lb.client->Connect(bad(2), "1.0");
  // With packets being lost, the number of steps needed is not known beforehand. The loop ends as
  // soon as both clients are in the lobby, and its bound turns a stuck handshake into a failed
  // check instead of a hang.
  for (int i = 0; i < 300 && !(la.client->inLobby() && lb.client->inLobby()); ++i) lossy.Step();
  ASSERT_TRUE(la.client->inLobby() && lb.client->inLobby());
  la.client->CreateRoom("match", {});
  for (int i = 0; i < 300 && !la.client->inRoom(); ++i) lossy.Step();
  lb.client->JoinRoom("match");
  for (int i = 0; i < 300 && !lb.client->inRoom(); ++i) lossy.Step();
  ASSERT_TRUE(lb.client->inRoom());

  std::vector<Entry> logA;
  std::vector<Entry> logB;
  RegisterLog(*la.client, logA);
  RegisterLog(*lb.client, logB);
  constexpr int kPerSender = 60;
  // One client sends 0 to 59 and the other 1000 to 1059, so the two ranges cannot be confused.
  // Stepping inside the loop lets the calls of both senders mix on their way to the relay.
  for (int i = 0; i < kPerSender; ++i) {
    la.client->GetView(1)->Call("Append", CallTarget::AllViaServer, {Value(i)});
    lb.client->GetView(1)->Call("Append", CallTarget::AllViaServer, {Value(1000 + i)});
    lossy.Step();
  }
  // Each log should reach 2 * 60 = 120 entries, since a sender's own calls come back to it through
  // the relay. The extra steps leave time for lost packets to be sent again.
  for (int i = 0; i < 2000 && (logA.size() < 2 * kPerSender || logB.size() < 2 * kPerSender); ++i) {
    lossy.Step();
  }
  ASSERT_EQ(logA.size(), 2u * kPerSender);
  EXPECT_EQ(logA, logB) << "one order on both devices";
  // Makes sure the links really misbehaved; without loss and repeats the equal logs would prove
  // little.
  for (const LossyTransport* link : links) {
    EXPECT_GT(link->dropped(), 0u);
    EXPECT_GT(link->duplicated(), 0u);
  }
  // Each sender's calls keep their order.
  int nextA = 0;
  int nextB = 1000;
  // Actor 1 is the client that created the room. Entries {1, 0}, {2, 1000}, {1, 1} pass, as each
  // sender has its own counter, while a lost, repeated or swapped call breaks the match. Walking
  // one log is enough, because both were found equal.
  for (const Entry& e : logA) {
    EXPECT_EQ(e.value, e.sender == 1 ? nextA++ : nextB++);
  }
}

TEST(RelayClient, DirectCallsRunAtOnceOnTheSenderAndOnceOnTheOther) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  ASSERT_TRUE(relay.Pair(a, b));
  std::vector<Entry> logA;
  std::vector<Entry> logB;
  RegisterLog(*a.client, logA);
  RegisterLog(*b.client, logB);
  // The two checks that follow come before any step of the relay, so the sender's entry can only
  // have been made inside Call itself.
  a.client->GetView(1)->Call("Append", CallTarget::All, {Value(1)});
  EXPECT_EQ(logA, (std::vector<Entry>{{1, 1}})) << "ran inside the send";
  EXPECT_TRUE(logB.empty());
  a.client->GetView(1)->Call("Append", CallTarget::AllViaServer, {Value(2)});
  a.client->GetView(1)->Call("Append", CallTarget::Others, {Value(3)});
  EXPECT_EQ(logA.size(), 1u) << "server-ordered calls wait for the echo";
  relay.Step(3);
  EXPECT_EQ(logA, (std::vector<Entry>{{1, 1}, {1, 2}}));
  // The receiver gets all three in the order they were sent, although their targets differ. The
  // sender lacks the third, because Others leaves it out.
  EXPECT_EQ(logB, (std::vector<Entry>{{1, 1}, {1, 2}, {1, 3}}));
}

TEST(RelayClient, IncomingCallsAreCheckedBeforeTheyRun) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  ASSERT_TRUE(relay.Pair(a, b));
  // The sender believes in calls the receiver does not have, or has differently.
  int ran = 0;
  // One counter serves the handlers on both sides, so a single check for 0 covers a call that ran
  // anywhere.
  auto count = [&ran](const CallInfo&, const ValueList&) { ++ran; };
  RelayView& sender = a.client->AddView(1);
  // The sender registers each call because Call refuses names it does not know locally. The
  // receiver then differs in one way per call: another parameter type, no such call, a local-only
  // call, or no such view.
  sender.RegisterCall("Damage", {ValueType::Int}, count);
  sender.RegisterCall("Unknown", {}, count);
  sender.RegisterCall("Reassign", {ValueType::Int}, count);
  a.client->AddView(2005).RegisterCall("Damage", {ValueType::Int}, count);
  RelayView& receiver = b.client->AddView(1);
  receiver.RegisterCall("Damage", {ValueType::Float}, count);
  // The flag bars this call only when it comes from the network. InvokeLocal may still run it,
  // which takes the counter from 0 to 1 further down.
  receiver.RegisterCall("Reassign", {ValueType::Int}, count, /*localOnly=*/true);

  sender.Call("Damage", CallTarget::Others, {Value(5)});
  sender.Call("Unknown", CallTarget::Others, {});
  sender.Call("Reassign", CallTarget::Others, {Value(7)});
  a.client->GetView(2005)->Call("Damage", CallTarget::Others, {Value(5)});
  relay.Step(3);
  EXPECT_EQ(ran, 0);
  // Measures from the first rejection to the end of the log. A distance of 4 means that the
  // rejections arrived in sending order, with no other event after the first of them.
  EXPECT_EQ(b.listener.lines.end() -
                std::find(b.listener.lines.begin(), b.listener.lines.end(), "Rejected:1:Damage"),
            4);
  EXPECT_TRUE(b.listener.Has("Rejected:1:Unknown"));
  EXPECT_TRUE(b.listener.Has("Rejected:1:Reassign"));
  EXPECT_TRUE(b.listener.Has("Rejected:2005:Damage"));
  EXPECT_EQ(b.client->stats().rejected, 4u);

  // The room itself may still run its local-only call.
  EXPECT_TRUE(receiver.InvokeLocal("Reassign", {Value(7)}));
  EXPECT_EQ(ran, 1);
  // A sender is told at once about a call it does not know or gives wrong parameters.
  EXPECT_FALSE(sender.Call("Nothing", CallTarget::All, {}));
  // A string is given where an integer is registered, so the sender gets false at once instead of
  // hearing nothing about a refusal on the other device.
  EXPECT_FALSE(sender.Call("Damage", CallTarget::All, {Value("five")}));
}

TEST(RelayClient, StateStreamsAreBatchedAndSentOnlyOnChange) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  ASSERT_TRUE(relay.Pair(a, b));
  const std::int32_t id1 = a.client->AllocateViewId();
  const std::int32_t id2 = a.client->AllocateViewId();
  // View ids come from a block that belongs to the actor, so two clients can allocate without
  // asking each other. With a block of 1000, actor 1 would get ids from 1000 to 1999, and each
  // divides to 1.
  EXPECT_EQ(id1 / protocol::kViewIdBlock, 1);
  EXPECT_NE(id1, id2);
  Vector3 position{1, 2, 3};
  float hitPoints = 100;
  for (std::int32_t id : {id1, id2}) {
    // The handler reads position and hitPoints by reference, so assigning hitPoints later changes
    // what both views write next.
    a.client->AddView(id).SetStreamHandler([&](StateStream& s) {
      ASSERT_TRUE(s.isWriting());
      s.WriteNext(position);
      s.WriteNext(std::int32_t{-1});
      s.WriteNext(hitPoints);
    });
  }
  std::map<std::int32_t, std::vector<ValueList>> read;
  for (std::int32_t id : {id1, id2}) {
    b.client->AddView(id).SetStreamHandler([&read, id](StateStream& s) {
      ASSERT_TRUE(s.isReading());
      EXPECT_EQ(s.info().senderActor, 1);
      read[id].push_back(s.values());
      // Values have to be read in the order they were written: the position, then -1, then the hit
      // points. The three reads use them up, so the fourth finds nothing.
      s.ReadNext();
      s.ReadNext();
      s.ReadNext();
      EXPECT_TRUE(s.ReadNext().isNull()) << "reading past the end gives null";
    });
  }
  // Ownership follows from the id: both views carry ids of actor 1, so they belong to the first
  // client on either device.
  EXPECT_FALSE(b.client->GetView(id1)->isMine());
  EXPECT_TRUE(a.client->GetView(id1)->isMine());

  // The counter is compared with this starting value, because batches may have gone out before
  // this point.
  const auto sentBefore = a.client->stats().stateBatchesSent;
  relay.Step(1);
  EXPECT_EQ(a.client->stats().stateBatchesSent, sentBefore + 1) << "both views in one packet";
  relay.Step(10);  // nothing changed
  EXPECT_EQ(a.client->stats().stateBatchesSent, sentBefore + 1);
  hitPoints = 80;
  // Both views hold the changed number, yet they share one batch again, so the total is two above
  // the start. Each view has then been read twice, once for the first state and once for the
  // change.
  relay.Step(2);
  EXPECT_EQ(a.client->stats().stateBatchesSent, sentBefore + 2);
  ASSERT_EQ(read[id1].size(), 2u);
  EXPECT_EQ(read[id1][1], (ValueList{Value(position), Value(std::int32_t{-1}), Value(80.f)}));
  EXPECT_EQ(read[id2].size(), 2u);
  // Unchanged states are refreshed now and then, so a lost last change heals.
  relay.Step(110);
  EXPECT_GE(read[id1].size(), 3u);
  // A refresh carries the full latest state and not a difference, so a receiver that missed the
  // change ends up with the same values.
  EXPECT_EQ(read[id1].back(), read[id1][1]);
}

TEST(RelayClient, NetworkTimeAgreesAndNeverStepsBack) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  ASSERT_TRUE(relay.Pair(a, b));
  relay.Step(20);
  ASSERT_TRUE(a.client->timeSynchronized());
  ASSERT_TRUE(b.client->timeSynchronized());
  double lastA = a.client->networkTime();
  // The clients may differ by 5 ms from each other and by 20 ms from the relay. The last check is
  // exact: a correction of the estimate must not move the time back even slightly.
  for (int i = 0; i < 100; ++i) {
    relay.Step();
    const double ta = a.client->networkTime();
    const double tb = b.client->networkTime();
    EXPECT_NEAR(ta, tb, 0.005);
    EXPECT_NEAR(ta, relay.server().serverTime(), 0.02);
    EXPECT_GE(ta, lastA);
    lastA = ta;
  }
}

TEST(RelayClient, LeavingAndVanishingAreReported) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  auto& c = relay.AddClient("c");
  auto& d = relay.AddClient("d");
  ASSERT_TRUE(relay.Pair(a, b));
  b.client->LeaveRoom();
  relay.Step(3);
  EXPECT_TRUE(a.listener.Has("PlayerLeft:2"));
  EXPECT_TRUE(b.listener.Has("LeftRoom"));
  EXPECT_TRUE(b.client->inLobby()) << "back in the lobby after leaving";
  EXPECT_EQ(a.client->currentRoom()->playerCount(), 1);

  // Disconnecting on purpose is a goodbye too: the other sees the player leave.
  a.client->LeaveRoom();
  relay.Step(3);
  // Actor numbers are counted per room, so d is number 2 here just as b was in the first room. The
  // line is looked up in c's own listener, which took no part in that room.
  ASSERT_TRUE(relay.Pair(c, d, RoomOptions{2, 20000, true}));
  d.client->Disconnect();
  relay.Step(3);
  EXPECT_TRUE(c.listener.Has("PlayerLeft:2"));
  // The room would hold a vanished player's place for 20 s. A deliberate disconnect skips that
  // stage and frees the place at once.
  EXPECT_FALSE(c.listener.Has("PlayerActivity:2:inactive"));
  EXPECT_TRUE(d.listener.Has("Disconnected:ClientDisconnect"));
}

TEST(RelayClient, AKilledClientIsReportedToTheOther) {
  LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  auto* killable = HostAndJoinOverCuttableLink(relay, a, b);
  ASSERT_NE(killable, nullptr);
  ASSERT_EQ(a.client->currentRoom()->playerCount(), 2);

  // The link dies without a goodbye, so the relay can notice only by the silence.
  killable->Kill();
  double waited = 0;
  while (!a.listener.Has("PlayerActivity:2:inactive") && waited < 10.0) {
    relay.Step(1, 0.1);
    waited += 0.1;
  }
  EXPECT_TRUE(a.listener.Has("PlayerActivity:2:inactive"));
  EXPECT_LT(waited, 10.0);
  EXPECT_TRUE(a.client->GetPlayer(2)->isInactive);
  // 220 steps of 0.1 s make 22 s, which outlasts the 20 s. The player then turns from inactive,
  // still counted in the room, into one who has left.
  relay.Step(220, 0.1);  // the room's 20 s time-to-live
  EXPECT_TRUE(a.listener.Has("PlayerLeft:2"));
  EXPECT_EQ(a.client->currentRoom()->playerCount(), 1);
}

TEST(RelayClient, OfflineModeRunsEverythingInsideTheCall) {
  testing::ManualClock clock;
  RelayClient client(DefaultRelayClientDef(), clock.Fn());
  testing::RecordingListener listener;
  client.AddListener(&listener);
  client.SetUserId("solo");
  client.SetOfflineMode(true);
  // Nothing is stepped or pumped in this test, so each expected event has to be raised before the
  // call that causes it returns.
  EXPECT_EQ(listener.lines, std::vector<std::string>{"ConnectedToMaster"});
  ASSERT_TRUE(client.CreateRoom("", {}));
  EXPECT_EQ(listener.lines,
            (std::vector<std::string>{"ConnectedToMaster", "CreatedRoom", "JoinedRoom"}));
  EXPECT_EQ(client.currentRoom()->playerCount(), 1);
  EXPECT_TRUE(client.isMasterClient());
  EXPECT_EQ(client.localPlayer()->userId, "solo");

  std::vector<std::pair<std::int32_t, std::uint64_t>> ran;
  client.AddView(1).RegisterCall("PlayerReady", {}, [&](const CallInfo& info, const ValueList&) {
    ran.emplace_back(info.senderActor, info.sequence);
  });
  client.GetView(1)->Call("PlayerReady", CallTarget::AllViaServer);
  client.GetView(1)->Call("PlayerReady", CallTarget::All);
  client.GetView(1)->Call("PlayerReady", CallTarget::Others);
  client.GetView(1)->Call("PlayerReady", CallTarget::AllViaServer);
  // The four calls leave three entries, because Others has nobody to reach when playing alone.
  // Calls ordered by the server are numbered 1 and 2, while the direct one carries 0 and uses up
  // no number.
  EXPECT_EQ(ran, (std::vector<std::pair<std::int32_t, std::uint64_t>>{{1, 1}, {1, 0}, {1, 2}}));

  const std::int32_t id = client.AllocateViewId();
  EXPECT_EQ(id / protocol::kViewIdBlock, 1);
  EXPECT_TRUE(client.AddView(id).isMine());

  const double t0 = client.networkTime();
  // Offline there is no server to follow, so the network time has to advance exactly as far as the
  // client's own clock.
  clock.seconds += 2.5;
  EXPECT_NEAR(client.networkTime() - t0, 2.5, 1e-9);

  client.LeaveRoom();
  EXPECT_EQ(listener.lines.back(), "LeftRoom");
  EXPECT_FALSE(client.inRoom());
}

TEST(RelayClient, CallsOutsideARoomAreRefused) {
  RelayClient client;
  client.SetLog([](LogLevel, const std::string&) {});
  client.AddView(1).RegisterCall("X", {}, [](const CallInfo&, const ValueList&) {});
  // The view and the call both exist, so the refusal can only come from not being in a room.
  EXPECT_FALSE(client.GetView(1)->Call("X", CallTarget::All));
  // 0 can serve as the failure value, because ids allocated in a room divide to an actor number of
  // at least 1.
  EXPECT_EQ(client.AllocateViewId(), 0);
  EXPECT_FALSE(client.JoinRandomRoom());
}

TEST(RelayClient, ALateJoinerContinuesTheRoomsCallSequence) {
  testing::LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  ASSERT_TRUE(relay.ConnectToLobby(a));
  ASSERT_TRUE(relay.ConnectToLobby(b));
  a.client->CreateRoom("r", {});
  relay.Step(3);
  a.client->AddView(1).RegisterCall("Go", {}, [](const CallInfo&, const ValueList&) {});
  // These calls take the numbers 1 to 3 before b is in the room.
  for (int i = 0; i < 3; ++i) a.client->GetView(1)->Call("Go", CallTarget::AllViaServer);
  relay.Step(3);
  std::vector<std::string> errors;
  // Set before joining, so that an error logged during the join is caught too.
  b.client->SetLog([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Error) errors.push_back(text);
  });
  std::vector<std::uint64_t> sequences;
  b.client->AddView(1).RegisterCall("Go", {}, [&](const CallInfo& info, const ValueList&) {
    sequences.push_back(info.sequence);
  });
  b.client->JoinRoom("r");
  relay.Step(3);
  a.client->GetView(1)->Call("Go", CallTarget::AllViaServer);
  relay.Step(3);
  // The newcomer must neither receive the three old calls nor take the jump to 4 for a gap and
  // wait for them.
  EXPECT_EQ(sequences, std::vector<std::uint64_t>{4});
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(RelayClient, AVanishedPlayerMayComeBackWithinTheTimeToLive) {
  testing::LoopbackRelay relay;
  auto& a = relay.AddClient("a");
  auto& b = relay.AddClient("b");
  auto* killable = HostAndJoinOverCuttableLink(relay, a, b);
  ASSERT_NE(killable, nullptr);
  killable->Kill();
  // 80 steps of 0.1 s make 8 s: long enough for the player to be marked inactive, and well inside
  // the 20 s for which the place is held.
  relay.Step(80, 0.1);
  ASSERT_TRUE(a.listener.Has("PlayerActivity:2:inactive"));

  // A new client object with the same user name stands for the restarted app. It has nothing from
  // the old client, so the relay has to recognise the player by the user.
  auto& again = relay.AddClient("b");
  ASSERT_TRUE(relay.ConnectToLobby(again));
  again.client->JoinRoom("r");
  relay.Step(3);
  ASSERT_TRUE(again.client->inRoom());
  EXPECT_EQ(again.client->localActorNumber(), 2) << "the same actor again";
  EXPECT_TRUE(a.listener.Has("PlayerActivity:2:active"));
  EXPECT_FALSE(a.client->GetPlayer(2)->isInactive);
  // Someone else still finds the room full.
  auto& c = relay.AddClient("c");
  ASSERT_TRUE(relay.ConnectToLobby(c));
  c.client->JoinRoom("r");
  relay.Step(3);
  EXPECT_TRUE(c.listener.Has("JoinRoomFailed:" +
                             std::to_string(static_cast<int>(protocol::RoomError::GameFull))));
}

TEST(RelayClient, ALostConnectionIsReported) {
  server::RelayServerDef def = testing::TestServerDef();
  def.idleTimeoutSeconds = 5;
  testing::LoopbackRelay relay(def);
  // The relay closes an idle connection.
  auto& idle = relay.AddClient("idle");
  ASSERT_TRUE(relay.ConnectToLobby(idle));
  // 60 steps of 0.1 s make 6 s, one more than the idle limit set above.
  relay.Step(60, 0.1);
  EXPECT_TRUE(idle.listener.Has("ConnectionLost:ServerDisconnect"));
  EXPECT_EQ(idle.listener.lines.back(), "Disconnected:ServerDisconnect");

  // The relay goes silent (here: our own link dies without a word).
  auto& cut = relay.AddClient("cut");
  auto* killable = ConnectCuttable(relay, cut);
  ASSERT_NE(killable, nullptr);
  killable->Kill();
  relay.Step(40, 0.1);
  EXPECT_FALSE(cut.listener.Has("Disconnected:Timeout")) << "not before the 10 s silence";
  // Together with the 4 s before, this makes 11 s of silence, past the 10 s limit. The relay's own
  // 5 s limit runs out earlier, but word of that cannot cross the dead link, so the reason is
  // Timeout and not ServerDisconnect.
  relay.Step(70, 0.1);
  EXPECT_TRUE(cut.listener.Has("ConnectionLost:Timeout"));
  EXPECT_EQ(cut.listener.lines.back(), "Disconnected:Timeout");
  EXPECT_EQ(cut.client->state(), ClientState::Disconnected);
}

// The device's clock stops while the app is paused; the relay's keeps going. After the pause
// the network time moves forward to the relay's and never back.
TEST(RelayClient, NetworkTimeConvergesAfterAPause) {
  testing::LoopbackRelay relay;
  testing::ManualClock deviceClock;
  deviceClock.seconds = 5.0;  // unrelated to the relay's clock
  // The client gets a clock of its own instead of the relay's, so the test can stop one while the
  // other runs on. The gap between their readings must not matter, since only the estimated offset
  // links them.
  RelayClient client(DefaultRelayClientDef(), deviceClock.Fn());
  client.SetLog([](LogLevel, const std::string&) {});
  client.SetAuthValues(testing::AuthFor("p"));
  ASSERT_TRUE(client.Connect(relay.Transport(), "1.0"));
  // Moves both clocks by 10 ms per turn, then lets the client send before the network delivers.
  auto step = [&](int n, bool deviceRuns) {
    for (int i = 0; i < n; ++i) {
      relay.clock.seconds += 0.01;
      if (deviceRuns) deviceClock.seconds += 0.01;
      client.Service();
      relay.network().Pump();
    }
  };
  step(100, true);
  ASSERT_TRUE(client.timeSynchronized());
  EXPECT_NEAR(client.networkTime(), relay.server().serverTime(), 0.011);

  // Paused for 3 s: the device's clock does not move, the client is still serviced rarely.
  double last = client.networkTime();
  // Thirty turns of 0.1 s put the relay's clock 3 s further ahead, so the offset learned before
  // the pause is 3 s too small afterwards.
  for (int i = 0; i < 30; ++i) {
    relay.clock.seconds += 0.1;
    relay.network().Pump();
  }
  // One second of normal running, in which new answers have to replace the estimate from before
  // the pause.
  step(100, true);
  EXPECT_NEAR(client.networkTime(), relay.server().serverTime(), 0.011) << "converged";
  for (int i = 0; i < 50; ++i) {
    step(1, true);
    const double now = client.networkTime();
    // The first comparison is with the time read before the pause, so it covers the jump itself as
    // well as the steps after it.
    EXPECT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace relay
