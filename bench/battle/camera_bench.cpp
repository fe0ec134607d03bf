// Camera framing: the position for 40 framed targets (group update, rectangle, clamp, position),
// beside the bare arithmetic of bounding 40 points on the plane.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/battle/battle_bench_engine.h"
#include "bench/foundation/alloc_counter.h"
#include "game/battle/camera/game_camera_focus.h"
#include "tests/game/battle/camera/camera_tuning.h"

namespace {

struct FramingScene {
  engine::Engine engine{battle_bench::EngineDef()};
  game::CameraParams params = camera_testing::Tuning();
  game::GameCameraFocus focus{params, 16.0f / 9.0f};
  std::vector<glm::vec3> points;

  FramingScene() {
    focus.Init({0, 0, -15}, {0, 0, 15});
    std::mt19937 rng(40);
    std::uniform_real_distribution<float> x(-10.0f, 10.0f), z(-16.0f, 16.0f);
    for (int i = 0; i < 40; ++i) {
      points.push_back({x(rng), 1.0f, z(rng)});
      focus.unitGroup()->AddPoint(points.back());
    }
  }
};

void BM_CameraPosFor40Targets(benchmark::State& state) {
  FramingScene scene;
  const std::size_t before = bench_support::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(scene.focus.GetCameraPos(false, false));
  state.counters["allocs_per_call"] =
      double(bench_support::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_CameraPosFor40Targets);

// The floor: projecting 40 points onto the level plane and bounding them.
void BM_CameraBaselineBound40Points(benchmark::State& state) {
  FramingScene scene;
  for (auto _ : state) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : scene.points) {
      const glm::vec2 q(p.x, p.z);
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
  }
}
BENCHMARK(BM_CameraBaselineBound40Points);

}  // namespace
