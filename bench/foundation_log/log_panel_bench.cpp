// The log panel's GUI pass: hidden it must cost nothing but its visibility test; shown it lays
// out every line of the run (drawing only the visible ones).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "engine/runtime/engine.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/immediate_gui.h"
#include "game/foundation/log_visualizer.h"

namespace {

struct PanelRun {
  std::unique_ptr<engine::Engine> engine;
  game::LogVisualizer* panel = nullptr;

  PanelRun(int lines, bool visible) {
    engine::Debug::SetEcho(false);
    engine::EngineDef d;
    d.persistentDataPath =
        (std::filesystem::temp_directory_path() / "monster-bench-log-panel").string();
    engine = std::make_unique<engine::Engine>(d);
    auto* go = engine::GameObject::Create("Logging");
    go->AddComponent<game::EngineLogManager>();
    go->AddComponent<game::GameDebug>();
    panel = engine::GameObject::Create("Panel")->AddComponent<game::LogVisualizer>();
    for (int i = 0; i < lines; ++i)
      game::GameDebug::LogInfo("line {0} of the run, with some typical text after it", i);
    panel->SetIsVisible(visible);
    engine->Step(1.0f / 60.0f);  // Start: texture and styles
  }
};

void BM_LogPanelPass(benchmark::State& state) {
  PanelRun run(static_cast<int>(state.range(0)), state.range(1) != 0);
  game::ImmediateGui& gui = game::ImmediateGui::Get();
  for (auto _ : state) {
    gui.RunFrame();
    benchmark::DoNotOptimize(gui.drawList().data());
  }
  state.counters["drawn"] = static_cast<double>(gui.drawList().size());
}
BENCHMARK(BM_LogPanelPass)
    ->ArgNames({"lines", "visible"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
