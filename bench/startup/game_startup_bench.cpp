// The whole start-up of the game as a player meets it, paced to the wall clock at the game's
// frame rate: engine, start-up scene, embedded backend, login, data, localisation and the
// content downloads, until the last loader is loaded.
//   fresh device  an empty data folder: a new account, and every content bundle downloaded
//   known device  the same folder again (the baseline): the account exists and the bundles
//                 are cached, so what is left is the start-up's own work and its frames
// The figure is wall time per start-up; "frames" is how many paced frames it took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "game/foundation/loader_manager.h"
#include "game/game_types.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = fs::temp_directory_path() / "monster-bench" / "game-startup";
  return folder;
}

// One start-up in `folder`; the wall time it took, and its frames in `frames`.
double StartUp(const fs::path& folder, int& frames) {
  const auto start = std::chrono::steady_clock::now();
  engine::EngineDef def;
  def.persistentDataPath = folder.string();
  engine::Engine engine(def);
  game::RegisterAllTypes();
  engine::ConnectRenderToUI(engine);
  frames = 0;
  if (!engine::SceneManager::LoadScene("Boot")) return -1;
  game::LoaderManager* manager = game::LoaderManager::GetInstance();
  // Bounded: a start-up that stops somewhere shows as ten seconds, not as a hang.
  while (manager && !manager->Loaded() && frames < 600) {
    engine.Run(1, true);
    ++frames;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return manager && manager->Loaded() ? seconds : 10.0;
}

void Report(benchmark::State& state, double seconds, int frames) {
  state.SetIterationTime(seconds);
  state.counters["frames"] = frames;
}

void BM_StartupFreshDevice(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  for (auto _ : state) {
    fs::remove_all(Folder());
    int frames = 0;
    const double seconds = StartUp(Folder(), frames);
    Report(state, seconds, frames);
  }
  engine::Debug::SetEcho(true);
}

void BM_StartupKnownDevice(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  int frames = 0;
  fs::remove_all(Folder());
  StartUp(Folder(), frames);  // makes the account and fills the cache
  for (auto _ : state) {
    const double seconds = StartUp(Folder(), frames);
    Report(state, seconds, frames);
  }
  engine::Debug::SetEcho(true);
}

}  // namespace

BENCHMARK(BM_StartupFreshDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupKnownDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
