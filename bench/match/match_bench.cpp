// Match-making cost: two engines, each with its match-making manager, find each other over the
// in-process relay, from the search to both sides holding the opponent. Reports the wall time
// of one whole match-making and the frames it took.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/match/relay_engine_service.h"
#include "platform/relay/loopback_network.h"
#include "platform/relay/protocol/relay_token.h"
#include "server/relay/relay_server.h"

namespace {

// RelayServer receives this same key as its tokenKey, so the tokens signed below verify on the
// other end.
constexpr const char* kKey = "bench-key";
// The server's Unix clock returns this constant for the whole run. A token expires 3600 later, at
// 1,800,003,600, so none goes stale however many iterations run.
constexpr std::int64_t kUnixNow = 1'800'000'000;

struct BenchServices : game::MatchMakingServices {
  std::string id;
  relay::RelayClient* client = nullptr;
  bool IsBackendOffline() override { return false; }
  std::string PlayerID() override { return id; }
  void RequestRelayToken(const std::string&, TokenHandler onToken, ErrorHandler) override {
    // The token is handed over inside the request itself, so no backend wait enters the measured
    // match-making.
    onToken(relay::protocol::SignToken(id, kUnixNow + 3600, kKey));
  }
  std::string TutorialStep() override { return {}; }
  bool IsPlaying() override { return false; }
  void LoadRegularAIGame() override {}
  void HideSearchWindow() override {}
  bool SubscribeGameFinished(game::PhotonManager&) override { return true; }
};

// The id goes into the data path, the player id and the token, so two devices need different ids
// to stay apart. The transport factory keeps a reference to the network, which therefore has to
// outlive the device.
struct BenchDevice {
  BenchDevice(const std::string& id, relay::LoopbackNetwork& network, std::function<double()> clock)
      : engine([&] {
          engine::EngineDef def;
          def.persistentDataPath =
              (std::filesystem::temp_directory_path() / ("match_bench_" + id)).string();
          def.assetsPath = def.persistentDataPath + "_assets";
          return def;
        }()) {
    client = std::make_shared<relay::RelayClient>(relay::DefaultRelayClientDef(), clock);
    client->SetLog([](relay::LogLevel, const std::string&) {});
    engine.Service<game::RelayEngineService>().UseClient(client);
    auto* go = engine::GameObject::Create("Photon");
    // Held inactive until the services and the transport factory are set; only then is it
    // activated and loaded.
    go->SetActive(false);
    manager = go->AddComponent<game::PhotonManager>();
    auto services = std::make_unique<BenchServices>();
    services->id = id;
    services->client = client.get();
    manager->SetServices(std::move(services));
    manager->SetTransportFactory([&network] { return network.CreateTransport(); });
    go->SetActive(true);
    manager->Load();
  }
  engine::Engine engine;
  std::shared_ptr<relay::RelayClient> client;
  game::PhotonManager* manager = nullptr;
};

void BM_TwoDevicesMatchOverLoopback(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  // Simulated time, read by reference through clock in both clients and the server. It moves only
  // in frame(), so timeouts follow frames and not the speed of the machine.
  double seconds = 1000;
  auto clock = [&seconds] { return seconds; };
  relay::LoopbackNetwork network;
  relay::server::RelayServerDef def = relay::server::DefaultRelayServerDef();
  def.tokenKey = kKey;
  // Both devices share one address and reconnect every iteration: no flood limit here.
  def.connectsPerSecondPerAddress = 1e9;
  def.connectBurstPerAddress = 1e9;
  relay::server::RelayServer server(
      def, network, relay::server::RelayServerClock{clock, [] { return kUnixNow; }});
  network.Attach(&server);
  BenchDevice a("a", network, clock);
  BenchDevice b("b", network, clock);
  constexpr float kFrame = 1.0f / 60.0f;
  auto frame = [&] {
    seconds += kFrame;
    a.engine.Step(kFrame);
    b.engine.Step(kFrame);
    network.Pump();
  };
  std::int64_t frames = 0;
  for (auto _ : state) {
    a.manager->SearchGame();
    // Device a must be waiting before b starts, which fixes who opens and who joins. The cap of
    // 300 frames is 5 simulated seconds.
    for (int i = 0; i < 300 && !a.manager->IsWaitingForOpponent(); ++i, ++frames) frame();
    b.manager->SearchGame();
    for (int i = 0; i < 300 && !(a.manager->OtherPlayer() && b.manager->OtherPlayer());
         ++i, ++frames) {
      frame();
    }
    if (!a.manager->OtherPlayer() || !b.manager->OtherPlayer()) {
      state.SkipWithError("the devices did not find each other");
      break;
    }
    a.manager->GameFinished();
    b.manager->GameFinished();
    // Both sides get three frames to act on the finish before the next search. They count in the
    // reported time and in frames_per_match.
    for (int i = 0; i < 3; ++i, ++frames) frame();
  }
  // kAvgIterations divides the total by the iteration count: 400 frames over 20 iterations report
  // 20.
  state.counters["frames_per_match"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TwoDevicesMatchOverLoopback)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
