// Requests per second of backendd's HTTP server with 32 keep-alive clients on loopback, against
// a bare cpp-httplib server answering a fixed JSON "ok" in the same run (same thread pool, same
// socket options, same load tool). The load is bounded in count and in time.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "bench/backend/bench_backend_setup.h"
#include "server/backend/http_server.h"

namespace backend::bench {
namespace {

constexpr int kClients = 32;
constexpr int kThreadPool = 64;  // above the client count: one worker per connection
constexpr int kRequestsPerClient = 4000;
constexpr auto kTimeLimit = std::chrono::seconds(5);

struct RequestSpec {
  std::string path;
  httplib::Headers headers;
  std::string body;
};

struct LoadResult {
  double requestsPerSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  int errors = 0;
  long requests = 0;
};

LoadResult RunLoad(int port, const std::vector<RequestSpec>& specs) {
  std::vector<std::vector<double>> latencies(specs.size());
  std::atomic<int> errors{0};
  std::latch ready(static_cast<std::ptrdiff_t>(specs.size()));
  std::latch go(1);
  std::vector<std::thread> threads;
  for (size_t c = 0; c < specs.size(); ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_tcp_nodelay(true);
      client.set_keep_alive(true);
      client.set_read_timeout(5, 0);
      const auto& spec = specs[c];
      for (int i = 0; i < 20; ++i)
        client.Post(spec.path.c_str(), spec.headers, spec.body, "application/json");
      ready.count_down();
      go.wait();
      const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
      auto& mine = latencies[c];
      mine.reserve(kRequestsPerClient);
      for (int i = 0; i < kRequestsPerClient && std::chrono::steady_clock::now() < deadline; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto response = client.Post(spec.path.c_str(), spec.headers, spec.body, "application/json");
        const auto end = std::chrono::steady_clock::now();
        if (!response || response->status != 200) ++errors;
        mine.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
    });
  }
  ready.wait();
  const auto started = std::chrono::steady_clock::now();
  go.count_down();
  for (auto& thread : threads) thread.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::vector<double> all;
  for (auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
  std::sort(all.begin(), all.end());
  LoadResult result;
  result.requests = static_cast<long>(all.size());
  result.requestsPerSecond = static_cast<double>(all.size()) / seconds;
  if (!all.empty()) {
    result.p50Ms = all[all.size() / 2];
    result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  result.errors = errors.load();
  return result;
}

LoadResult LoadBareServer() {
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kThreadPool); };  // owned by server
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000000);
  server.Post("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ok":true})", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  std::vector<RequestSpec> specs(kClients, RequestSpec{"/ok", {}, "{}"});
  auto result = RunLoad(port, specs);
  server.stop();
  thread.join();
  return result;
}

LoadResult LoadBackend(const char* function) {
  BenchBackend backend;
  auto def = server::DefaultHttpServerDef();
  def.threadPoolSize = kThreadPool;
  server::HttpServer server(*backend.service, def);
  const int port = server.Start();
  std::vector<RequestSpec> specs;
  httplib::Client login("127.0.0.1", port);
  for (int c = 0; c < kClients; ++c) {
    auto answer =
        login.Post("/api/LoginWithDeviceId", "{\"deviceId\":\"bench-" + std::to_string(c) + "\"}",
                   "application/json");
    const auto data = protocol::Json::parse(answer->body)["data"];
    backend.Fund(data["playerId"]);
    const protocol::Json body = {{"functionName", function},
                                 {"functionParameter", std::string(function) == "BuyGoldWithGems"
                                                           ? protocol::Json{{"gold", 10}}
                                                           : protocol::Json::object()}};
    specs.push_back(
        {"/api/ExecuteCloudFunction", {{"X-Session-Ticket", data["sessionTicket"]}}, body.dump()});
  }
  auto result = RunLoad(port, specs);
  server.Stop();
  return result;
}

void Report(benchmark::State& state, const LoadResult& bare, const LoadResult& backend) {
  state.counters["bare_rps"] = bare.requestsPerSecond;
  state.counters["backend_rps"] = backend.requestsPerSecond;
  state.counters["ratio"] = backend.requestsPerSecond / bare.requestsPerSecond;
  state.counters["backend_p50_ms"] = backend.p50Ms;
  state.counters["backend_p99_ms"] = backend.p99Ms;
  state.counters["bare_p99_ms"] = bare.p99Ms;
  state.counters["errors"] = backend.errors + bare.errors;
}

void BM_Http32ClientsReadCall(benchmark::State& state) {
  for (auto _ : state) {
    const auto bare = LoadBareServer();
    const auto backend = LoadBackend("InitPlayer");
    state.SetIterationTime(1);
    Report(state, bare, backend);
  }
}

void BM_Http32ClientsWriteCall(benchmark::State& state) {
  for (auto _ : state) {
    const auto bare = LoadBareServer();
    const auto backend = LoadBackend("BuyGoldWithGems");
    state.SetIterationTime(1);
    Report(state, bare, backend);
  }
}

BENCHMARK(BM_Http32ClientsReadCall)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Http32ClientsWriteCall)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace backend::bench

BENCHMARK_MAIN();
