// One tween-manager update of 10,000 running float tweens against a bare loop that evaluates
// the same 10,000 eases and writes the same values. Arg 0: the standard eases in turn (the
// mix a game has); arg 1: all OutQuad (the cheapest ease, so the manager's own cost shows most).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace {
// Every allocation of the process, so the benchmark can show that an update makes none.
std::atomic<long long> gAllocations{0};
}  // namespace

// malloc/free behind a replaced global new/delete pair is the standard way to count; GCC cannot
// see that the pair matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kStandardEases = static_cast<int>(engine::Ease::InOutBounce) + 1;

engine::Ease EaseFor(int i, bool mixed) {
  return mixed ? static_cast<engine::Ease>(i % kStandardEases) : engine::Ease::OutQuad;
}
float DurationFor(int i) {
  return 1.0f + static_cast<float>(i % 7) * 0.25f;
}

void BM_TweenManagerUpdate(benchmark::State& state) {
  bool mixed = state.range(0) == 0;
  engine::TweenManager manager;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, DurationFor(i))
        .SetEase(EaseFor(i, mixed))
        .SetLoops(-1, engine::LoopType::Restart);
  }
  manager.Update(kDt, kDt);  // start-up out of the measurement
  for (auto _ : state) {
    manager.Update(kDt, kDt);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  // Outside the timing: a hundred more updates must allocate nothing.
  long long before = gAllocations.load();
  for (int i = 0; i < 100; ++i) manager.Update(kDt, kDt);
  state.counters["allocations_per_100_updates"] = static_cast<double>(gAllocations.load() - before);
}

void BM_BareEaseLoop(benchmark::State& state) {
  bool mixed = state.range(0) == 0;
  struct Entry {
    engine::Ease ease;
    float duration;
    float elapsed;
  };
  std::vector<Entry> entries;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) entries.push_back({EaseFor(i, mixed), DurationFor(i), 0.0f});
  for (auto _ : state) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Entry& e = entries[i];
      e.elapsed += kDt;
      if (e.elapsed >= e.duration) e.elapsed -= e.duration;
      values[i] = 10.0f * engine::EvaluateEase(e.ease, e.elapsed / e.duration);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}

BENCHMARK(BM_TweenManagerUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareEaseLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
