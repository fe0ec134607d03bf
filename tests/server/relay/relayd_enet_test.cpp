// relayd's ENet host started in-process on a loopback port chosen at run time, with real ENet
// clients. Waits are bounded polling loops on the sockets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "platform/relay/enet_transport.h"
#include "server/relay/enet_relay_host.h"
#include "tests/platform/relay/relay_test_support.h"

namespace relay::server {
namespace {

using Clock = std::chrono::steady_clock;

// Each test gets its own relay, running on its own thread, while the clients are serviced on the
// test's thread. The two sides meet through the sockets, so a client makes progress only while the
// test polls it.
class RelaydOnLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    RelayServerDef def = relay::testing::TestServerDef();
    std::string error;
    RelayServerClock clock = SystemClock();
    // Only the wall clock is pinned, to the moment the test tokens are made for, so they never
    // expire. The rest of the system clock keeps running, which the timeouts and the network time
    // need.
    clock.unixSeconds = [] { return relay::testing::kUnixNow; };
    // Port 0 lets the system choose a free port. The real number is known only after Create, so
    // clients must ask the host for it.
    host_ = EnetRelayHost::Create(def, "127.0.0.1", 0, &error, clock);
    ASSERT_TRUE(host_) << error;
    ASSERT_NE(host_->port(), 0);
    thread_ = std::thread([this] { host_->Run(stop_); });
  }
  void TearDown() override {
    // The flag is set before RequestStop, so a Run that looks at it afterwards finds it true. The
    // checks below matter because TearDown also runs when SetUp failed before it had a host or a
    // thread.
    stop_ = true;
    if (host_) host_->RequestStop();
    // The thread uses host_ and stop_ through this fixture, so it has to end before they are
    // destroyed. Destroying a thread that can still be joined would also end the whole process.
    if (thread_.joinable()) thread_.join();
  }

  struct Client {
    RelayClient client;
    relay::testing::RecordingListener listener;
    EnetTransport* transport = nullptr;
  };

  std::unique_ptr<Client> Connect(const std::string& user) {
    // The client is given the listener's address, so both live in one heap object that does not
    // move when the pointer is returned.
    auto c = std::make_unique<Client>();
    c->client.SetLog([](LogLevel, const std::string&) {});
    c->client.AddListener(&c->listener);
    c->client.SetAuthValues(relay::testing::AuthFor(user));
    auto transport = std::make_unique<EnetTransport>("127.0.0.1", host_->port());
    // Ownership goes to the client two lines below, so the plain pointer is taken first. It is
    // only borrowed, for the test that kills the link.
    c->transport = transport.get();
    c->client.Connect(std::move(transport), "1.0");
    return c;
  }

  // Services the clients until `done` holds or `seconds` pass.
  template <class Pred>
  bool PollUntil(std::initializer_list<Client*> clients, Pred done, double seconds = 5.0) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      for (Client* c : clients) c->client.Service();
      if (done()) return true;
      // The short sleep gives the relay's thread time to run without adding noticeable delay to
      // each round trip.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // With a time of zero the loop is skipped and this is the only look at the condition.
    return done();
  }

  bool MeetInRoom(Client& a, Client& b, RoomOptions options = {}) {
    if (!PollUntil({&a, &b}, [&] { return a.client.inLobby() && b.client.inLobby(); })) {
      return false;
    }
    a.client.CreateRoom("", options);
    // The room has to exist before b asks for a random one, or there would be nothing to join.
    if (!PollUntil({&a, &b}, [&] { return a.client.inRoom(); })) return false;
    b.client.JoinRandomRoom();
    // Waiting for b alone is not enough: a hears of the newcomer separately, and the tests need
    // both to see two players before they begin.
    return PollUntil(
        {&a, &b}, [&] { return b.client.inRoom() && a.client.currentRoom()->playerCount() == 2; });
  }

  std::unique_ptr<EnetRelayHost> host_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(RelaydOnLoopback, TwoClientsPlayThroughRelayd) {
  auto a = Connect("alice");
  auto b = Connect("bob");
  ASSERT_TRUE(MeetInRoom(*a, *b));
  EXPECT_EQ(b->client.otherPlayers().at(0).userId, "alice");

  // Server-ordered calls from both sides arrive in one order on both.
  std::vector<std::pair<int, int>> logA;
  std::vector<std::pair<int, int>> logB;
  for (const auto& entry : {std::pair{a.get(), &logA}, std::pair{b.get(), &logB}}) {
    // The handler outlives this loop, so it captures a copy of the pointer to the log and not the
    // loop's entry.
    auto* log = entry.second;
    entry.first->client.AddView(1).RegisterCall(
        "Step", {ValueType::Int}, [log](const CallInfo& info, const ValueList& p) {
          log->emplace_back(info.senderActor, *p[0].Get<std::int32_t>());
        });
  }
  for (int i = 0; i < 20; ++i) {
    a->client.GetView(1)->Call("Step", CallTarget::AllViaServer, {Value(i)});
    // The offset of 100 keeps the two senders apart: a sends 0 to 19 and b sends 100 to 119. Each
    // client also gets its own calls back, so each log ends at 40.
    b->client.GetView(1)->Call("Step", CallTarget::AllViaServer, {Value(100 + i)});
    a->client.Service();
    b->client.Service();
  }
  ASSERT_TRUE(
      PollUntil({a.get(), b.get()}, [&] { return logA.size() == 40 && logB.size() == 40; }));
  // How the two senders interleave depends on timing and is not fixed. Only the agreement of both
  // logs, entry by entry, is.
  EXPECT_EQ(logA, logB);

  // A state stream from a's unit to b.
  const std::int32_t unit = a->client.AllocateViewId();
  float hp = 50;
  // The handler reads hp by reference each time a state is written, so setting it to 20 below
  // reaches b without another call. Both numbers are exact as floats, so comparing with == works.
  a->client.AddView(unit).SetStreamHandler([&](StateStream& s) { s.WriteNext(hp); });
  float seen = 0;
  b->client.AddView(unit).SetStreamHandler([&](StateStream& s) { seen = s.ReadNext().GetOr(0.f); });
  ASSERT_TRUE(PollUntil({a.get(), b.get()}, [&] { return seen == 50.f; }));
  hp = 20;
  ASSERT_TRUE(PollUntil({a.get(), b.get()}, [&] { return seen == 20.f; }));

  // Network time agrees within 5 ms once synchronised.
  ASSERT_TRUE(PollUntil({a.get(), b.get()}, [&] {
    return a->client.timeSynchronized() && b->client.timeSynchronized();
  }));
  // A condition that never holds turns this into 0.3 s of plain servicing, giving the time
  // estimates a chance to settle. The result is false by design and is ignored.
  PollUntil(
      {a.get(), b.get()}, [] { return false; }, 0.3);
  for (int i = 0; i < 20; ++i) {
    a->client.Service();
    b->client.Service();
    EXPECT_NEAR(a->client.networkTime(), b->client.networkTime(), 0.005);
  }

  b->client.LeaveRoom();
  EXPECT_TRUE(PollUntil({a.get(), b.get()}, [&] { return a->listener.Has("PlayerLeft:2"); }));
}

TEST_F(RelaydOnLoopback, AKilledClientIsReportedWithinTenSeconds) {
  auto a = Connect("alice");
  auto b = Connect("bob");
  ASSERT_TRUE(MeetInRoom(*a, *b, RoomOptions{2, 20000, true}));
  const auto killed = Clock::now();
  // The link dies without a goodbye, so the relay has to notice the silence by itself. From here
  // on only a is serviced.
  b->transport->Kill();
  ASSERT_TRUE(PollUntil(
      {a.get()}, [&] { return a->listener.Has("PlayerActivity:2:inactive"); }, 10.0));
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - killed).count(), 10.0);
  EXPECT_TRUE(a->client.inRoom());
}

TEST_F(RelaydOnLoopback, RefusesAForgedToken) {
  auto a = Connect("alice");
  a->client.Disconnect();
  PollUntil({a.get()}, [&] { return a->listener.Has("Disconnected:ClientDisconnect"); });
  // The token is valid for another 60 s by the relay's pinned clock, so it cannot be refused as
  // expired. That leaves the forged part as the reason.
  a->client.SetAuthValues(
      relay::testing::AuthFor("alice", relay::testing::kUnixNow + 60, "forged"));
  a->client.Connect("127.0.0.1", host_->port(), "1.0");
  EXPECT_TRUE(
      PollUntil({a.get()}, [&] { return a->listener.Has("Disconnected:InvalidAuthentication"); }));
  EXPECT_TRUE(a->listener.Has("AuthenticationFailed"));
}

// The first connection fails when nothing answers: the game falls back to its offline match.
TEST(RelaydAbsent, TheFirstConnectionFailsWhenNothingAnswers) {
  // Find a free port, then leave it closed.
  std::uint16_t port = 0;
  {
    std::string error;
    auto probe = EnetRelayHost::Create(relay::testing::TestServerDef(), "127.0.0.1", 0, &error);
    ASSERT_TRUE(probe) << error;
    // The port is copied out because the probe is destroyed at the end of this block, which closes
    // the socket and leaves the port without an answer.
    port = probe->port();
  }
  RelayClient client;
  client.SetLog([](LogLevel, const std::string&) {});
  relay::testing::RecordingListener listener;
  client.AddListener(&listener);
  client.Connect(std::make_unique<EnetTransport>("127.0.0.1", port, 300), "1.0");
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (client.state() != ClientState::Disconnected && Clock::now() < deadline) {
    client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The whole list is compared, so the order counts and no other callback may have come before,
  // between or after these two.
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"ConnectionFailed:ConnectFailed",
                                                      "Disconnected:ConnectFailed"}));
}

// The health probe: one datagram from loopback, one JSON datagram back with the statistics.
TEST_F(RelaydOnLoopback, AnswersTheHealthProbeOnLoopbackWithItsStatistics) {
  auto a = Connect("alice");
  // The client must be logged in before the probe is sent, since the answer is expected to count
  // it.
  ASSERT_TRUE(PollUntil({a.get()}, [&] { return a->client.inLobby(); }));
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(host_->port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::sendto(fd, kHealthProbe.data(), kHealthProbe.size(), 0, reinterpret_cast<sockaddr*>(&to),
           sizeof to);
  pollfd p{fd, POLLIN, 0};
  // Waiting at most 5 s here keeps the recv below from blocking for ever when no answer comes.
  ASSERT_EQ(::poll(&p, 1, 5000), 1) << "no answer to the probe";
  char buffer[2048];
  const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
  ::close(fd);
  ASSERT_GT(n, 0);
  // Exceptions are turned off, so an answer that is not JSON gives a value that is no object, and
  // the check below can print the raw text.
  const auto health =
      nlohmann::json::parse(std::string(buffer, static_cast<std::size_t>(n)), nullptr, false);
  ASSERT_TRUE(health.is_object()) << std::string(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(health.value("status", ""), "ok");
  EXPECT_EQ(health.value("authenticatedPeers", 0), 1);
}

// An idle relay sleeps until something happens instead of waking every millisecond; a relay
// with a peer wakes for ENet's timers (its pings at the latest).
TEST(RelaydWaits, IdleItSleepsLongWithAPeerItWakesForTheTimers) {
  RelayServerDef def = relay::testing::TestServerDef();
  std::string error;
  auto host = EnetRelayHost::Create(def, "127.0.0.1", 0, &error);
  ASSERT_TRUE(host) << error;
  // No thread runs this host. The test calls Service itself, so it can ask for the wait between
  // two rounds.
  EXPECT_GE(host->NextWaitMs(), 500);
  EnetTransport transport("127.0.0.1", host->port());
  ASSERT_TRUE(transport.Connect());
  std::vector<TransportEvent> events;
  // Client and host take turns on one thread, since the handshake needs both. At up to 10 ms a
  // round, 200 rounds limit the wait to about 2 s.
  for (int i = 0; i < 200 && host->server().stats().peers == 0; ++i) {
    transport.Poll(events);
    host->Service(10);
  }
  ASSERT_EQ(host->server().stats().peers, 1u);
  // ENet pings a quiet peer every 500 ms by default, so with a peer connected the host may not
  // sleep longer than that.
  EXPECT_LE(host->NextWaitMs(), 500);
}

}  // namespace
}  // namespace relay::server
