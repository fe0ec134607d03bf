/*
 * Runs the life of one catalogue content, from its metadata to an open bundle and back. Create
 * picks the concrete class by group name, and Init derives the cache key and version. Load starts
 * LoadRoutine, which opens the bundle, lets the concrete class start and process its own
 * operation, and leaves through Finish whatever the outcome. An Unload during a load only sets
 * cancelled_, which the routine acts on later.
 */
#include "game/battle/content/content.h"

#include <filesystem>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "engine/assets/asset_bundle_cache.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/content/model_content.h"
#include "game/battle/content/shared_assets.h"
#include "game/foundation/extensions/string_extensions.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/runtime_helpers.h"

namespace game {

namespace {

using Factory = std::shared_ptr<Content> (*)();

struct ContentClass {
  const char* group;
  Factory make;
};

template <class T>
std::shared_ptr<Content> Make() {
  return std::make_shared<T>();
}

// The concrete content classes, in the order the factory tries them.
constexpr ContentClass kContentClasses[] = {
    {"arenas", &Make<ArenaScene>},     {"common", &Make<SharedAssets>},
    {"eggs", &Make<EggModel>},         {"minions", &Make<MinionModel>},
    {"monsters", &Make<MonsterModel>}, {"titans", &Make<TitanModel>},
};

}  // namespace

const char* ContentPlatformTag() {
#if defined(_WIN32)
  return "windows";
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  // __APPLE__ is defined on iOS too, so this branch must come before the plain mac one.
  return "ios";
#elif defined(__APPLE__)
  return "mac";
#elif defined(__ANDROID__)
  return "android";
#elif defined(__linux__)
  return "linux";
#else
  return "invalid-platform";
#endif
}

Content::Content()
    : on_load_completed_(ReplayingEvent<ILoader*>::Replay::AfterAdding,
                         [this](const ReplayingEvent<ILoader*>::Handler& h) {
                           if (loaded_) h(this);
                         }),
      on_load_progress_(
          ReplayingEvent<ILoader*, float>::Replay::BeforeAdding,
          [this](const ReplayingEvent<ILoader*, float>::Handler& h) { h(this, LoadProgress()); }) {}

// The concrete part is already destroyed here, so ReleaseLoad can't reach it: what ProcessLoad
// took is given back by Unload, not by this.
Content::~Content() {
  if (bundle_) bundle_->Unload(true);
}

std::shared_ptr<Content> Content::Create(const ContentMetadataGroup& group,
                                         const ContentMetadata& metadata) {
  for (const auto& c : kContentClasses) {
    if (group.Name != c.group) continue;
    auto content = c.make();
    content->Init(group, metadata);
    return content;
  }
  return nullptr;
}

void Content::Init(const ContentMetadataGroup& group, const ContentMetadata& metadata) {
  name_ = metadata.Name;
  // With the path "{0}/arenas/{1}" and the name "lava", the key on Linux is "linux/arenas/lava".
  asset_key_ = StringExtensions::ReplaceAll(
      StringExtensions::ReplaceAll(group.Path, "{0}", ContentPlatformTag()), "{1}", name_);
  // Version 7 with GlobalVersion 2 gives 7 + 20000 + 10000 = 30007, so raising GlobalVersion
  // changes the version of every entry in the group.
  version_ = metadata.Version + group.GlobalVersion * 10000u + 10000u;
  preload_ = group.Preload || metadata.Preload;
  persistent_ = false;
}

bool Content::IsCached() const {
  // A cached file that no longer reads as this bundle is as good as missing: counted as cached
  // it would never be downloaded again, and every load of the content would fail.
  return engine::AssetBundleCache::Current().IsReadable(asset_key_, version_);
}

void Content::Load() {
  if (loading_) {
    // Joins the running load (its completion reaches every subscriber), and takes back an
    // unload asked for while it ran.
    cancelled_ = false;
    return;
  }
  // Set before the routine starts, so a Load in the same frame joins it. shared_from_this needs
  // the content to be owned by a shared_ptr, as Create makes it.
  loading_ = true;
  cancelled_ = false;
  HostCoroutine::Start(LoadRoutine(shared_from_this()));
}

void Content::Fail(const std::string& message) {
  load_failure_ = message;
  engine::Debug::LogError(message);
}

// Completion is raised for failures too, so handlers must ask IsLoaded. The flags are settled
// first, which lets a handler see the final state.
void Content::Finish(bool loaded) {
  loaded_ = loaded;
  loading_ = false;
  cancelled_ = false;
  if (loaded) load_failure_.clear();
  on_load_completed_.Raise(this);
}

engine::Routine Content::LoadRoutine(std::shared_ptr<Content> self) {
  (void)self;  // keeps the content alive while its load runs
  co_await engine::NextFrame{};
  // A content that is already loaded just reports completion again; its bundle isn't reopened.
  if (loaded_ || cancelled_) {
    Finish(loaded_ && !cancelled_);
    co_return;
  }
  std::string error;
  auto& cache = engine::AssetBundleCache::Current();
  bundle_ = cache.Open(asset_key_, version_, &error);
  if (!bundle_) {
    Fail("Couldn't find content: " + asset_key_ + (error.empty() ? "" : " (" + error + ")"));
    Finish(false);
    co_return;
  }
  auto operation = LoadAssetBundle();
  // ReleaseLoad isn't called on this path, so a class that returns null must hold nothing from the
  // bundle.
  if (!operation) {
    bundle_->Unload(true);
    bundle_.reset();
    Finish(false);
    co_return;
  }
  while (!operation->isDone() && operation->progress() < 1.0f) {
    on_load_progress_.Raise(this, operation->progress());
    co_await engine::NextFrame{};
  }
  // A cancelled load skips ProcessLoad yet still goes through ReleaseLoad, which must therefore
  // cope with nothing having been taken.
  if (cancelled_ || !ProcessLoad(*operation)) {
    if (cancelled_) load_failure_ = "the load of " + asset_key_ + " was cancelled by an unload";
    CloseBundle();
    Finish(false);
    co_return;
  }
  Finish(true);
}

void Content::CloseBundle() {
  if (!bundle_) return;
  // The concrete class lets go first, while the bundle is still open.
  ReleaseLoad();
  const auto scenes = bundle_->GetAllScenePaths();
  if (bundle_->isStreamedSceneAssetBundle() && !scenes.empty())
    engine::SceneManager::UnloadSceneAsync(std::filesystem::path(scenes.front()).stem().string());
  bundle_->Unload(true);
  bundle_.reset();
}

void Content::Unload() {
  if (Persistent()) return;
  if (loading_) {
    // The running load sees this once its operation is done and gives everything back.
    cancelled_ = true;
    return;
  }
  CloseBundle();
  loaded_ = false;
}

}  // namespace game
