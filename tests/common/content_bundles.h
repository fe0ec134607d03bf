#pragma once
// The repository's default contents for tests: the committed bundles under
// content/backend/files (with their listing) and the seed title data, opened on the current
// engine as the game would after a download. The content folder is found beside the built-in
// assets (MONSTER_ASSETS_DIR).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle_cache.h"
#include "engine/assets/bundle.h"
#include "game/services/title_data.h"

namespace content_bundles {

inline std::filesystem::path ContentDir() {
  const char* assets = std::getenv("MONSTER_ASSETS_DIR");
  return std::filesystem::path(assets ? assets : "assets") / ".." / "content" / "backend";
}

// The bundle of `key` ("bundles/linux/arenas/forest"), stored in the engine's bundle cache and
// opened; null with `error` when it cannot be.
inline std::shared_ptr<engine::AssetBundle> Open(const std::string& key, std::string* error) {
  const std::filesystem::path dir = ContentDir();
  std::ifstream in(dir / "files" / "bundles" / "linux" / "index.json");
  const auto index = nlohmann::json::parse(in, nullptr, false);
  if (index.is_discarded() || !index.contains(key)) {
    if (error) *error = "no bundle " + key + " in the content listing";
    return nullptr;
  }
  const auto version = index[key].value("version", 0u);
  const std::string sha = index[key].value("sha256", "");
  auto& cache = engine::AssetBundleCache::Current();
  if (!cache.IsCached(key, version)) {
    // The cache takes the file over: it gets a copy.
    const std::filesystem::path copy =
        std::filesystem::path(cache.root()) / ("incoming-" + sha.substr(0, 16));
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(dir / "files" / key, copy,
                               std::filesystem::copy_options::overwrite_existing);
    if (!cache.Store(copy.string(), key, version, sha, error)) return nullptr;
  }
  return cache.Open(key, version, error);
}

// The seed title data's record of an arena.
inline game::ArenaParams ArenaParams(const std::string& name) {
  std::ifstream in(ContentDir() / "title_data.json");
  const auto data = game::Json::parse(in);
  game::ArenaParams params;
  from_json(data.at("arenaParams").at(name), params);
  return params;
}

}  // namespace content_bundles
