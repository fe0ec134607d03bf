// Fog of sight: one frame's refresh of the 256 x 256 mask from 40 units of sight 6 to 10, beside
// the bare memory work every refresh must do at least (clear the mask, copy it into the texture).
// Reports heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/battle/battle_bench_engine.h"
#include "bench/foundation/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "game/battle/arena/fog_of_sight.h"

namespace {

struct FogScene {
  engine::Engine engine{battle_bench::EngineDef()};
  game::SightFogEffect* fog =
      engine::GameObject::Create("GameManager")->AddComponent<game::SightFogEffect>();
  std::vector<game::SightFogEffect::Sight> sights;

  FogScene() {
    fog->Load();
    fog->Init({0, 0, -15}, {0, 0, 15}, engine::Material::Create("Arena"));
    std::mt19937 rng(40);
    std::uniform_real_distribution<float> x(-10.0f, 10.0f), z(-16.0f, 16.0f), sight(6.0f, 10.0f);
    for (int i = 0; i < 40; ++i) sights.push_back({{x(rng), 0.0f, z(rng)}, sight(rng)});
  }
};

void BM_FogRefresh256With40Units(benchmark::State& state) {
  FogScene scene;
  scene.fog->Refresh(scene.sights);
  const std::size_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    scene.fog->Refresh(scene.sights);
    benchmark::DoNotOptimize(scene.fog->mask().data());
  }
  state.counters["allocs_per_frame"] =
      double(bench_support::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_FogRefresh256With40Units)->Unit(benchmark::kMicrosecond);

// The floor under any refresh: clearing 64 KiB and copying it once.
void BM_FogBaselineClearAndCopy64KiB(benchmark::State& state) {
  std::vector<std::uint8_t> mask(256 * 256), texture(256 * 256);
  for (auto _ : state) {
    std::memset(mask.data(), 0, mask.size());
    benchmark::ClobberMemory();
    std::memcpy(texture.data(), mask.data(), mask.size());
    benchmark::DoNotOptimize(texture.data());
  }
  state.SetBytesProcessed(state.iterations() * 3 * std::int64_t(mask.size()));
}
BENCHMARK(BM_FogBaselineClearAndCopy64KiB)->Unit(benchmark::kMicrosecond);

}  // namespace
