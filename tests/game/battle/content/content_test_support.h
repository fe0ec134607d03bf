#pragma once
// An engine in a fresh folder, the title data read from the repository's seed (its "contents"
// replaceable), and a local server that serves bundles and the content listing by key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle_cache.h"
#include "engine/assets/bundle_format.h"
#include "game/battle/content/content_manager.h"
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

class ContentFixture : public ::testing::Test {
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

  std::filesystem::path root_ = testing_support::TestDir();
  engine::Engine engine_{[this] {
    std::filesystem::create_directories(root_ / "assets");
    engine::EngineDef d;
    d.persistentDataPath = (root_ / "persistent").string();
    d.assetsPath = (root_ / "assets").string();
    return d;
  }()};
  data_test::Console console_;
  data_test::LocalContentServer server_;
  nlohmann::json listing_ = nlohmann::json::object();
  std::string addressError_;
  int addressRequests_ = 0;
};

}  // namespace content_test
