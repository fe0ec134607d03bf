#pragma once
// Materials by name: registered in code, or loaded on first use from "materials/<name>.json"
// under the asset roots (the assets folder and loaded bundles, the last added first):
//   { "shader": "Unit/Fog", "renderQueue": 2000,
//     "floats": { "_FogFactor": 0 }, "colors": { "_Color": [1, 1, 1, 1] },
//     "vectors": { "_FogRect": [0, 0, 1, 1] },
//     "textures": { "_MainTex": { "offset": [0, 0], "scale": [1, 1] } } }
// A missing or broken document logs one error naming the file and field and yields nullptr.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/runtime/engine.h"

namespace engine {

class MaterialLibrary : public EngineService {
 public:
  explicit MaterialLibrary(Engine& engine) : engine_(engine) {}

  std::shared_ptr<Material> Find(std::string_view name);
  void Register(std::string_view name, std::shared_ptr<Material> material);

  static std::optional<Material> FromJson(std::string_view name, std::string_view json,
                                          std::string_view source, std::string* error);

 private:
  Engine& engine_;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
  std::set<std::string, std::less<>> broken_;  // documents that failed to parse
  std::set<std::string> reported_;
};

struct Materials {
  static std::shared_ptr<Material> Find(std::string_view name);
  static void Register(std::string_view name, std::shared_ptr<Material> material);
};

}  // namespace engine
