#pragma once
// HTTP load for the backend benchmarks: one keep-alive client per request spec, each sending its
// request back to back until a common deadline; only answered (200) requests count.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace backend::bench {

inline constexpr int kClients = 32;
inline constexpr auto kLoadTime = std::chrono::seconds(3);

struct RequestSpec {
  std::string path;
  httplib::Headers headers;
  std::string body;
  int port = 0;  // 0: the port RunLoad is given
  // Non-empty: every request carries a new X-Request-Id made of this and a count, as a
  // client's state-changing calls do.
  std::string requestIdPrefix;
};

struct LoadResult {
  double requestsPerSecond = 0;  // answered (200) requests only
  double p50Ms = 0;
  double p99Ms = 0;
  long errors = 0;
};

// The common start and deadline of a load's threads: each sets itself up, then calls Start,
// which returns once every thread has, with the deadline they all work until.
class LoadClock {
 public:
  explicit LoadClock(std::size_t threads) : ready_(static_cast<std::ptrdiff_t>(threads)) {}
  std::chrono::steady_clock::time_point Start() {
    ready_.count_down();
    go_.wait();
    return deadline_;
  }

  // Runs `thread(c, clock)` on `threads` threads (c = 0, 1, ...), releases them together once
  // all have started and gives them kLoadTime; the seconds from the release until the last
  // one has ended.
  template <class Thread>
  static double Run(std::size_t threads, Thread thread) {
    LoadClock clock(threads);
    std::vector<std::thread> running;
    for (std::size_t c = 0; c < threads; ++c) running.emplace_back([&, c] { thread(c, clock); });
    clock.ready_.wait();
    const auto started = std::chrono::steady_clock::now();
    clock.deadline_ = started + kLoadTime;
    clock.go_.count_down();
    for (auto& t : running) t.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }

 private:
  std::latch ready_;
  std::latch go_{1};
  std::chrono::steady_clock::time_point deadline_;
};

inline LoadResult RunLoad(int port, const std::vector<RequestSpec>& specs) {
  std::vector<std::vector<double>> latencies(specs.size());
  std::atomic<long> errors{0};
  const double seconds = LoadClock::Run(specs.size(), [&](std::size_t c, LoadClock& clock) {
    const auto& spec = specs[c];
    httplib::Client client("127.0.0.1", spec.port != 0 ? spec.port : port);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    client.set_read_timeout(5, 0);
    long sent = 0;
    auto send = [&] {
      if (spec.requestIdPrefix.empty())
        return client.Post(spec.path.c_str(), spec.headers, spec.body, "application/json");
      auto headers = spec.headers;
      headers.emplace("X-Request-Id", spec.requestIdPrefix + std::to_string(++sent));
      return client.Post(spec.path.c_str(), headers, spec.body, "application/json");
    };
    for (int i = 0; i < 20; ++i) send();
    const auto deadline = clock.Start();
    auto& mine = latencies[c];
    mine.reserve(200000);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto start = std::chrono::steady_clock::now();
      auto response = send();
      const auto end = std::chrono::steady_clock::now();
      if (!response || response->status != 200) {
        ++errors;
        continue;
      }
      mine.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  });
  std::vector<double> all;
  for (auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
  std::sort(all.begin(), all.end());
  LoadResult result;
  result.requestsPerSecond = static_cast<double>(all.size()) / seconds;
  if (!all.empty()) {
    result.p50Ms = all[all.size() / 2];
    result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  result.errors = errors.load();
  return result;
}

}  // namespace backend::bench
