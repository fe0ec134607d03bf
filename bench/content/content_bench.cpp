// The content catalogue's start-up check (every content against the bundle cache) and a match's
// content load from the cache: the forest arena and eight model contents, as the default build
// makes them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle_cache.h"
#include "engine/core/debug.h"
#include "engine/runtime/engine.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/content/content.h"
#include "game/battle/content/model_content.h"
#include "game/game_types.h"
#include "game/services/title_manager.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = MONSTER_SOURCE_DIR;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path FreshDir(const std::string& name) {
  auto dir =
      fs::temp_directory_path() / ("monster-bench-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "assets");
  return dir;
}

engine::EngineDef Def(const fs::path& dir) {
  engine::EngineDef d;
  d.assetsPath = (dir / "assets").string();
  d.persistentDataPath = (dir / "persistent").string();
  return d;
}

// Puts a bundle of the default build into the cache, as a checked download would.
void CacheDefault(engine::AssetBundleCache& cache, const game::Content& c, const fs::path& dir) {
  const std::string bytes = ReadAll(kRepo / "content/backend/files" / c.AssetKey());
  const fs::path tmp = dir / "incoming.bundle";
  std::ofstream(tmp, std::ios::binary) << bytes;
  std::string error;
  if (!cache.Store(tmp.string(), c.AssetKey(), c.Version(),
                   engine::Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               bytes.size())),
                   &error))
    throw std::runtime_error(error);
}

// 200 contents, half of them cached: the check the catalogue makes before any download.
void BM_CatalogueCheck200(benchmark::State& state) {
  const fs::path dir = FreshDir("check");
  engine::Debug::SetEcho(false);
  engine::Engine engine(Def(dir));
  auto& cache = engine.Service<engine::AssetBundleCache>();
  game::ContentMetadataGroup group;
  group.Name = "monsters";
  group.Path = "bundles/{0}/monsters/{1}";
  std::vector<std::shared_ptr<game::Content>> contents;
  for (int i = 0; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d-%03d", i / 100, i % 100);
    contents.push_back(game::Content::Create(group, {name, 1, false}));
  }
  engine::BundleWriter writer("m", "assets", 10001);
  const auto bytes = writer.Serialize();
  for (int i = 0; i < 200; i += 2) {
    const fs::path tmp = dir / "in.bundle";
    std::ofstream(tmp, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    cache.Store(tmp.string(), contents[i]->AssetKey(), 10001, engine::Sha256Hex(bytes), nullptr);
  }
  for (auto _ : state) {
    int missing = 0;
    for (const auto& c : contents) missing += c->IsCached() ? 0 : 1;
    benchmark::DoNotOptimize(missing);
    if (missing != 100) state.SkipWithError("wrong count");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_CatalogueCheck200)->Unit(benchmark::kMillisecond);

// Load, from the cache, the forest arena and eight monster models, then unload them; the time
// is wall time from the first Load to the last completion (frames stepped as fast as they go).
void BM_LoadArenaAndEightModels(benchmark::State& state) {
  const fs::path dir = FreshDir("load");
  engine::Debug::SetEcho(false);
  engine::Engine engine(Def(dir));
  game::RegisterAllTypes();
  auto seed = nlohmann::ordered_json::parse(ReadAll(kRepo / "content/backend/title_data.json"));
  std::map<std::string, std::string> titleData;
  for (const auto& [k, v] : seed.items()) titleData[k] = v.dump();
  game::TitleManager::GetInstance().ReadTitleData(titleData);

  auto group = [&](const char* name) {
    game::ContentMetadataGroup g;
    seed["contents"][name].at("path").get_to(g.Path);
    g.Name = name;
    return g;
  };
  std::vector<std::shared_ptr<game::Content>> contents;
  contents.push_back(game::Content::Create(group("arenas"), {"forest", 1, false}));
  for (const char* code :
       {"01-000", "01-001", "01-002", "02-000", "02-001", "03-000", "03-001", "04-000"})
    contents.push_back(game::Content::Create(group("monsters"), {code, 1, false}));
  auto& cache = engine.Service<engine::AssetBundleCache>();
  for (const auto& c : contents) CacheDefault(cache, *c, dir);

  for (auto _ : state) {
    int done = 0;
    std::vector<engine::EventToken> tokens;
    for (const auto& c : contents)
      tokens.push_back(c->OnLoadCompleted().Add([&](game::ILoader*) { ++done; }));
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : contents) c->Load();
    for (int frame = 0; frame < 1000 && done < static_cast<int>(contents.size()); ++frame)
      engine.Step(1.0f / 60.0f);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    for (std::size_t i = 0; i < contents.size(); ++i) {
      if (!contents[i]->IsLoaded()) state.SkipWithError("a content did not load");
      contents[i]->OnLoadCompleted().Remove(tokens[i]);
      contents[i]->Unload();
    }
    engine.Step(1.0f / 60.0f);  // the arena scene unloads at the next frame start
  }
  contents.clear();
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadArenaAndEightModels)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
