// The match window's unit bars: one frame in which 40 bars follow their units on the screen
// (viewport projection through the camera, the bars' anchors, the pooled bars of the overlay),
// beside the bare work of projecting 40 points and writing 40 anchors.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/foundation/alloc_counter.h"
#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/units/battle_unit.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/game_types.h"
#include "game/screens/match/ui_unit_info_bar.h"

namespace {

// Pool size, unit count and both measured loops use this one number, so the two benchmarks stay
// comparable.
constexpr int kBars = 40;

// A unit that only stands somewhere.
class StandingUnit : public game::BattleUnit {
 public:
  float TotalHitPoints() const override { return 100.0f; }
  float BaseSightRange() const override { return 5.0f; }
  float AttackRange() const override { return 1.0f; }
  float QueryDamage(bool& critical) override {
    critical = false;
    return 0.0f;
  }

 protected:
  // An empty override keeps the battle logic of the base class out of the engine step below.
  void Update() override {}
};

// Shared by both benchmarks through TheScene. The engine is the first member, so it exists before
// the constructor body creates objects and is destroyed after the lists that point at them.
struct Scene {
  Scene()
      : engine([] {
          engine::EngineDef d;
          d.persistentDataPath =
              (std::filesystem::temp_directory_path() / "monster-bench" / "hud").string();
          return d;
        }()) {
    game::RegisterAllTypes();
    engine::ConnectRenderToUI(engine);
    engine::Debug::SetEcho(false);
    engine::Screen::SetResolution(1920, 1080, true);
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    // 40 above the units' plane and turned 90 degrees about x, the camera looks down on the whole
    // grid.
    cam->transform()->SetPosition({0.0f, 40.0f, -10.0f});
    cam->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    canvas = engine::CreateUIObject("UI Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* poolObject = engine::CreateUIObject("Pool", canvas->transform());
    // The pool stays inactive while its template and size are set, and is switched on once both
    // are known.
    poolObject->SetActive(false);
    pool = poolObject->AddComponent<game::PooleableBehaviour>();
    pool->SetTemplate(engine::Resources::Load("Screens/SimpleInfoBar"));
    // One instance for each Get in the loop below.
    pool->SetInitialSize(kBars);
    poolObject->SetActive(true);
    for (int i = 0; i < kBars; ++i) {
      auto* go = engine::GameObject::Create("Unit " + std::to_string(i));
      // A grid of 8 columns 2 apart and 5 rows 4 apart: unit 0 stands at x -8, z -16 and unit 39
      // (column 7, row 4) at x 6, z 0.
      go->transform()->SetPosition({static_cast<float>(i % 8) * 2.0f - 8.0f, 0.0f,
                                    static_cast<float>(i / 8) * 4.0f - 16.0f});
      units.push_back(go->AddComponent<StandingUnit>());
      auto* bar = pool->Get<game::UIUnitInfoBar>();
      bar->Init(units.back());
      bars.push_back(bar);
      // Bare rect transforms under the same canvas, one per unit and at the same index, for the
      // baseline to write to.
      plain.push_back(engine::AsRectTransform(
          engine::CreateUIObject("Plain", canvas->transform())->transform()));
    }
    // One full frame here keeps the first-frame work of the new objects out of the measurements.
    engine.Step(1.0f / 60.0f);
  }
  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::GameObject* canvas = nullptr;
  game::PooleableBehaviour* pool = nullptr;
  std::vector<StandingUnit*> units;
  std::vector<game::UIUnitInfoBar*> bars;
  std::vector<engine::RectTransform*> plain;
};

// The static is built on the first call, before the caller's timed loop, and reused afterwards.
// MakeCurrent runs on each call, because another engine may have become current in between.
Scene& TheScene() {
  static Scene scene;
  scene.engine.MakeCurrent();
  return scene;
}

// Call it after the loop, when iterations() holds the final count: 80 allocations over 40
// iterations give 2 per frame.
void Report(benchmark::State& state, std::size_t allocations) {
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                      static_cast<double>(state.iterations()));
}

// The baseline: the projection and the two anchor writes per bar, nothing else.
void BM_BareProjection40(benchmark::State& state) {
  Scene& s = TheScene();
  // Read after TheScene has returned, so allocations made while building the scene are not
  // counted.
  const std::size_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < kBars; ++i) {
      // Viewport coordinates serve directly as anchors. Min and max get the same point, so the
      // anchor rectangle shrinks to that point.
      const glm::vec3 p =
          s.camera->WorldToViewportPoint(s.units[static_cast<std::size_t>(i)]->UpperPosition());
      s.plain[static_cast<std::size_t>(i)]->SetAnchorMin({p.x, p.y});
      s.plain[static_cast<std::size_t>(i)]->SetAnchorMax({p.x, p.y});
    }
    // Forces the anchor writes out to memory, so the compiler cannot drop them as unused.
    benchmark::ClobberMemory();
  }
  Report(state, bench_support::AllocationCount() - before);
}
BENCHMARK(BM_BareProjection40)->Unit(benchmark::kMicrosecond);

// What the match window does for its bars each frame.
void BM_InfoBarsFollow40(benchmark::State& state) {
  Scene& s = TheScene();
  const std::size_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    // Follow is called directly and not through Engine::Step, which leaves the rest of the frame
    // out of the figure.
    for (game::UIUnitInfoBar* bar : s.bars) bar->Follow();
    benchmark::ClobberMemory();
  }
  Report(state, bench_support::AllocationCount() - before);
}
BENCHMARK(BM_InfoBarsFollow40)->Unit(benchmark::kMicrosecond);

}  // namespace
