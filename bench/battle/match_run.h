#pragma once
// Whole matches timed frame by frame for the match benchmarks: a match played to its end by
// the clock (offline on one engine, or on two engines over the loopback relay), the bare floor
// of the same engines stepping as many frames with nothing loaded, and the figures both report:
// how many times faster than real time, frames per second and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/foundation/alloc_counter.h"
#include "tests/common/match_harness.h"

namespace match_run {

using match_harness::MatchWorld;

struct Run {
  double gameSeconds = 0, wallSeconds = 0;
  std::int64_t frames = 0;
  std::size_t allocations = 0;
};

// The harness's offline opponent stays idle; a benchmark that wants one sets its own.
inline void AddDevices(MatchWorld& world, bool online) {
  if (online)
    world.AddPair();
  else
    world.AddOffline("bench");
}

// Plays one match to its end. `prepare(world)` runs before the load, `start(world)` once play
// has begun and `beforeFrame(world, elapsed)` before every frame; only the frames and what
// runs before them are timed.
template <class Prepare, class Start, class BeforeFrame>
Run PlayMatch(bool online, Prepare prepare, Start start, BeforeFrame beforeFrame) {
  MatchWorld world;
  AddDevices(world, online);
  const int devices = online ? 2 : 1;
  prepare(world);
  world.LoadAndPlay(60.0);
  start(world);
  Run run;
  const auto begin = std::chrono::steady_clock::now();
  const std::size_t allocsBefore = bench_support::AllocationCount();
  const float gameTime = world.device(0).manager->TimeLeft();
  double elapsed = 0.0;
  auto playing = [&] {
    for (int i = 0; i < devices; ++i)
      if (world.device(i).manager->Playing()) return true;
    return false;
  };
  while (playing()) {
    beforeFrame(world, elapsed);
    world.Frame();
    elapsed += MatchWorld::kFrame;
    ++run.frames;
  }
  run.allocations = bench_support::AllocationCount() - allocsBefore;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  run.gameSeconds = gameTime;
  return run;
}

// The floor: the same engines, nothing loaded, stepped as many frames.
inline Run BareFrames(bool online, std::int64_t frames) {
  MatchWorld world;
  AddDevices(world, online);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  const std::size_t allocsBefore = bench_support::AllocationCount();
  for (std::int64_t i = 0; i < frames; ++i) world.Frame();
  run.allocations = bench_support::AllocationCount() - allocsBefore;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.frames = frames;
  run.gameSeconds = static_cast<double>(frames) * MatchWorld::kFrame;
  return run;
}

inline void Report(benchmark::State& state, const Run& total, int iterations) {
  const double wall = total.wallSeconds;
  state.counters["x real time"] = total.gameSeconds / wall;
  state.counters["frames/s"] = static_cast<double>(total.frames) / wall;
  state.counters["allocs/frame"] =
      static_cast<double>(total.allocations) / static_cast<double>(total.frames);
  state.counters["game s"] = total.gameSeconds / iterations;
}

// The arguments of a whole-match benchmark: offline (0) and over the loopback relay (1), two
// runs each timed by hand, in milliseconds.
// `BENCHMARK(BM_X)->Apply(match_run::OfflineAndLoopback)`.
inline void OfflineAndLoopback(benchmark::internal::Benchmark* b) {
  b->ArgName("loopback")
      ->Arg(0)
      ->Arg(1)
      ->UseManualTime()
      ->Iterations(2)
      ->Unit(benchmark::kMillisecond);
}

// Times each run by its own wall clock and reports the sums per run.
template <class RunOnce>
void TimeRuns(benchmark::State& state, RunOnce runOnce) {
  Run total;
  int n = 0;
  for (auto _ : state) {
    const Run r = runOnce();
    state.SetIterationTime(r.wallSeconds);
    total.gameSeconds += r.gameSeconds;
    total.wallSeconds += r.wallSeconds;
    total.frames += r.frames;
    total.allocations += r.allocations;
    ++n;
  }
  Report(state, total, n);
}

}  // namespace match_run
