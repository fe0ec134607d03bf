#pragma once
// An open asset bundle: its entries unpacked (and checked) in the bundle cache, mounted as an
// asset root, so its templates load by name through Resources and its scenes through the
// SceneManager. Opened by AssetBundleCache::Open; one object per (key, version) at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/bundle_format.h"

namespace engine {

class AssetDatabase;
class Object;

// The outcome of LoadAllAssetsAsync: done when returned (templates build synchronously); kept
// as an operation so callers can wait on it alike.
struct AssetBundleRequest {
  bool isDone = false;
  float progress = 0.0f;
  bool failed = false;
  std::vector<Object*> allAssets;  // one per template, in manifest order; null when it failed
  Object* asset() const { return allAssets.empty() ? nullptr : allAssets.front(); }
};

class AssetBundle {
 public:
  AssetBundle(AssetDatabase* database, std::string key, std::uint32_t version,
              BundleManifest manifest, std::string folder);
  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& key() const { return key_; }
  std::uint32_t version() const { return version_; }
  const std::string& name() const { return manifest_.name; }
  const BundleManifest& manifest() const { return manifest_; }
  const std::string& folder() const { return folder_; }
  bool isLoaded() const { return mounted_; }

  bool isStreamedSceneAssetBundle() const { return manifest_.isScene(); }
  // "scenes/<name>.json" entries.
  std::vector<std::string> GetAllScenePaths() const;
  // Template names: entry paths of ".json" files outside "scenes/" and "materials/", without
  // the extension, in manifest order.
  std::vector<std::string> GetAllAssetNames() const;
  std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync();

  // Unmounts the bundle; with `unloadAllLoadedObjects` its cached templates are destroyed too.
  void Unload(bool unloadAllLoadedObjects);
  // The cache is going away: forget the database without touching it.
  void Detach() { database_ = nullptr; }

 private:
  AssetDatabase* database_;
  std::string key_;
  std::uint32_t version_;
  BundleManifest manifest_;
  std::string folder_;
  bool mounted_ = true;
};

}  // namespace engine
