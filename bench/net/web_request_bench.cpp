// 200 concurrent web requests against a loopback server while the engine keeps stepping: the
// frame must never wait for the network (goal: no Engine::Step over 1 ms while they run).
// Reported: the slowest Engine::Step while the requests were in flight (which includes
// delivering every finished request and raising its completion), the mean step, the
// main-thread cost of sending the 200 requests, and the drain of a frame at which all 200
// results arrive together.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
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

// CPU time of the calling thread: unlike wall time it leaves out preemption by other processes.
double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

void BM_ConcurrentRequestsFrameCost(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  net_test::LocalHttpServer server(count + 16);  // a worker per keep-alive connection
  engine::EngineDef def = engine::DefaultEngineDef();
  def.persistentDataPath = (std::filesystem::temp_directory_path() / "engine_net_bench").string();
  engine::Engine engine(def);
  engine.Service<engine::WebRequestSystem>();
  const std::string url = server.Url("/hello");

  double worstStep = 0, worstStepCpu = 0, stepTotal = 0, sendTotal = 0;
  std::int64_t frames = 0, failures = 0;
  std::vector<double> steps;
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
      double cpuStart = ThreadCpuMicros();
      engine.Step(1.0f / 60.0f);
      double us = Micros(Clock::now() - start);
      worstStepCpu = std::max(worstStepCpu, ThreadCpuMicros() - cpuStart);
      worstStep = std::max(worstStep, us);
      stepTotal += us;
      steps.push_back(us);
      ++frames;
    }
    for (const auto& r : requests)
      if (r->result() != engine::WebRequestResult::Success) ++failures;
  }
  // The machines are shared: the worst step may be a preemption, so the 99th percentile and the
  // count of long steps are reported beside it.
  std::sort(steps.begin(), steps.end());
  std::int64_t over =
      std::count_if(steps.begin(), steps.end(), [](double us) { return us > 1000.0; });
  state.counters["worst_step_us"] = worstStep;
  state.counters["worst_step_cpu_us"] = worstStepCpu;
  state.counters["p99_step_us"] = steps.empty() ? 0.0 : steps[steps.size() * 99 / 100];
  state.counters["steps_over_1ms"] = static_cast<double>(over);
  state.counters["mean_step_us"] = frames ? stepTotal / static_cast<double>(frames) : 0.0;
  state.counters["send_us"] = sendTotal / static_cast<double>(state.iterations());
  state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_ConcurrentRequestsFrameCost)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst case for one frame: all 200 results wait for the same frame start, and that one
// Poll hands every one of them over and raises its completion.
void BM_DrainOfAllResultsInOneFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  net_test::LocalHttpServer server(count + 16);
  engine::WebRequestSystem system;
  const std::string url = server.Url("/hello");
  double worstDrain = 0, worstDrainCpu = 0, drainTotal = 0;
  std::int64_t notReady = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<engine::WebRequest>> requests;
    int completed = 0;
    for (int i = 0; i < count; ++i) {
      requests.push_back(engine::WebRequest::Get(url));
      requests.back()->completed().Add([&](engine::WebRequest&) { ++completed; });
      requests.back()->SendWebRequest(system);
    }
    // Let the worker finish everything before the frame starts (loopback: a few milliseconds).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();

    auto start = Clock::now();
    double cpuStart = ThreadCpuMicros();
    system.Poll();
    double us = Micros(Clock::now() - start);
    worstDrainCpu = std::max(worstDrainCpu, ThreadCpuMicros() - cpuStart);
    worstDrain = std::max(worstDrain, us);
    drainTotal += us;
    if (completed < count) ++notReady;

    state.PauseTiming();
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (completed < count && Clock::now() < deadline) system.Poll();
    requests.clear();
    state.ResumeTiming();
  }
  state.counters["worst_drain_us"] = worstDrain;
  state.counters["worst_drain_cpu_us"] = worstDrainCpu;
  state.counters["mean_drain_us"] = drainTotal / static_cast<double>(state.iterations());
  state.counters["frames_not_all_ready"] = static_cast<double>(notReady);
}
BENCHMARK(BM_DrainOfAllResultsInOneFrame)->Arg(200)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
