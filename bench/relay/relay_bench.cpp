// Relay benchmarks on loopback, each with its baseline in the same run:
//  - a remote call's round trip through relayd against a bare ENet echo server;
//  - 500 rooms of two players, each streaming 20 views at 20 Hz both ways (plus one
//    server-ordered call per player and second), served by relayd's single thread: whether it
//    keeps up (no growing queue, every reliable call delivered) and its CPU share.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/relay/enet_transport.h"
#include "platform/relay/protocol/relay_token.h"
#include "platform/relay/relay_client.h"
#include "server/relay/enet_relay_host.h"

namespace {

using namespace relay;
using SteadyClock = std::chrono::steady_clock;
// Auth signs with it and RelaydThread gives it to the server, so both have to use this constant.
constexpr const char* kKey = "bench-key";

// Measures the thread that calls it. To read the relay thread's time from outside, use
// RelaydThread::cpuNow.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The expiry comes from the real system clock, one hour ahead, because relayd runs on
// server::SystemClock here. The token is signed for the same user name that is sent beside it.
std::vector<protocol::AuthValue> Auth(const std::string& user) {
  const auto expires = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count() +
                       3600;
  return {{"username", user}, {"token", protocol::SignToken(user, expires, kKey)}};
}

// relayd on its own thread; records the thread's CPU time while it runs.
class RelaydThread {
 public:
  // Port 0 lets the system choose a free port, which port() then tells the clients. Whatever
  // tokenKey the caller's def held is replaced, and a failed Create throws before a thread exists.
  explicit RelaydThread(server::RelayServerDef def, server::EnetRelayHostOptions options = {}) {
    def.tokenKey = kKey;
    std::string error;
    host_ =
        server::EnetRelayHost::Create(def, "127.0.0.1", 0, &error, server::SystemClock(), options);
    if (!host_) throw std::runtime_error(error);
    thread_ = std::thread([this] {
      // Start and end are both read on the relay thread, since the clock belongs to the calling
      // thread.
      const double start = ThreadCpuSeconds();
      host_->Run(stop_);
      cpuSeconds_ = ThreadCpuSeconds() - start;
      // Copied once Run has returned, so the statistics describe the server's final state.
      stats_ = host_->server().stats();
    });
    // The clock id lets another thread read this thread's CPU time. It is valid only while the
    // thread exists, so cpuNow has to be called before Stop.
    pthread_getcpuclockid(thread_.native_handle(), &cpuClock_);
  }
  ~RelaydThread() { Stop(); }
  // Sets the flag, wakes the host, then waits for the thread. A second call, such as the
  // destructor's after an explicit Stop, finds nothing to join.
  void Stop() {
    stop_ = true;
    host_->RequestStop();
    if (thread_.joinable()) thread_.join();
  }
  // The relay thread's CPU time so far, read while it runs.
  double cpuNow() const {
    timespec ts{};
    clock_gettime(cpuClock_, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  std::uint16_t port() const { return host_->port(); }
  // Like stats(), meaningful only after Stop: the relay thread writes both values without a lock
  // just before it ends, and the join makes them visible here.
  double cpuSeconds() const { return cpuSeconds_; }
  const server::RelayServerStats& stats() const { return stats_; }

 private:
  std::unique_ptr<server::EnetRelayHost> host_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  double cpuSeconds_ = 0;
  clockid_t cpuClock_{};
  server::RelayServerStats stats_;
};

// Per-iteration round trips, reported as mean and median beside the benchmark's own figure.
class RoundTrips {
 public:
  void Add(SteadyClock::duration d) {
    us_.push_back(std::chrono::duration<double, std::micro>(d).count());
  }
  void Report(benchmark::State& state) {
    // With no samples there is no mean or median, and the division below would be by zero.
    if (us_.empty()) return;
    double sum = 0;
    for (double v : us_) sum += v;
    // Sorting in place loses the order of the samples, which neither figure needs.
    std::sort(us_.begin(), us_.end());
    state.counters["mean_us"] = sum / static_cast<double>(us_.size());
    // For an even count this is the upper of the two middle values: with 4 samples it takes index
    // 2, the third smallest.
    state.counters["median_us"] = us_[us_.size() / 2];
  }

 private:
  std::vector<double> us_;
};

// The old way, for comparison: the client's channel resends on top of ENet's.
class OwnResendsTransport final : public Transport {
 public:
  // Just the five calls below reach the inner transport. Anything else Transport offers is
  // answered by its base version and not by the wrapped object.
  explicit OwnResendsTransport(std::unique_ptr<Transport> inner) : inner_(std::move(inner)) {}
  bool Connect() override { return inner_->Connect(); }
  void Send(std::vector<std::uint8_t> frame, bool reliable) override {
    inner_->Send(std::move(frame), reliable);
  }
  void Poll(std::vector<TransportEvent>& events) override { inner_->Poll(events); }
  void Flush() override { inner_->Flush(); }
  void Disconnect() override { inner_->Disconnect(); }

 private:
  std::unique_ptr<Transport> inner_;
};

// [SECTION] round trip

void BM_BareEnetEchoRoundTrip(benchmark::State& state) {
  enet_initialize();
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  // Port 0 again means a free port. It is known only after the host is bound, so it is read back
  // from the socket below.
  address.port = 0;
  ENetHost* server = enet_host_create(&address, 4, 2, 0, 0);
  ENetAddress bound{};
  enet_socket_get_address(server->socket, &bound);
  std::atomic<bool> stop{false};
  // From here until the join the server host belongs to this thread alone, as an ENet host must
  // not be used from two threads at once.
  std::thread echo([&] {
    ENetEvent e;
    while (!stop) {
      // Waits at most 1 ms per call, so the stop flag is noticed soon even when nothing arrives.
      if (enet_host_service(server, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        ENetPacket* reply =
            enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
        // ENet takes over a packet that was queued for sending, while a received one belongs to
        // the receiver and must be destroyed here.
        enet_peer_send(e.peer, 0, reply);
        enet_packet_destroy(e.packet);
        // Sends the reply now instead of at the next service call, which would add to the round
        // trip.
        enet_host_flush(server);
      }
    }
  });
  ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
  bound.host = address.host;
  ENetPeer* peer = enet_host_connect(client, &bound, 2, 0);
  ENetEvent e;
  // The handshake needs both ends serviced, so the echo thread has to be running before this loop.
  while (enet_host_service(client, &e, 100) <= 0 || e.type != ENET_EVENT_TYPE_CONNECT) {
  }
  std::vector<std::uint8_t> payload(40, 7);  // about the size of a small call
  RoundTrips trips;
  for (auto _ : state) {
    const auto sent = SteadyClock::now();
    enet_peer_send(peer, 0,
                   enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
    // Pushes the packet out at once, so the sample does not include time spent waiting in the
    // queue.
    enet_host_flush(client);
    bool got = false;
    while (!got) {
      // A timeout of 0 makes this a busy poll: the client does not sleep, and the sample has no
      // wake-up delay of its own.
      if (enet_host_service(client, &e, 0) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(e.packet);
        got = true;
      }
    }
    trips.Add(SteadyClock::now() - sent);
  }
  trips.Report(state);
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(client);
  // The echo thread must have ended before its host is destroyed below.
  stop = true;
  echo.join();
  enet_host_destroy(server);
}
BENCHMARK(BM_BareEnetEchoRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Args: incoming loss in percent at relayd, and whether both channels resend on top of ENet
// (1: the old way) or leave it to ENet's reliable channel (0).
void BM_RelaydCallRoundTrip(benchmark::State& state) {
  // Percent to fraction: an argument of 5 gives a drop rate of 0.05.
  server::EnetRelayHostOptions options;
  options.dropIncomingRate = static_cast<double>(state.range(0)) / 100.0;
  options.ownResends = state.range(1) != 0;
  // Declared before the client, so the client is destroyed first, while the relay still runs.
  RelaydThread relayd(server::DefaultRelayServerDef(), options);
  RelayClient client;
  client.SetAuthValues(Auth("bench"));
  std::unique_ptr<Transport> transport =
      std::make_unique<EnetTransport>("127.0.0.1", relayd.port());
  // Wraps the client's side only when relayd resends too, so both ends work in the same mode.
  if (options.ownResends) transport = std::make_unique<OwnResendsTransport>(std::move(transport));
  client.Connect(std::move(transport), "1.0");
  // One limit of 10 seconds covers both waits, for the lobby and for the room.
  const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
  while (!client.inLobby() && SteadyClock::now() < deadline) client.Service();
  client.CreateRoom("", {});
  while (!client.inRoom() && SteadyClock::now() < deadline) client.Service();
  // Catches a failure of either wait, since a client that missed the lobby is not in a room
  // either.
  if (!client.inRoom()) {
    state.SkipWithError("could not reach a room");
    return;
  }
  std::int64_t echoes = 0;
  // The handler runs inside client.Service() on this thread, so echoes needs no lock. The
  // parameter types match the Value(1) and Value(2.0) sent below.
  client.AddView(1).RegisterCall("Ping", {ValueType::Int, ValueType::Double},
                                 [&](const CallInfo&, const ValueList&) { ++echoes; });
  RoundTrips trips;
  for (auto _ : state) {
    // Comparing with the earlier count makes each iteration wait for its own call to come back.
    const std::int64_t before = echoes;
    const auto sent = SteadyClock::now();
    // A server-ordered call runs on its sender only when the relay sends it back.
    client.GetView(1)->Call("Ping", CallTarget::AllViaServer, {Value(1), Value(2.0)});
    while (echoes == before) client.Service();
    trips.Add(SteadyClock::now() - sent);
  }
  trips.Report(state);
}
BENCHMARK(BM_RelaydCallRoundTrip)
    ->Args({0, 0})
    ->Args({5, 0})
    ->Args({5, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// [SECTION] 500 rooms

// Simulated players on one ENet host, speaking the protocol directly.
struct SimPlayer {
  ENetPeer* peer = nullptr;
  // Over ENet's reliable channel, as the client library does.
  protocol::ReliableChannel channel{[] {
    auto def = protocol::DefaultReliableChannelDef();
    def.orderedLink = true;
    return def;
  }()};
  std::string user;
  bool authenticated = false;
  bool inRoom = false;
  // Given by the relay in RoomJoined, and used to build the player's view ids.
  std::int32_t actor = 0;
  // Incremented before use, so the first batch carries 1.
  std::uint32_t batchSeq = 0;
  std::uint64_t callsSent = 0;
  std::uint64_t callsReceived = 0;
  std::uint64_t statesReceived = 0;
};

void BM_Relayd500RoomsStreaming(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  constexpr int kViews = 20;
  constexpr double kRate = 20.0;
  constexpr double kSeconds = 5.0;
  server::RelayServerDef def = server::DefaultRelayServerDef();
  // 500 rooms allow 2000 connects for the 1000 players, twice what is needed.
  def.connectBurstPerAddress = 4 * rooms;  // every simulated player comes from 127.0.0.1
  def.connectsPerSecondPerAddress = 4 * rooms;

  for (auto _ : state) {
    RelaydThread relayd(def);
    // One ENet host carries all the players, with exactly one peer slot for each.
    ENetHost* host = enet_host_create(nullptr, 2 * rooms, 2, 0, 0);
    // One tick sends a batch for every player and brings back as many, so larger socket buffers
    // help keep the simulator itself from losing packets.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = relayd.port();
    std::vector<std::unique_ptr<SimPlayer>> players;
    for (int i = 0; i < 2 * rooms; ++i) {
      auto p = std::make_unique<SimPlayer>();
      p->user = "p" + std::to_string(i);
      p->peer = enet_host_connect(host, &address, 2, 0);
      // Events name only the peer, and this pointer leads back to the player. Players are held by
      // unique_ptr so that their addresses stay the same while the vector grows.
      p->peer->data = p.get();
      players.push_back(std::move(p));
    }
    // The channels get this clock for Send, Receive and Tick alike; their times must all come from
    // one source.
    auto nowMs = [] {
      return std::chrono::duration<double, std::milli>(SteadyClock::now().time_since_epoch())
          .count();
    };
    // Reliable frames go on ENet channel 0 and the others on channel 1, so a lost call does not
    // hold up state batches.
    auto send = [&](SimPlayer& p, const protocol::Message& m, bool reliable) {
      auto frame = p.channel.Send(m, reliable, nowMs());
      enet_peer_send(
          p.peer, reliable ? 0 : 1,
          enet_packet_create(frame.data(), frame.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
    };
    auto pump = [&] {
      ENetEvent e;
      // Takes every waiting event without blocking, so one pump catches up with whatever has
      // arrived.
      while (enet_host_service(host, &e, 0) > 0) {
        auto* p = static_cast<SimPlayer*>(e.peer->data);
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
          // A deceleration of 0 stops ENet from lowering the throttle when round trips get longer.
          // Otherwise it would drop unreliable state batches on the sending side and spoil the
          // delivery figures.
          enet_peer_throttle_configure(e.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                       ENET_PEER_PACKET_THROTTLE_SCALE, 0);
          send(*p, protocol::Hello{"1.0", Auth(p->user)}, true);
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
          std::vector<protocol::Message> out;
          // One packet may yield no message or several. The span points into the packet, which is
          // why the packet is destroyed only afterwards.
          p->channel.Receive(std::span(e.packet->data, e.packet->dataLength), nowMs(), out);
          enet_packet_destroy(e.packet);
          for (auto& m : out) {
            if (auto* r = std::get_if<protocol::HelloResult>(&m)) {
              // A refusal just leaves the flag false, and the wait for authentication then runs
              // into its time limit.
              p->authenticated = r->status == protocol::HelloStatus::Ok;
            } else if (auto* j = std::get_if<protocol::RoomJoined>(&m)) {
              p->inRoom = true;
              p->actor = j->localActor;
            } else if (auto* f = std::get_if<protocol::RoomOpFailed>(&m)) {
              std::fprintf(stderr, "%s: room op failed: %s\n", p->user.c_str(), f->message.c_str());
            } else if (std::holds_alternative<protocol::CallEvent>(m)) {
              ++p->callsReceived;
            } else if (std::holds_alternative<protocol::StateEvent>(m)) {
              ++p->statesReceived;
            }
          }
        }
      }
      for (auto& p : players) {
        // Frames that a channel wants to send by itself use the same split between ENet channels
        // as send.
        p->channel.Tick(nowMs(), [&](std::vector<std::uint8_t> f, bool reliable) {
          enet_peer_send(
              p->peer, reliable ? 0 : 1,
              enet_packet_create(f.data(), f.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
        });
      }
      // A single flush sends what was queued for all players since the last one.
      enet_host_flush(host);
    };
    // The condition is tested before the first pump and once more at the end, so success on the
    // very last pump still counts.
    auto waitFor = [&](auto pred, double seconds) {
      const auto deadline = SteadyClock::now() + std::chrono::duration<double>(seconds);
      while (!pred() && SteadyClock::now() < deadline) {
        pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      return pred();
    };
    // Turns a member such as &SimPlayer::inRoom into a condition that holds when the flag is set
    // for every player.
    auto all = [&](auto field) {
      return [&players, field] {
        for (auto& p : players) {
          if (!((*p).*field)) return false;
        }
        return true;
      };
    };
    if (!waitFor(all(&SimPlayer::authenticated), 20)) {
      state.SkipWithError("players could not authenticate");
      break;
    }
    for (int r = 0; r < rooms; ++r) {
      // Players with an even index create and those with an odd index join: room r7 holds players
      // 14 and 15.
      send(*players[2 * r], protocol::CreateRoom{"r" + std::to_string(r), 2, 0, true}, true);
    }
    // The result is not needed: a creator left without a room also fails the later check of inRoom
    // over all players.
    waitFor(
        [&] {
          for (int r = 0; r < rooms; ++r) {
            if (!players[2 * r]->inRoom) return false;
          }
          return true;
        },
        20);
    // Sent only after the wait for the creators, because a room has to exist before it can be
    // joined.
    for (int r = 0; r < rooms; ++r) {
      send(*players[2 * r + 1], protocol::JoinRoom{"r" + std::to_string(r)}, true);
    }
    if (!waitFor(all(&SimPlayer::inRoom), 20)) {
      int in = 0;
      for (auto& p : players) {
        in += p->inRoom ? 1 : 0;
        if (!p->inRoom) std::fprintf(stderr, "not in room: %s\n", p->user.c_str());
      }
      std::fprintf(stderr, "in rooms: %d of %zu\n", in, players.size());
      state.SkipWithError("players could not join their rooms");
      break;
    }

    // Load: every player streams its 20 views at 20 Hz and sends one ordered call a second.
    const auto start = SteadyClock::now();
    // Read after the set-up, so connecting and joining do not count in the CPU share.
    const double startCpu = relayd.cpuNow();
    std::uint64_t ticks = 0;
    std::size_t maxUnacked = 0;
    double elapsed = 0;
    while (elapsed < kSeconds) {
      elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
      // Ticks due since the start: 1.26 s gives 25. The loop below makes up for missed ticks, so a
      // slow pass delays the load but does not reduce it.
      const auto due = static_cast<std::uint64_t>(elapsed * kRate);
      while (ticks < due) {
        ++ticks;
        for (auto& p : players) {
          protocol::StateBatch batch;
          batch.batchSeq = ++p->batchSeq;
          for (int v = 0; v < kViews; ++v) {
            // Each actor has its own block of ids: actor 2 uses offsets 1 to 20 from 2 *
            // kViewIdBlock. Both players of a room can therefore stream without sharing an id.
            const auto id = static_cast<std::uint32_t>(p->actor * protocol::kViewIdBlock + v + 1);
            batch.entries.push_back(
                {id, protocol::EncodeState({Value(Vector3{static_cast<float>(ticks), 0, 1}),
                                            Value(std::int32_t{-1}), Value(100.f)})});
          }
          send(*p, batch, false);
          // True on ticks 20, 40 and so on up to 100, which makes 5 calls per player in 5 seconds.
          if (ticks % static_cast<std::uint64_t>(kRate) == 0) {
            send(*p, protocol::CallRequest{1, CallTarget::AllViaServer, "Tick", {Value(1)}}, true);
            ++p->callsSent;
          }
        }
      }
      pump();
      // The longest queue of unacknowledged frames that any player had at any time; it grows when
      // the relay falls behind.
      for (auto& p : players) maxUnacked = std::max(maxUnacked, p->channel.unackedCount());
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    const double loadSeconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    // Taken before the drain and before Stop, so it covers the same span as loadSeconds.
    const double loadCpu = relayd.cpuNow() - startCpu;
    // Drain: every ordered call must arrive at both players of its room.
    std::uint64_t expectedCalls = 0;
    for (int r = 0; r < rooms; ++r) {
      // Every call returns to its sender as well as reaching the other player, hence the factor 2.
      // With 5 calls from each player a room expects 20, and 500 rooms 10,000.
      expectedCalls += 2 * (players[2 * r]->callsSent + players[2 * r + 1]->callsSent);
    }
    auto receivedCalls = [&] {
      std::uint64_t n = 0;
      for (auto& p : players) n += p->callsReceived;
      return n;
    };
    // A timeout is no error here; it shows as calls_received below calls_expected.
    waitFor([&] { return receivedCalls() >= expectedCalls; }, 5);
    // Must come before the uses of relayd.stats(), which are filled in when the thread ends.
    relayd.Stop();
    std::uint64_t states = 0;
    for (auto& p : players) states += p->statesReceived;
    // Counts batches, one per player and tick: 100 ticks with 1000 players make 100,000. Each
    // batch has one receiver, the other player of the room, so a delivered share of 1 means no
    // loss.
    const double statesSent = static_cast<double>(ticks) * 2 * rooms;

    // CPU seconds per second of load: 1.5 over 5 seconds gives 0.3 of one core.
    state.counters["relayd_cpu_share"] = loadCpu / loadSeconds;
    state.counters["states_delivered"] = static_cast<double>(states) / statesSent;
    state.counters["calls_expected"] = static_cast<double>(expectedCalls);
    state.counters["calls_received"] = static_cast<double>(receivedCalls());
    state.counters["states_reaching_relayd"] =
        static_cast<double>(relayd.stats().stateBatchesRelayed) / statesSent;
    state.counters["server_unacked_end"] = static_cast<double>(relayd.stats().unackedReliable);
    state.counters["client_unacked_max"] = static_cast<double>(maxUnacked);
    // State batches only; the few ordered calls are left out.
    state.counters["packets_in_per_s"] = statesSent / loadSeconds;
    for (auto& p : players) enet_peer_disconnect_now(p->peer, 0);
    enet_host_flush(host);
    enet_host_destroy(host);
  }
}
BENCHMARK(BM_Relayd500RoomsStreaming)
    ->Arg(500)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
