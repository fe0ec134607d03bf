/*
 * Mounts an unpacked bundle folder as an asset root and lists or loads what its manifest names.
 * The constructor adds the root, and Unload, called directly or by the destructor, takes it away
 * once. Both go through a database pointer that may be null, in which case only the object's own
 * state changes.
 */
#include "engine/assets/bundle.h"

#include "engine/assets/resources.h"

namespace engine {

AssetBundle::AssetBundle(AssetDatabase* database, std::string key, std::uint32_t version,
                         BundleManifest manifest, std::string folder)
    : database_(database),
      key_(std::move(key)),
      version_(version),
      manifest_(std::move(manifest)),
      folder_(std::move(folder)) {
  if (database_) database_->AddRoot(folder_);
}

AssetBundle::~AssetBundle() {
  Unload(false);
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  return manifest_.scenePaths();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  for (const auto& e : manifest_.entries)
    if (!e.path.starts_with("scenes/") && !e.path.starts_with("materials/") &&
        e.path.ends_with(".json"))
      out.push_back(e.path.substr(0, e.path.size() - 5));
  return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync() {
  auto request = std::make_shared<AssetBundleRequest>();
  if (!mounted_ || !database_) {
    request->failed = true;
  } else {
    for (const auto& name : GetAllAssetNames()) {
      GameObject* go = database_->LoadTemplate(name);
      if (!go) request->failed = true;
      // A failed template is pushed as null so that positions still match GetAllAssetNames.
      request->allAssets.push_back(go);
    }
  }
  request->progress = 1.0f;
  request->isDone = true;
  return request;
}

// Only the first call acts: after Unload(false), a later Unload(true) destroys no templates.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!mounted_) return;
  mounted_ = false;
  if (!database_) return;
  database_->RemoveRoot(folder_);
  if (unloadAllLoadedObjects) database_->UnloadTemplatesUnder(folder_);
}

}  // namespace engine
