#pragma once
// An engine in a fresh folder, the title data read from the repository's seed (its "contents"
// replaceable), and a local server that serves bundles and the content listing by key. Also the
// checks a start-up against a real backend shares, whichever backend it is.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle_cache.h"
#include "engine/assets/bundle_format.h"
#include "engine/assets/scene_manager.h"
#include "engine/render/render_settings.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/content/content_manager.h"
#include "game/battle/content/model_content.h"
#include "game/battle/content/shared_assets.h"
#include "game/data/content_url_service.h"
#include "game/game_types.h"
#include "game/services/title_manager.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/data/local_content_server.h"

namespace content_test {

inline std::string Sha(const std::string& bytes) {
  return engine::Sha256Hex(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// A model bundle with one template "models/<folder>/<name>" that has a child "{hit}".
inline std::string ModelBundle(const std::string& folder, const std::string& name,
                               std::uint32_t version) {
  engine::BundleWriter w(name, "assets", version);
  std::string t = R"({"name": ")" + name + R"(", "children": [{"name": "{hit}"}]})";
  w.Add("models/" + folder + "/" + name + ".json", std::vector<std::uint8_t>(t.begin(), t.end()),
        nullptr);
  auto bytes = w.Serialize();
  return std::string(bytes.begin(), bytes.end());
}

// An arena scene bundle: a ground with a renderer and one marker per team.
inline std::string ArenaBundle(const std::string& name, std::uint32_t version) {
  engine::BundleWriter w(name, "scene", version);
  auto add = [&](const std::string& path, const std::string& text) {
    w.Add(path, std::vector<std::uint8_t>(text.begin(), text.end()), nullptr);
  };
  add("scenes/" + name + ".json", R"({"name": ")" + name + R"(", "roots": [
        {"name": "Ground", "components": [{"type": "MeshRenderer", "materials": ["ground_)" +
                                      name + R"("]}]},
        {"name": "titan", "tag": "Blue Team"}, {"name": "titan", "tag": "Red Team"}]})");
  add("materials/ground_" + name + ".json", R"({"shader": "Standard"})");
  auto bytes = w.Serialize();
  return std::string(bytes.begin(), bytes.end());
}

class ContentFixture : public data_test::DataFixture {
 protected:
  ContentFixture() {
    game::RegisterAllTypes();
    game::ContentUrlService::Current().SetProvider(
        [this](const std::string& key, bool, auto onResult, auto onError) {
          ++addressRequests_;
          if (!addressError_.empty())
            onError(addressError_);
          else
            onResult(server_.Url("/" + key));
        });
  }

  // Reads the seed title data, with `contents` in place of its own when given.
  void SetTitleData(const nlohmann::json& contents = nullptr) {
    auto seed = nlohmann::ordered_json::parse(
        data_test::ReadText(data_test::RepoRoot() / "content/backend/title_data.json"));
    if (!contents.is_null()) seed["contents"] = contents;
    std::map<std::string, std::string> map;
    for (const auto& [k, v] : seed.items()) map[k] = v.dump();
    ASSERT_TRUE(game::TitleManager::GetInstance().ReadTitleData(map))
        << (console_.errors.empty() ? "" : console_.errors.back());
  }
  // Serves a bundle under its key and lists it (with the checksum of `listedBytes` when given).
  void Serve(const std::string& key, const std::string& bytes, std::uint32_t version,
             const std::string& listedBytes = {}) {
    server_.Put("/" + key, bytes);
    listing_[key] = {{"version", version},
                     {"size", bytes.size()},
                     {"sha256", Sha(listedBytes.empty() ? bytes : listedBytes)}};
    server_.Put("/bundles/linux/index.json", listing_.dump());
  }
  void Cache(const std::string& key, const std::string& bytes, std::uint32_t version) {
    auto file = root_ / "incoming.bundle";
    data_test::WriteText(file, bytes);
    std::string error;
    ASSERT_TRUE(cache().Store(file.string(), key, version, Sha(bytes), &error)) << error;
  }
  engine::AssetBundleCache& cache() { return engine_.Service<engine::AssetBundleCache>(); }

  game::ContentManager* MakeManager() {
    auto* go = engine::GameObject::Create("ContentManager");
    return go->AddComponent<game::ContentManager>();
  }
  bool Pump(const std::function<bool()>& done) { return data_test::PumpUntil(engine_, done); }

  data_test::LocalContentServer server_;
  nlohmann::json listing_ = nlohmann::json::object();
  std::string addressError_;
  int addressRequests_ = 0;
};

// [SECTION] Start-up against a backend that serves the default contents.

using KeyVersions = std::set<std::pair<std::string, std::uint32_t>>;

// The (key, version) pairs a start-up downloaded: each announced by its "Downloading <key>
// (version n)" line and ended by "<key> successfully downloaded".
inline KeyVersions DownloadedPairs(const std::vector<std::string>& lines) {
  static const std::regex started(R"(Downloading <([^>]+)> \(version (\d+)\) from)");
  static const std::regex ended(R"(<([^>]+)> successfully downloaded)");
  KeyVersions announced;
  std::set<std::string> succeeded;
  std::smatch m;
  for (const auto& line : lines) {
    if (std::regex_search(line, m, started))
      announced.emplace(m[1].str(), static_cast<std::uint32_t>(std::stoul(m[2].str())));
    else if (std::regex_search(line, m, ended))
      succeeded.insert(m[1].str());
  }
  KeyVersions downloaded;
  for (const auto& pair : announced)
    if (succeeded.count(pair.first)) downloaded.insert(pair);
  EXPECT_EQ(downloaded.size(), announced.size()) << "a started download did not succeed";
  return downloaded;
}

inline KeyVersions CataloguePairs(const game::ContentManager& manager) {
  KeyVersions pairs;
  for (const auto& c : manager.contents()) pairs.emplace(c->AssetKey(), c->Version());
  return pairs;
}

// After a start-up: no download failed, every content is in the cache and the persistent ones
// are loaded (and only those).
inline void ExpectEverythingCachedAndThePersistentLoaded(const game::ContentManager& manager) {
  for (const auto& [key, why] : manager.DownloadErrors()) ADD_FAILURE() << key << ": " << why;
  for (const auto& c : manager.contents()) {
    EXPECT_TRUE(c->IsCached()) << c->AssetKey();
    EXPECT_EQ(c->IsLoaded(), c->Persistent()) << c->AssetKey() << " " << c->LoadFailure();
  }
}

// Steps frames until the condition holds (bounded); false when it never did.
using Pump = std::function<bool(const std::function<bool()>&)>;

// What a match does with the default catalogue: the lookups find each content by type and name,
// the forest arena opens as an additive scene with its lighting and parameters beside a monster
// model, and unloading frees both, gives the light back and keeps the persistent contents.
inline void ExpectMatchContentsOpenAndUnload(game::ContentManager& manager, const Pump& pump) {
  ASSERT_NE(manager.GetContent<game::SharedAssets>("common"), nullptr);
  ASSERT_NE(manager.GetContent<game::EggModel>("common"), nullptr);
  EXPECT_EQ(manager.GetContent<game::MonsterModel>("forest"), nullptr);
  auto* titan = manager.GetContent<game::TitanModel>("forest");
  auto* minion = manager.GetContent<game::MinionModel>("forest");
  ASSERT_TRUE(titan && minion);
  EXPECT_NE(titan->AssetKey(), minion->AssetKey());
  auto* arena = manager.GetContent<game::ArenaScene>("forest");
  auto* monster = manager.GetContent<game::MonsterModel>("02-003");
  ASSERT_TRUE(arena && monster);

  const std::string managerObject = manager.gameObject()->name();
  const auto lightBefore = engine::RenderSettings::ambientSkyColor();
  const auto modeBefore = engine::RenderSettings::ambientMode();
  int done = 0;
  const auto arenaToken = arena->OnLoadCompleted().Add([&](game::ILoader*) { ++done; });
  const auto monsterToken = monster->OnLoadCompleted().Add([&](game::ILoader*) { ++done; });
  arena->Load();
  monster->Load();
  ASSERT_TRUE(pump([&] { return done == 2; }));
  arena->OnLoadCompleted().Remove(arenaToken);
  monster->OnLoadCompleted().Remove(monsterToken);
  ASSERT_TRUE(arena->IsLoaded()) << arena->LoadFailure();
  ASSERT_TRUE(monster->IsLoaded()) << monster->LoadFailure();

  EXPECT_NE(engine::SceneManager::GetSceneByName("forest"), nullptr);
  EXPECT_NE(engine::GameObject::Find(managerObject), nullptr) << "the arena opens additively";
  EXPECT_NE(arena->Material(), nullptr);
  EXPECT_FALSE(arena->RootObjects().empty());
  EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Blue Team").size(), 6u);
  ASSERT_NE(arena->Params(), nullptr);
  EXPECT_EQ(arena->Params()->MonsterProfile.Level, 1);
  const auto& lighting = arena->Params()->Lighting;
  EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Trilight);
  EXPECT_EQ(engine::RenderSettings::ambientSkyColor(), lighting.SkyColor);
  EXPECT_EQ(engine::RenderSettings::ambientEquatorColor(), lighting.EquatorColor);
  EXPECT_EQ(engine::RenderSettings::ambientGroundColor(), lighting.GroundColor);
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity(), lighting.IndirectIntensity);

  auto* unit = monster->Instantiate({0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(unit, nullptr);
  for (const char* child : {"{audio}", "{hit}", "{projectileroot}", "{skill}"})
    EXPECT_NE(unit->transform()->Find(child), nullptr) << child;

  manager.UnloadContents();
  EXPECT_TRUE(pump([&] { return engine::SceneManager::GetSceneByName("forest") == nullptr; }));
  EXPECT_FALSE(arena->IsLoaded());
  EXPECT_FALSE(monster->IsLoaded());
  auto& cache = engine::AssetBundleCache::Current();
  EXPECT_FALSE(cache.FindOpen(arena->AssetKey(), arena->Version())) << "its bundle is closed";
  EXPECT_FALSE(cache.FindOpen(monster->AssetKey(), monster->Version()));
  EXPECT_EQ(engine::RenderSettings::ambientMode(), modeBefore);
  EXPECT_EQ(engine::RenderSettings::ambientSkyColor(), lightBefore);
  for (const auto& c : manager.contents()) {
    if (c->Persistent()) {
      EXPECT_TRUE(c->IsLoaded()) << c->AssetKey() << " stays loaded";
    }
  }
}

}  // namespace content_test
