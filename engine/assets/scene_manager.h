#pragma once
// Scenes from assets/scenes/<name>.json: {"name": "Boot", "roots": [ <object tree>, ... ]}.
// Single loads unload every other scene (objects kept with DontDestroyOnLoad stay); additive
// loads add one. A scene that cannot be read or built logs its errors and loads nothing.
// Asynchronous loads complete at the start of the next frame.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  bool failed = false;
  Scene* scene = nullptr;
  Event<AsyncOperation&> completed;
};

class SceneManager : public EngineService {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  static bool UnloadScene(std::string_view name);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static int sceneCount();

  // Raised after a scene loaded (scene, mode) and after one unloaded.
  Event<Scene*, LoadSceneMode> sceneLoaded;
  Event<const std::string&> sceneUnloaded;

  Scene* Load(std::string_view name, LoadSceneMode mode);
  bool Unload(std::string_view name);
  void OnFrameBegin() override;

 private:
  struct Queued {
    std::string name;
    LoadSceneMode mode;
    bool unload;
    std::shared_ptr<AsyncOperation> op;
  };
  Engine& engine_;
  std::vector<Queued> queue_;
};

}  // namespace engine
