/*
 * Turns level requests into engine scene loads and unloads, and reports them through events. A
 * request first stores its index or name, then raises the started event, then calls the scene
 * manager, so handlers can read what is being loaded. The async variants add a coroutine that
 * reports progress each frame. Awake subscribes to the scene manager's sceneLoaded and OnDestroy
 * unsubscribes; that callback clears the stored request and raises OnLevelLoadCompleted.
 */
#include "game/foundation/scene_loader.h"

namespace game {

void SceneLoader::Fields(engine::FieldVisitor& v) {
  Singleton::Fields(v);
  v.Field("buildScenes", buildScenes);
}

// The base Awake goes first, as it sets up the singleton state of this component's world. The
// token is kept because OnDestroy needs it to remove this handler, which captures `this`.
void SceneLoader::Awake() {
  Singleton::Awake();
  loaded_token_ = engine::Engine::Require().Service<engine::SceneManager>().sceneLoaded.Add(
      this, [this](engine::Scene* s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
}

// Both the engine and its scene manager are tested here, so a teardown in which either is already
// gone just skips the removal.
void SceneLoader::OnDestroy() {
  if (auto* e = engine::Engine::Current())
    if (auto* sm = e->FindService<engine::SceneManager>()) sm->sceneLoaded.Remove(loaded_token_);
  Singleton::OnDestroy();
}

// An index outside the list gives an empty string, which callers treat as "no such scene". With
// three entries, 2 gives the last name, while 3 and -1 give none; the negative test comes before
// the cast to an unsigned index.
std::string SceneLoader::NameOf(int index) const {
  if (index < 0 || index >= static_cast<int>(buildScenes.size())) return {};
  return buildScenes[static_cast<std::size_t>(index)];
}

float SceneLoader::progress() const {
  return pending_ ? pending_->progress : 0.0f;
}

// Runs for whichever scene the manager reports, as both arguments are ignored. The stored request
// is reset before the event, so completion handlers read index -1 and an empty name here.
void SceneLoader::OnSceneLoaded(engine::Scene*, engine::LoadSceneMode) {
  current_index_ = -1;
  current_name_.clear();
  OnLevelLoadCompleted.Raise(this);
}

void SceneLoader::LoadLevel(int index, engine::LoadSceneMode mode) {
  current_index_ = index;
  OnLevelLoadStarted.Raise(this);
  std::string name = NameOf(index);
  if (name.empty()) {
    engine::Debug::LogError("[SceneLoader] no scene at build index " + std::to_string(index), this);
    return;
  }
  // Completes at the start of the next frame, as the engine finishes a load after the frame.
  pending_ = engine::SceneManager::LoadSceneAsync(name, mode);
}

void SceneLoader::LoadLevel(const std::string& name, engine::LoadSceneMode mode) {
  current_name_ = name;
  OnLevelLoadStarted.Raise(this);
  pending_ = engine::SceneManager::LoadSceneAsync(name, mode);
}

// The operation is taken by value, so the coroutine keeps it alive even when a later load replaces
// pending_. An operation that is already done raises no progress, only the completion.
engine::Routine SceneLoader::Follow(std::shared_ptr<engine::AsyncOperation> op) {
  while (!op->isDone) {
    OnLevelLoadProgress.Raise(this, op->progress);
    co_await engine::NextFrame{};
  }
  OnLevelLoadCompleted.Raise(this);
}

void SceneLoader::LoadLevelAsync(int index, engine::LoadSceneMode mode) {
  LoadLevel(index, mode);
  if (pending_) StartCoroutine(Follow(pending_));
}

void SceneLoader::LoadLevelAsync(const std::string& name, engine::LoadSceneMode mode) {
  LoadLevel(name, mode);
  StartCoroutine(Follow(pending_));
}

// The index can be read only by handlers of the started event: it is back to -1 as soon as the
// unload has been requested, not when it ends.
void SceneLoader::UnloadLevel(int index) {
  current_index_ = index;
  OnLevelUnloadStarted.Raise(this);
  std::string name = NameOf(index);
  if (!name.empty()) engine::SceneManager::UnloadSceneAsync(name);
  current_index_ = -1;
}

void SceneLoader::UnloadLevel(const std::string& name) {
  current_name_ = name;
  OnLevelUnloadStarted.Raise(this);
  engine::SceneManager::UnloadSceneAsync(name);
  current_name_.clear();
}

}  // namespace game
