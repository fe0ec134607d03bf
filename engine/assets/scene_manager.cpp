/*
 * Loads and unloads scenes, either at once or through a queue that is worked off when a frame
 * begins. The static functions reach the engine's SceneManager service or its World; both the
 * direct and the queued requests end in Load and Unload. Load builds all object trees before it
 * touches the world's scenes, then creates the new scene, unloads the others in Single mode,
 * adopts the roots, activates them and raises sceneLoaded last.
 */
#include "engine/assets/scene_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/json/json_reader.h"
#include "engine/serial/object_tree.h"

namespace engine {

namespace {
SceneManager& M() {
  return Engine::Require().Service<SceneManager>();
}
}  // namespace

Scene* SceneManager::Load(std::string_view name, LoadSceneMode mode) {
  AssetDatabase& db = engine_.Service<AssetDatabase>();
  std::string path = "scenes/" + std::string(name);
  // FindFile also refuses names with ".." parts, which are then reported as a missing scene.
  auto file = db.FindFile(path, {".json"});
  if (!file) {
    Debug::LogError("[SceneManager] no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  std::string error;
  auto text = ReadFile(*file, &error);
  if (!text) {
    Debug::LogError("[SceneManager] " + error);
    return nullptr;
  }
  auto parsed = ReadJson(*text, &error);
  if (!parsed) {
    Debug::LogError("[SceneManager] " + *file + ": not valid JSON: " + error);
    return nullptr;
  }
  nlohmann::json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("roots") || !doc["roots"].is_array()) {
    Debug::LogError("[SceneManager] " + *file + ": expected {\"name\": ..., \"roots\": [...]}");
    return nullptr;
  }
  World& world = engine_.world();
  // Build every root first, so a broken scene leaves nothing behind.
  std::vector<GameObject*> roots;
  AssetRefResolver assets = [&db](const std::string& a, RefTypeCheck) -> Object* {
    return db.LoadTemplate(a);
  };
  // These pointers reach into doc, which must stay alive and unchanged until the trees are built.
  std::vector<const nlohmann::json*> nodes;
  for (const auto& node : doc["roots"]) nodes.push_back(&node);
  TreesLoad load = LoadObjectTrees(world, nodes, *file, assets);
  if (!load) {
    for (const auto& e : load.errors) Debug::LogError("[SceneManager] " + e);
    return nullptr;
  }
  roots = std::move(load.roots);
  // Collected before CreateScene so the new scene is not on the list, and kept apart so that
  // unloading does not disturb a walk over world.scenes().
  std::vector<Scene*> others;
  if (mode == LoadSceneMode::Single)
    for (const auto& s : world.scenes())
      if (s.get() != world.persistentScene()) others.push_back(s.get());
  Scene* scene = world.CreateScene(name);
  if (mode == LoadSceneMode::Single) {
    // The new scene becomes active first, so none of the scenes unloaded below is the active one.
    world.SetActiveScene(scene);
    for (Scene* other : others) {
      // Copied because the name is still needed after the scene has been unloaded.
      std::string n = other->name();
      world.UnloadScene(other);
      sceneUnloaded.Raise(n);
    }
  }
  // An additive load takes over only when there is no active scene or the active one has no roots.
  if (mode == LoadSceneMode::Single || !world.activeScene() ||
      world.activeScene()->rootCount() == 0)
    world.SetActiveScene(scene);
  // Every root joins the scene before the first is activated, so code that runs on activation
  // finds the scene complete.
  for (GameObject* r : roots) world.AdoptAsRoot(r, scene, false);
  for (GameObject* r : roots)
    if (Ref<GameObject>(r)) world.ActivateRoot(r);
  sceneLoaded.Raise(scene, mode);
  return scene;
}

bool SceneManager::Unload(std::string_view name) {
  World& world = engine_.world();
  Scene* s = world.FindScene(name);
  if (!s || s == world.persistentScene()) return false;
  // The view may point into the scene's own name, so it is copied before the unload.
  std::string n(name);
  world.UnloadScene(s);
  sceneUnloaded.Raise(n);
  return true;
}

void SceneManager::OnFrameBegin() {
  if (queue_.empty()) return;
  // Handlers may queue further requests while this batch runs. Those go into the emptied queue_
  // and wait for the next frame, and the loop's iterators stay valid.
  auto batch = std::move(queue_);
  queue_.clear();
  for (auto& q : batch) {
    if (q.unload) {
      q.op->failed = !Unload(q.name);
    } else {
      q.op->scene = Load(q.name, q.mode);
      q.op->failed = q.op->scene == nullptr;
    }
    // The result is complete before the event is raised, so handlers can read scene, failed and
    // isDone. A failed request also counts as done.
    q.op->progress = 1.0f;
    q.op->isDone = true;
    q.op->completed.Raise(*q.op);
  }
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  return M().Load(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  M().queue_.push_back({std::string(name), mode, false, op});
  return op;
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  // The mode is only a filler here, since OnFrameBegin ignores it for unloads.
  M().queue_.push_back({std::string(name), LoadSceneMode::Additive, true, op});
  return op;
}
bool SceneManager::UnloadScene(std::string_view name) {
  return M().Unload(name);
}
Scene* SceneManager::GetActiveScene() {
  return Engine::Require().world().activeScene();
}
bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded()) return false;
  Engine::Require().world().SetActiveScene(scene);
  return true;
}
Scene* SceneManager::GetSceneByName(std::string_view name) {
  return Engine::Require().world().FindScene(name);
}
int SceneManager::sceneCount() {
  int n = 0;
  World& w = Engine::Require().world();
  for (const auto& s : w.scenes())
    if (s.get() != w.persistentScene()) ++n;
  return n;
}

}  // namespace engine
