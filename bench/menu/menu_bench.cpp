// Menu costs on the booted start-up scene (embedded backend, fresh account):
//   building the shop's rows from the store lists of the catalogue;
//   laying out the ranking for a 100-row leaderboard;
//   one frame with every page alive (strip and button tweens kept running, the 3D set as
//   state), against a frame of an engine with nothing in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "game/foundation/loader_manager.h"
#include "game/game_types.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_ranking.h"
#include "game/screens/menu/ui_shop.h"

namespace {

engine::EngineDef Def(const char* leaf) {
  engine::EngineDef d;
  const auto dir = std::filesystem::temp_directory_path() / "monster-bench" / leaf;
  std::filesystem::remove_all(dir);
  d.persistentDataPath = dir.string();
  return d;
}

// The start-up scene run to its end once for the process.
engine::Engine& BootedMenu() {
  static std::unique_ptr<engine::Engine> engine = [] {
    auto e = std::make_unique<engine::Engine>(Def("menu"));
    game::RegisterAllTypes();
    engine::ConnectRenderToUI(*e);
    engine::Debug::SetEcho(false);
    engine::SceneManager::LoadScene("Boot");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      game::LoaderManager* m = game::LoaderManager::GetInstance();
      if (m && m->Loaded()) break;
      e->Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    e->RunFor(2.0);
    return e;
  }();
  engine->MakeCurrent();
  return *engine;
}

void BM_BareFrame(benchmark::State& state) {
  engine::Engine engine(Def("bare"));
  for (auto _ : state) engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuFrame(benchmark::State& state) {
  engine::Engine& engine = BootedMenu();
  auto sections = game::UIMenuSection::Sections();
  std::size_t frame = 0, page = 0;
  for (auto _ : state) {
    // A page change every 20 frames keeps the strip and button tweens running.
    if (++frame % 20 == 0) sections[page++ % sections.size()]->Show(false);
    engine.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildShop(benchmark::State& state) {
  BootedMenu();
  auto* shop = game::UIMenuSection::Get<game::UIShop>();
  for (auto _ : state) shop->SetUpShop();
}
BENCHMARK(BM_BuildShop)->Unit(benchmark::kMicrosecond);

void BM_BuildRanking100(benchmark::State& state) {
  BootedMenu();
  auto* ranking = game::UIMenuSection::Get<game::UIRanking>();
  std::vector<game::UIRanking::Entry> top, around;
  for (int i = 0; i < 3; ++i) top.push_back({"p" + std::to_string(i), "Player", i, 5000 - i});
  for (int i = 0; i < 97; ++i)
    around.push_back({i == 48 ? "me" : "q" + std::to_string(i), "Player", 400 + i, 900 - i});
  for (auto _ : state) {
    ranking->itemPool->Clear();
    ranking->separatorPool->Clear();
    auto list = game::UIRanking::ComposeList(top, around, "me");
    benchmark::DoNotOptimize(ranking->Layout(list, "me"));
  }
}
BENCHMARK(BM_BuildRanking100)->Unit(benchmark::kMicrosecond);

}  // namespace
