#pragma once
// An arena content: a scene bundle opened as an additive scene. Once open it knows the scene's
// root objects, the material of its first renderer and the arena's title-data record, whose
// lighting it applies; unloading puts the lighting back as it was.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/render_settings.h"
#include "game/battle/content/content.h"
#include "game/services/title_data.h"

namespace engine {
class Material;
struct AsyncOperation;
}  // namespace engine

namespace game {

class ArenaScene : public Content {
 public:
  const char* ContentDataGroup() const override { return "arenas"; }

  const std::shared_ptr<engine::Material>& Material() const { return material_; }
  std::vector<engine::GameObject*> RootObjects() const;
  // The arena's record (its guardian profile initialised at level 1); null until loaded.
  const ArenaParams* Params() const { return params_ ? &*params_ : nullptr; }
  const std::string& sceneName() const { return scene_name_; }

  void LoadParams(const ArenaParams& arenaParams);

 protected:
  std::shared_ptr<ContentOperation> LoadAssetBundle() override;
  bool ProcessLoad(ContentOperation& operation) override;
  void ReleaseLoad() override;

 private:
  struct Lighting {
    engine::AmbientMode mode;
    engine::Color sky, equator, ground;
    float intensity;
  };

  std::shared_ptr<engine::Material> material_;
  std::vector<engine::Ref<engine::GameObject>> root_objects_;
  std::optional<ArenaParams> params_;
  std::string scene_name_;
  std::shared_ptr<engine::AsyncOperation> scene_load_;
  std::optional<Lighting> saved_lighting_;
};

}  // namespace game
