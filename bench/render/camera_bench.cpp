// Camera maths on the battle camera's rig (an object, its child root and the camera under it).
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"

namespace {

struct Rig {
  // Declared first, so the engine is constructed before the constructor body creates any object in
  // it. The camera pointer is not owned by the rig.
  engine::Engine engine{[] {
    engine::EngineDef d;
    d.persistentDataPath = "/tmp/bench_render";
    return d;
  }()};
  engine::Camera* camera = nullptr;
  std::vector<glm::vec3> points;

  Rig() {
    auto* rig = engine::GameObject::Create("GameCamera");
    rig->transform()->SetEulerAngles({0, 30, 0});
    auto* root = engine::GameObject::Create("cameraRoot", rig->transform());
    // The parent's turn about the y axis swings this offset round with it: the root stays 25 up
    // and 30 away horizontally, so the camera's world pose depends on both ancestors.
    root->transform()->SetLocalPosition({0, 25, -30});
    root->transform()->SetLocalEulerAngles({40, 0, 0});
    auto* cam = engine::GameObject::Create("Camera", root->transform());
    camera = cam->AddComponent<engine::Camera>();
    camera->SetFieldOfView(35.0f);
    // The fixed seed gives every benchmark here the same points, so their figures can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-40.0f, 40.0f);
    // x and z lie within 40 of the origin, while y is scaled down to within 4, which makes a flat
    // slab of points.
    for (int i = 0; i < 10000; ++i) points.push_back({d(rng), d(rng) * 0.1f, d(rng)});
  }
};

void BM_WorldToViewportPoint10k(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    for (const glm::vec3& p : rig.points)
      benchmark::DoNotOptimize(rig.camera->WorldToViewportPoint(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rig.points.size()));
}
BENCHMARK(BM_WorldToViewportPoint10k)->Unit(benchmark::kMicrosecond);

void BM_WorldToViewportPoints10kBatch(benchmark::State& state) {
  Rig rig;
  // Sized once outside the timed loop, with one slot for each point, so the allocation is not
  // measured.
  std::vector<glm::vec3> out(rig.points.size());
  for (auto _ : state) {
    rig.camera->WorldToViewportPoints(rig.points, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rig.points.size()));
}
BENCHMARK(BM_WorldToViewportPoints10kBatch)->Unit(benchmark::kMicrosecond);

void BM_FrustumTestBoxes10k(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    // Taken inside the timed loop, so each pass pays for one set of planes shared by 10,000 box
    // tests.
    const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*rig.camera);
    int visible = 0;
    for (const glm::vec3& p : rig.points)
      visible +=
          engine::GeometryUtility::TestPlanesAABB(planes, engine::Bounds(p, glm::vec3(1.0f)));
    benchmark::DoNotOptimize(visible);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rig.points.size()));
}
BENCHMARK(BM_FrustumTestBoxes10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
