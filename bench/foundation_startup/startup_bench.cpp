// Start-up framework costs:
//   one log line to memory and the run's file (median over repetitions)
//   a loader manager driving 12 loaders of 6 stages that all complete in the same frame,
//   against the same frames with no loaders
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/runtime/engine.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/loader_manager.h"

namespace {

engine::EngineDef Def(const char* leaf) {
  engine::EngineDef d;
  d.persistentDataPath = (std::filesystem::temp_directory_path() / "monster-bench" / leaf).string();
  return d;
}

void BM_LogOneLine(benchmark::State& state) {
  engine::Engine engine(Def("log"));
  engine::Debug::SetEcho(false);
  auto* go = engine::GameObject::Create("Logging");
  go->AddComponent<game::EngineLogManager>();
  go->AddComponent<game::GameDebug>();
  for (auto _ : state)
    game::GameDebug::LogInfo(game::GameDebug::Tag::General,
                             "A line of about sixty characters, as the game logs them");
  engine::Debug::SetEcho(true);
}
BENCHMARK(BM_LogOneLine)->Repetitions(5)->ReportAggregatesOnly(true);

struct SixStages : game::Loader {
  void Init() override {
    for (int i = 0; i < 6; ++i) AddLoadStage([](game::LoadStage& s) { s.Complete(); }, 1);
    InitCompleted();
  }
};

// Each iteration builds the scene and steps until the manager completes (two frames).
void BM_TwelveLoadersOfSixStages(benchmark::State& state) {
  engine::Engine engine(Def("loaders"));
  for (auto _ : state) {
    state.PauseTiming();
    auto* root = engine::GameObject::Create("Managers");
    root->SetActive(false);
    auto* manager = root->AddComponent<game::LoaderManager>();
    for (int i = 0; i < 12; ++i)
      manager->loaders.emplace_back(
          engine::GameObject::Create("L", root->transform())->AddComponent<SixStages>());
    root->SetActive(true);
    state.ResumeTiming();
    while (!manager->Loaded()) engine.Step(1.0f / 60.0f);
    state.PauseTiming();
    engine::Object::DestroyImmediate(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TwelveLoadersOfSixStages)->Unit(benchmark::kMicrosecond);

void BM_BaselineTwoEmptyFrames(benchmark::State& state) {
  engine::Engine engine(Def("frames"));
  for (auto _ : state) {
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_BaselineTwoEmptyFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
