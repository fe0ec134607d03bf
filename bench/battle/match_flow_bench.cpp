// A whole match of "gameTime" seconds at a fixed 1/60 s step, with both sides launching their
// monsters on a fixed script (each side sends its next ready monster every few seconds, to
// alternating lanes): offline on one engine, and on two engines over the loopback relay with the
// units' state stream. Beside each, the bare floor of the same run: the same engines stepping the
// same number of frames with nothing loaded. Reports how many times faster than real time the
// match runs, frames per second and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/foundation/alloc_counter.h"
#include "tests/common/match_harness.h"

namespace {

using game::SpawnLocator;
using game::Team;
using match_harness::Device;
using match_harness::MatchWorld;

constexpr double kLaunchEvery = 4.0;  // seconds of game time between two launches of a side

// Launches the next ready monster of each side, the local player through the match call and
// the computer (offline) as the computer opponent does, straight through its controller.
void Launch(Device& d, int turn, bool computerToo) {
  d.Use();
  const auto side = static_cast<SpawnLocator::SpawnSide>(turn % 3);
  for (auto* c : d.manager->MonsterControllers(Team::Blue))
    if (c->CurrentStatus() == game::MonsterController::Status::Ready) {
      d.manager->SpawnMonster(c, d.Arena()->GetSpawnLocator(side, Team::Blue));
      break;
    }
  if (!computerToo) return;
  for (auto* c : d.manager->MonsterControllers(Team::Red))
    if (c->CurrentStatus() == game::MonsterController::Status::Ready) {
      c->Spawn(d.Arena()->GetSpawnLocator(side, Team::Red), d.client->AllocateViewId(), 0.0f);
      break;
    }
}

struct Run {
  double gameSeconds = 0, wallSeconds = 0;
  std::int64_t frames = 0;
  std::size_t allocations = 0;
};

// Plays one match to its end by the clock; setup is not timed.
Run PlayMatch(bool online) {
  MatchWorld world;
  if (online) {
    world.AddPair();
  } else {
    world.AddOffline("bench");
  }
  const int devices = online ? 2 : 1;
  world.LoadAndPlay(60.0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  const std::size_t allocsBefore = bench_support::AllocationCount();
  const float gameTime = world.device(0).manager->TimeLeft();
  double nextLaunch = 0.0;
  int turn = 0;
  double elapsed = 0.0;
  auto playing = [&] {
    for (int i = 0; i < devices; ++i)
      if (world.device(i).manager->Playing()) return true;
    return false;
  };
  while (playing()) {
    if (elapsed >= nextLaunch) {
      for (int i = 0; i < devices; ++i) Launch(world.device(i), turn, !online);
      ++turn;
      nextLaunch += kLaunchEvery;
    }
    world.Frame();
    elapsed += MatchWorld::kFrame;
    ++run.frames;
  }
  run.allocations = bench_support::AllocationCount() - allocsBefore;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.gameSeconds = gameTime;
  return run;
}

// The floor: the same engines, nothing loaded, stepped as many frames.
Run BareFrames(bool online, std::int64_t frames) {
  MatchWorld world;
  if (online) {
    world.AddPair();
  } else {
    world.AddOffline("bench");
  }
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

void Report(benchmark::State& state, const Run& total, int iterations) {
  const double wall = total.wallSeconds;
  state.counters["x real time"] = total.gameSeconds / wall;
  state.counters["frames/s"] = static_cast<double>(total.frames) / wall;
  state.counters["allocs/frame"] =
      static_cast<double>(total.allocations) / static_cast<double>(total.frames);
  state.counters["game s"] = total.gameSeconds / iterations;
}

void Accumulate(Run& total, const Run& r) {
  total.gameSeconds += r.gameSeconds;
  total.wallSeconds += r.wallSeconds;
  total.frames += r.frames;
  total.allocations += r.allocations;
}

// Times each run by its own wall clock and reports the sums per run.
template <class RunOnce>
void TimeRuns(benchmark::State& state, RunOnce runOnce) {
  Run total;
  int n = 0;
  for (auto _ : state) {
    const Run r = runOnce();
    state.SetIterationTime(r.wallSeconds);
    Accumulate(total, r);
    ++n;
  }
  Report(state, total, n);
}

void BM_Match(benchmark::State& state) {
  const bool online = state.range(0) != 0;
  TimeRuns(state, [&] { return PlayMatch(online); });
}
BENCHMARK(BM_Match)
    ->ArgName("loopback")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_BareFrames(benchmark::State& state) {
  const bool online = state.range(0) != 0;
  const std::int64_t frames =
      static_cast<std::int64_t>(match_harness::TestBattleParams().GameTime / MatchWorld::kFrame);
  TimeRuns(state, [&] { return BareFrames(online, frames); });
}
BENCHMARK(BM_BareFrames)
    ->ArgName("loopback")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
