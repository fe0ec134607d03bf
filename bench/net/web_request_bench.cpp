// 200 concurrent web requests against a loopback server while the engine keeps stepping: the
// frame must never wait for the network. Reported per run: the slowest Engine::Step while the
// requests were in flight (which includes delivering every finished request and raising its
// completion), the mean step, and the main-thread cost of sending the 200 requests.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "engine/runtime/engine.h"
#include "tests/engine/net/local_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void BM_ConcurrentRequestsFrameCost(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  net_test::LocalHttpServer server(count + 16);  // a worker per keep-alive connection
  engine::EngineDef def = engine::DefaultEngineDef();
  def.persistentDataPath = (std::filesystem::temp_directory_path() / "engine_net_bench").string();
  engine::Engine engine(def);
  engine.Service<engine::WebRequestSystem>();
  const std::string url = server.Url("/hello");

  double worstStep = 0, stepTotal = 0, sendTotal = 0;
  std::int64_t frames = 0, failures = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<engine::WebRequest>> requests;
    requests.reserve(count);
    int completed = 0;
    auto sendStart = Clock::now();
    for (int i = 0; i < count; ++i) {
      requests.push_back(engine::WebRequest::Get(url));
      requests.back()->completed().Add([&](engine::WebRequest&) { ++completed; });
      requests.back()->SendWebRequest();
    }
    sendTotal += Micros(Clock::now() - sendStart);

    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (completed < count && Clock::now() < deadline) {
      auto start = Clock::now();
      engine.Step(1.0f / 60.0f);
      double us = Micros(Clock::now() - start);
      worstStep = std::max(worstStep, us);
      stepTotal += us;
      ++frames;
    }
    for (const auto& r : requests)
      if (r->result() != engine::WebRequestResult::Success) ++failures;
  }
  state.counters["worst_step_us"] = worstStep;
  state.counters["mean_step_us"] = frames ? stepTotal / static_cast<double>(frames) : 0.0;
  state.counters["send_us"] = sendTotal / static_cast<double>(state.iterations());
  state.counters["failures"] = static_cast<double>(failures);
  state.counters["over_1ms"] = worstStep > 1000.0 ? 1 : 0;
}
BENCHMARK(BM_ConcurrentRequestsFrameCost)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
