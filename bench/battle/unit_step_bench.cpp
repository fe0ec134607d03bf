// The per-frame step of the units of a match: targeting, engagement, the buff folds and the
// state-stream write, with N units of both teams (half each) standing on a grid 4 apart, so that
// none engages and every unit searches its target every frame (the quadratic case). Beside it,
// the bare loop over the same units reading their positions. Reports heap allocations per
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/foundation/alloc_counter.h"
#include "engine/core/transform.h"
#include "tests/common/match_harness.h"

namespace {

using match_harness::MatchWorld;
using match_harness::TestMonster;

struct Field {
  explicit Field(int n) {
    auto& d = world.AddOffline("bench");
    world.LoadAndPlay();
    d.Use();
    auto profile = match_harness::TestMonsterData("01-000")->Profile;
    auto slow = std::make_shared<game::SlowBuff>(0.1f);
    auto regen = std::make_shared<game::RegenerationBuff>(1.0f);
    const int columns = 12;
    for (int i = 0; i < n; ++i) {
      auto* go = engine::GameObject::Create("Unit");
      go->transform()->SetPosition({-22.0f + 4.0f * static_cast<float>(i % columns), 0.0f,
                                    -20.0f + 4.0f * static_cast<float>(i / columns)});
      auto* unit = go->AddComponent<TestMonster>();
      unit->Init(i % 2 == 0 ? game::Team::Blue : game::Team::Red, profile, nullptr,
                 d.client->AllocateViewId());
      unit->AddBuff(slow);
      unit->AddBuff(regen);
      units.push_back(unit);
    }
  }
  MatchWorld world;
  std::vector<TestMonster*> units;
};

void BM_UnitStep(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  std::size_t stepAllocations = 0, streamAllocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::size_t before = bench_support::AllocationCount();
    for (TestMonster* u : field.units) u->UpdateUnit();
    const std::size_t stepped = bench_support::AllocationCount();
    for (TestMonster* u : field.units) {
      relay::StateStream stream;
      u->Serialize(stream);
      benchmark::DoNotOptimize(stream.count());
    }
    stepAllocations += stepped - before;
    streamAllocations += bench_support::AllocationCount() - stepped;
    ++frames;
  }
  const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["step allocs/frame"] = static_cast<double>(stepAllocations) / n;
  // The relay's value list of each unit's stream record.
  state.counters["stream allocs/frame"] = static_cast<double>(streamAllocations) / n;
}
BENCHMARK(BM_UnitStep)->Arg(60)->Arg(120)->Arg(240)->Unit(benchmark::kMicrosecond);

// The same units, only read: the floor under any per-frame work on them.
void BM_BareUnitLoop(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    float sum = 0.0f;
    for (TestMonster* u : field.units) sum += u->Position().x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BareUnitLoop)->Arg(60)->Arg(120)->Arg(240)->Unit(benchmark::kMicrosecond);

}  // namespace
