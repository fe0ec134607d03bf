#pragma once
// One downloadable content of the catalogue: a bundle in the device's cache known by its key and
// version, loaded in a routine on the persistent host with progress and completion events like
// every loader. Concrete kinds say what loading means (keep a template, open a scene, stay
// resident). A second Load while one runs joins it: the bundle is never opened twice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/bundle.h"
#include "engine/routine/routine.h"
#include "game/battle/content/content_metadata_group.h"
#include "game/foundation/loader.h"

namespace game {

// What LoadAssetBundle hands back: something to wait on frame by frame.
struct ContentOperation {
  std::function<bool()> isDone;
  std::function<float()> progress;
};

class Content : public ILoader, public std::enable_shared_from_this<Content> {
 public:
  Content();
  ~Content() override;
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  // The content class that serves `group.Name`, initialised from the entry; null (and a log
  // line) when no class serves that group.
  static std::shared_ptr<Content> Create(const ContentMetadataGroup& group,
                                         const ContentMetadata& metadata);
  // The catalogue group a concrete class serves ("arenas", "common", ...).
  virtual const char* ContentDataGroup() const = 0;

  virtual void Init(const ContentMetadataGroup& group, const ContentMetadata& metadata);

  const std::string& Name() const { return name_; }
  std::uint32_t Version() const { return version_; }
  const std::string& AssetKey() const { return asset_key_; }
  bool Persistent() const { return persistent_ || preload_; }
  void SetPersistent(bool value) { persistent_ = value; }
  // The cache holds (AssetKey, Version) as a readable bundle of that version.
  bool IsCached() const;
  bool IsLoading() const { return loading_; }
  const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return bundle_; }
  // Why the last load ended without the content (empty after a good load).
  const std::string& LoadFailure() const { return load_failure_; }

  // --- The loader interface ---
  float LoadProgress() const override { return 0.0f; }
  float LoadWeight() const override { return 1.0f; }
  bool Initialized() const override { return true; }
  bool IsLoaded() const override { return loaded_; }
  ReplayingEvent<ILoader*>& OnInitCompleted() override { return on_init_completed_; }
  ReplayingEvent<ILoader*, const std::string&>& OnInitError() override { return on_init_error_; }
  ReplayingEvent<ILoader*>& OnLoadCompleted() override { return on_load_completed_; }
  ReplayingEvent<ILoader*, float>& OnLoadProgress() override { return on_load_progress_; }
  ReplayingEvent<ILoader*, const std::string&>& OnLoadError() override { return on_load_error_; }
  void Init() override {}
  void Load() override;
  virtual void Unload();

  bool operator==(const Content& other) const { return asset_key_ == other.asset_key_; }

 protected:
  // Starts using the open bundle; null when there is nothing to wait for (a failure, logged).
  virtual std::shared_ptr<ContentOperation> LoadAssetBundle() = 0;
  // Takes what the operation loaded; false fails the load (after logging why).
  virtual bool ProcessLoad(ContentOperation& operation) = 0;
  // Gives back what ProcessLoad took, before the bundle is unloaded.
  virtual void ReleaseLoad() {}
  void Fail(const std::string& message);

 private:
  engine::Routine LoadRoutine(std::shared_ptr<Content> self);
  void Finish(bool loaded);
  // Gives back what the load took: the kind's objects, the bundle's scene, the bundle.
  void CloseBundle();

  std::string name_;
  std::uint32_t version_ = 0;
  std::string asset_key_;
  bool persistent_ = false;
  bool preload_ = false;
  bool loaded_ = false;
  bool loading_ = false;
  bool cancelled_ = false;
  std::string load_failure_;
  std::shared_ptr<engine::AssetBundle> bundle_;

  ReplayingEvent<ILoader*> on_init_completed_;
  ReplayingEvent<ILoader*, const std::string&> on_init_error_;
  ReplayingEvent<ILoader*> on_load_completed_;
  ReplayingEvent<ILoader*, float> on_load_progress_;
  ReplayingEvent<ILoader*, const std::string&> on_load_error_;
};

// The platform tag of the keys ("{0}" of every group path).
const char* ContentPlatformTag();

}  // namespace game

template <>
struct std::hash<game::Content> {
  std::size_t operator()(const game::Content& c) const noexcept {
    return std::hash<std::string>()(c.AssetKey());
  }
};
