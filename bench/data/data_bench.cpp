// Reading the localisation and configuration documents, and looking a text up by key.
// Targets: a 2,000-entry localisation document read in at most 5 ms, a lookup by key in at
// most 100 ns, the configuration document read (file, parse, path expansion, settings) in at
// most 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "game/data/config.h"
#include "game/data/locale_data.h"
#include "game/data/locale_manager.h"

namespace {

constexpr int kGroups = 20;
constexpr int kTextsPerGroup = 100;  // 2,000 entries

// Group and text ids are joined with an underscore to make lookup keys, so group 3 and text 42
// give "group3_text_42".
std::string GroupId(int g) {
  return "group" + std::to_string(g);
}
std::string TextId(int t) {
  return "text_" + std::to_string(t);
}

// Builds the document in memory and serializes it with the same serializer the benchmark reads it
// with, so no fixture file is needed. Every entry carries two cultures, so 2,000 entries hold
// 4,000 strings.
std::string LocaleDocument() {
  game::LocaleData d;
  d.DefaultCulture().SetName("en-US");
  d.AvailableCultures().emplace_back("en-US");
  d.AvailableCultures().emplace_back("es-ES");
  for (int g = 0; g < kGroups; ++g) {
    game::TextGroupData group;
    group.SetId(GroupId(g));
    for (int t = 0; t < kTextsPerGroup; ++t) {
      auto s = std::make_shared<game::I18nString>();
      s->AddString("en-US", "The monster number " + std::to_string(t) + " of the arena");
      s->AddString("es-ES", "El monstruo número " + std::to_string(t) + " de la arena");
      group.Texts().emplace_back(TextId(t), std::move(s));
    }
    d.TextGroups().push_back(std::move(group));
  }
  return game::ObjectXMLSerializer<game::LocaleData>::SaveString(d);
}

// The text is built once, before timing starts. The parsed object lives inside the loop body, so
// each iteration pays for destroying it as well as for reading it.
void BM_LocaleDocumentRead2000(benchmark::State& state) {
  const std::string text = LocaleDocument();
  for (auto _ : state) {
    auto d = game::ObjectXMLSerializer<game::LocaleData>::LoadString(text);
    benchmark::DoNotOptimize(d);
  }
  // The byte count covers the whole run, hence the text size times the iterations; the library
  // divides it by the time to report throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LocaleDocumentRead2000)->Unit(benchmark::kMillisecond);

// Fills the manager directly through AddText, without a document, so the loop times lookups alone.
void BM_TextLookupByKey(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  engine::Engine engine;
  auto* locale = engine::GameObject::Create("Locale")->AddComponent<game::LocaleManager>();
  std::vector<std::string> keys;
  for (int g = 0; g < kGroups; ++g)
    for (int t = 0; t < kTextsPerGroup; ++t) {
      // Must match the key passed to AddText below, since the loop looks texts up by these same
      // strings.
      keys.push_back(GroupId(g) + "_" + TextId(t));
      auto s = std::make_shared<game::I18nString>();
      s->AddString("en-US", "text");
      locale->AddText(keys.back(), s);
    }
  std::size_t i = 0;
  for (auto _ : state) {
    auto s = locale->GetText(std::string_view(keys[i]));
    benchmark::DoNotOptimize(s);
    // 7 shares no factor with 2,000, so the walk reaches every key before repeating one: after
    // index 1995 comes 2002 % 2000 = 2. Stepping also keeps consecutive lookups off neighbouring
    // keys.
    i = (i + 7) % keys.size();
  }
}
BENCHMARK(BM_TextLookupByKey);

void BM_ConfigDocumentRead(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  // The process id keeps runs going on at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("data_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Without overwrite_existing the copy would throw if a file of that name were already there.
  std::filesystem::copy_file(std::filesystem::path(MONSTER_ASSETS_FOR_BENCH) / "config.xml",
                             dir / "config.xml", std::filesystem::copy_options::overwrite_existing);
  engine::EngineDef def;
  def.assetsPath = dir.string();
  def.persistentDataPath = (dir / "data").string();
  engine::Engine engine(def);
  auto* go = engine::GameObject::Create("Config");
  auto* config = go->AddComponent<game::Config>();
  for (auto _ : state) {
    config->Load();
    benchmark::DoNotOptimize(config->Data());
  }
  // Checked once, outside the timed loop, so that a load that failed is reported as an error and
  // not as a fast time.
  if (!config->IsLoaded()) state.SkipWithError("the configuration did not load");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConfigDocumentRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
