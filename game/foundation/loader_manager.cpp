/*
 * Works through the loader list by way of a callback chain. Start lets one frame pass, then
 * LoadNext subscribes to the first loader that is not loaded and starts it; its completion arrives
 * in OnLoaderCompleted, which unsubscribes and either calls LoadNext again or raises the final
 * event. waiting_for_ links the two methods by naming the loader whose completion is awaited.
 */
#include "game/foundation/loader_manager.h"

#include <algorithm>

#include "game/foundation/world_cached_instance.h"

namespace game {

LoaderManager::LoaderManager()
    : on_completed_(ReplayingEvent<LoaderManager*>::Replay::AfterAdding,
                    [this](const CompleteHandler& h) {
                      if (loaded_) h(this);
                    }) {}

// Delegates to the default constructor because the replay lambda captures this; a copy needs its
// own event and starts out not loaded, without subscribers.
LoaderManager::LoaderManager(const LoaderManager& other) : LoaderManager() {
  dontDestroyOnLoad = other.dontDestroyOnLoad;
  loaders = other.loaders;
  SetName(other.name());
}

void LoaderManager::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("dontDestroyOnLoad", dontDestroyOnLoad);
  v.Field("loaders", loaders);
}

LoaderManager* LoaderManager::GetInstance() {
  return WorldCachedInstance<LoaderManager>();
}

void LoaderManager::Awake() {
  if (dontDestroyOnLoad) {
    engine::GameObject* root = transform()->root()->gameObject();
    if (engine::World* w = world()) w->DontDestroyOnLoad(root);
  }
  for (auto& l : loaders)
    if (l) l->SetAutoLoad(false);
}

engine::Routine LoaderManager::FirstFrame() {
  co_await engine::NextFrame{};
  LoadNext();
}

void LoaderManager::Start() {
  StartCoroutine(FirstFrame());
}

void LoaderManager::LoadNext() {
  for (auto& ref : loaders) {
    Loader* l = ref.Get();
    if (!l || l->IsLoaded()) continue;
    // Set before subscribing, since Add may replay into OnLoaderCompleted before it returns, and
    // that method checks waiting_for_.
    waiting_for_ = l;
    waiting_token_ =
        l->OnLoadCompleted().Add(this, [this](ILoader* sender) { OnLoaderCompleted(sender); });
    // Subscribing to a loaded loader replays at once; only load the ones still waiting.
    if (waiting_for_.Get() == l && !l->IsLoaded()) l->Load();
    return;
  }
  // Nothing left to load (every listed loader was loaded by someone else).
  OnLoaderCompleted(nullptr);
}

void LoaderManager::OnLoaderCompleted(ILoader* sender) {
  if (sender && waiting_for_) {
    waiting_for_->OnLoadCompleted().Remove(waiting_token_);
    waiting_for_.Reset();
  }
  bool pending = std::any_of(loaders.begin(), loaders.end(),
                             [](const engine::Ref<Loader>& l) { return l && !l->IsLoaded(); });
  if (pending) {
    LoadNext();
    return;
  }
  if (loaded_) return;
  // Set before raising, so a handler that asks Loaded() already gets true.
  loaded_ = true;
  on_completed_.Raise(this);
}

// Weights 1 and 3 with progress 1.0 and 0.5 give (1 + 1.5) / 4 = 0.625. An empty list or a zero
// weight sum gives 0.
float LoaderManager::LoadProgress() const {
  float sum = 0.0f, weights = 0.0f;
  for (const auto& ref : loaders) {
    if (const Loader* l = ref.Get()) {
      sum += l->LoadProgress() * l->LoadWeight();
      weights += l->LoadWeight();
    }
  }
  return weights > 0.0f ? sum / weights : 0.0f;
}

}  // namespace game
