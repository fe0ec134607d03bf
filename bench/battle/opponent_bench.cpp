// The competitive computer opponent: a whole match with one on each side (the Blue one plays
// the local side through the match calls), offline and on two loopback engines, reported as
// the match benchmark reports and beside the same bare frames (BM_BareFrames, same binary);
// and one decision (unit, lane and skill choice) beside a walk over the units it reads.
#include <memory>
#include <vector>

#include "bench/battle/match_run.h"
#include "game/battle/match/competitive_ai.h"
#include "game/battle/units/monster.h"

namespace {

using game::CompetitiveAI;
using game::SpawnLocator;
using game::Team;
using match_harness::MatchWorld;

void BM_OpponentMatch(benchmark::State& state) {
  const bool online = state.range(0) != 0;
  const int devices = online ? 2 : 1;
  match_run::TimeRuns(state, [&] {
    std::vector<std::unique_ptr<CompetitiveAI>> blue;
    return match_run::PlayMatch(
        online,
        [&](MatchWorld& world) {
          for (int i = 0; i < devices; ++i)
            world.device(i).manager->SetOpponentFactory([i](game::GameManager& m) {
              return std::make_unique<CompetitiveAI>(m, game::AIRandom(100u + i));
            });
        },
        [&](MatchWorld& world) {
          for (int i = 0; i < devices; ++i) {
            world.device(i).Use();
            blue.push_back(std::make_unique<CompetitiveAI>(*world.device(i).manager,
                                                           game::AIRandom(200u + i), Team::Blue));
          }
        },
        [&](MatchWorld& world, double) {
          for (int i = 0; i < devices; ++i) {
            world.device(i).Use();
            blue[static_cast<std::size_t>(i)]->UpdateLogic();
          }
        });
  });
}
BENCHMARK(BM_OpponentMatch)->Apply(match_run::OfflineAndLoopback);

// A match in its middle: five monsters a side, all of Blue and three of Red on the field across
// the lanes, walking towards each other.
struct MidMatch {
  MatchWorld world;
  match_harness::Device* d = nullptr;
  MidMatch() {
    static const char* codes[] = {"bench-1", "bench-2", "bench-3", "bench-4", "bench-5"};
    for (const char* code : codes) game::Monster::RegisterClass<match_harness::TestMonster>(code);
    d = &world.AddOffline("bench");
    d->services->army.assign(std::begin(codes), std::end(codes));
    world.LoadAndPlay(60.0);
    int i = 0;
    for (auto* c : d->manager->MonsterControllers(Team::Blue))
      d->manager->SpawnMonster(c, d->Arena()->GetSpawnLocator(
                                      static_cast<SpawnLocator::SpawnSide>(i++ % 3), Team::Blue));
    i = 0;
    for (auto* c : d->manager->MonsterControllers(Team::Red))
      if (i < 3)
        c->Spawn(d->Arena()->GetSpawnLocator(static_cast<SpawnLocator::SpawnSide>(i++), Team::Red),
                 d->client->AllocateViewId(), 0.0f);
    world.Run(3.0);
  }
};

void BM_OpponentDecision(benchmark::State& state) {
  MidMatch match;
  CompetitiveAI ai(*match.d->manager, game::AIRandom(7));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ai.ChooseMonster());
    benchmark::DoNotOptimize(ai.ChooseLane());
    benchmark::DoNotOptimize(ai.ChooseSkillCaster());
  }
}
BENCHMARK(BM_OpponentDecision);

// The floor of a decision: one walk over the living Blue units and the Red controllers.
void BM_OpponentDecisionFloor(benchmark::State& state) {
  MidMatch match;
  game::GameManager& manager = *match.d->manager;
  for (auto _ : state) {
    float hitPoints = 0.0f;
    for (game::BattleUnit* u : manager.GetUnits(Team::Blue, true))
      hitPoints += u->CurrentHitPoints();
    benchmark::DoNotOptimize(hitPoints);
    benchmark::DoNotOptimize(manager.MonsterControllers(Team::Red));
  }
}
BENCHMARK(BM_OpponentDecisionFloor);

}  // namespace
