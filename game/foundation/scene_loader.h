/*
 * Offers level loading by build index or by scene name, with listeners attached to public events
 * instead of waiting on a return value. LoadLevel and LoadLevelAsync both start an asynchronous
 * engine load; the second also runs Follow, which raises progress while the load is under way. The
 * current index and name describe the request for the handlers, and the operation itself is shared
 * between progress() and the coroutine.
 */
#pragma once
// Scene loading and unloading with start, progress and end events (a singleton component).
// Scenes are named; a build index names the scene at that place of `buildScenes`.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/scene_manager.h"
#include "game/foundation/singleton.h"

namespace game {

class SceneLoader : public Singleton<SceneLoader> {
 public:
  using InitEventHandler = std::function<void(SceneLoader* sender)>;
  using ProgressEventHandler = std::function<void(SceneLoader* sender, float progress)>;
  using CompleteEventHandler = std::function<void(SceneLoader* sender)>;

  engine::Event<SceneLoader*> OnLevelLoadStarted;
  engine::Event<SceneLoader*> OnLevelUnloadStarted;
  engine::Event<SceneLoader*, float> OnLevelLoadProgress;
  engine::Event<SceneLoader*> OnLevelLoadCompleted;

  std::vector<std::string> buildScenes;
  // Is -1 when no request by index is stored. A load by name sets only the name, so handlers that
  // serve both kinds must look at both accessors.
  int currentLoadingLevelIndex() const { return current_index_; }
  const std::string& currentLoadingLevelName() const { return current_name_; }
  float progress() const;

  void LoadLevel(int index, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  void LoadLevel(const std::string& name,
                 engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  void LoadLevelAsync(int index, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  void LoadLevelAsync(const std::string& name,
                      engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  void UnloadLevel(int index);
  void UnloadLevel(const std::string& name);

  // The Call methods only raise the event: they load nothing and leave the stored index, name and
  // operation as they are.
  void CallLoadLevelStarted() { OnLevelLoadStarted.Raise(this); }
  void CallUnloadLevelStarted() { OnLevelUnloadStarted.Raise(this); }
  void CallLoadLevelProgress(float p) { OnLevelLoadProgress.Raise(this, p); }
  void CallLoadLevelCompleted() { OnLevelLoadCompleted.Raise(this); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string NameOf(int index) const;
  void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  engine::Routine Follow(std::shared_ptr<engine::AsyncOperation> op);

  int current_index_ = -1;
  std::string current_name_;
  // The operation of the latest load, null before the first. It is not cleared on completion, so
  // progress() goes on reading it until another load replaces it.
  std::shared_ptr<engine::AsyncOperation> pending_;
  engine::EventToken loaded_token_ = 0;
};

}  // namespace game
