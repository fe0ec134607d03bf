// A whole match of "gameTime" seconds at a fixed 1/60 s step, with both sides launching their
// monsters on a fixed script (each side sends its next ready monster every few seconds, to
// alternating lanes): offline on one engine, and on two engines over the loopback relay with the
// units' state stream. Beside each, the bare floor of the same run: the same engines stepping the
// same number of frames with nothing loaded. Reports how many times faster than real time the
// match runs, frames per second and heap allocations per frame.
#include "bench/battle/match_run.h"

namespace {

using game::SpawnLocator;
using game::Team;
using match_harness::Device;
using match_harness::MatchWorld;
using match_run::TimeRuns;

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

void BM_Match(benchmark::State& state) {
  const bool online = state.range(0) != 0;
  TimeRuns(state, [&] {
    int turn = 0;
    double nextLaunch = 0.0;
    const int devices = online ? 2 : 1;
    return match_run::PlayMatch(
        online, [](MatchWorld&) {}, [](MatchWorld&) {},
        [&](MatchWorld& world, double elapsed) {
          if (elapsed < nextLaunch) return;
          for (int i = 0; i < devices; ++i) Launch(world.device(i), turn, !online);
          ++turn;
          nextLaunch += kLaunchEvery;
        });
  });
}
BENCHMARK(BM_Match)->Apply(match_run::OfflineAndLoopback);

void BM_BareFrames(benchmark::State& state) {
  const bool online = state.range(0) != 0;
  const std::int64_t frames =
      static_cast<std::int64_t>(match_harness::TestBattleParams().GameTime / MatchWorld::kFrame);
  TimeRuns(state, [&] { return match_run::BareFrames(online, frames); });
}
BENCHMARK(BM_BareFrames)->Apply(match_run::OfflineAndLoopback);

}  // namespace
