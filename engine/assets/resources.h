#pragma once
// Built-in resources by name, from the assets folder (Application::dataPath):
//   templates  "Screens/InternetErrorScreen" -> assets/Screens/InternetErrorScreen.json
//   texts      "xml/texts.en-US"             -> assets/xml/texts.en-US.xml (or .json/.txt)
// Templates load once per engine and stay as asset objects: never active, only copied with
// Instantiate. A template that cannot be read or built logs one clear error and loads as null.
// Further roots (unpacked asset bundles) can be added; the last added root wins.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

namespace engine {

class AssetDatabase : public EngineService {
 public:
  explicit AssetDatabase(Engine& engine);

  GameObject* LoadTemplate(std::string_view path);
  std::optional<std::string> LoadText(std::string_view path);
  void AddRoot(std::string folder);
  void RemoveRoot(const std::string& folder);
  // Forgets cached templates (they are destroyed); the next Load reads the file again.
  void UnloadTemplates();
  // Forgets (destroys) the cached templates read from files under `folder`: an unloaded bundle
  // takes its objects with it.
  void UnloadTemplatesUnder(const std::string& folder);
  std::optional<std::string> FindFile(std::string_view path,
                                      std::initializer_list<std::string_view> extensions) const;

 private:
  Engine& engine_;
  std::vector<std::string> roots_;
  std::unordered_map<std::string, Ref<GameObject>> templates_;
  std::unordered_map<std::string, bool> failed_;
  std::unordered_map<std::string, std::string> template_files_;
};

class Resources {
 public:
  static GameObject* Load(std::string_view path);
  template <class T>
  static T* Load(std::string_view path) {
    GameObject* go = Load(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static std::optional<std::string> LoadText(std::string_view path);
  static AssetDatabase& Database();
};

}  // namespace engine
