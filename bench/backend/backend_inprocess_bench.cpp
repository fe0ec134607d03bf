// Cloud calls per second through the client library and the in-process transport on SQLite:
// a read-only function ("InitPlayer": ticket check, one document read) and a state-changing
// one ("BuyGoldWithGems": two balance changes with their ledger rows, the stored answer of its
// request id, one write transaction).
#include <benchmark/benchmark.h>

#include "bench/backend/bench_backend_setup.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/in_process_transport.h"

namespace backend::bench {
namespace {

struct LoggedIn {
  BenchBackend backend;
  BackendClient client{std::make_shared<InProcessTransport>(backend.service)};
  LoggedIn() {
    client.LoginWithDeviceId({"bench-device"}, nullptr, nullptr);
    client.Poll();
    backend.Fund(client.playerId());
  }
};

void RunCloud(benchmark::State& state, const char* function, const protocol::Json& args) {
  LoggedIn setup;
  int failures = 0;
  for (auto _ : state) {
    setup.client.ExecuteCloudFunction(
        {function, args},
        [&](const protocol::CloudFunctionResult& r) {
          if (r.hasError) ++failures;
        },
        [&](const BackendError&) { ++failures; });
    setup.client.Poll();
  }
  state.counters["calls_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["failures"] = failures;
}

void BM_InProcessReadCloudCall(benchmark::State& state) {
  RunCloud(state, "InitPlayer", protocol::Json::object());
}
void BM_InProcessWriteCloudCall(benchmark::State& state) {
  RunCloud(state, "BuyGoldWithGems", {{"gold", 10}});
}

BENCHMARK(BM_InProcessReadCloudCall)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_InProcessWriteCloudCall)->MinTime(1.0)->UseRealTime();

}  // namespace
}  // namespace backend::bench

BENCHMARK_MAIN();
