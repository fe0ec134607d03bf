#pragma once
// Contents whose bundle holds one model template: the egg, the monsters, the titans and their
// minions. They keep the template while loaded and make scene objects from it.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/battle/content/content.h"

namespace game {

class ModelContent : public Content {
 public:
  // The template (null until loaded).
  engine::GameObject* ModelSource() const { return model_source_.Get(); }
  // A clone of the template at that place; null (and an error) when there is no template.
  engine::GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation) const;

 protected:
  std::shared_ptr<ContentOperation> LoadAssetBundle() override;
  bool ProcessLoad(ContentOperation& operation) override;
  void ReleaseLoad() override { model_source_ = engine::Ref<engine::GameObject>(); }

 private:
  std::shared_ptr<engine::AssetBundleRequest> request_;
  engine::Ref<engine::GameObject> model_source_;
};

// The egg model shared by all eggs, named "common".
class EggModel : public ModelContent {
 public:
  const char* ContentDataGroup() const override { return "eggs"; }
};

// A monster model, named by its monster code ("01-000" ...).
class MonsterModel : public ModelContent {
 public:
  const char* ContentDataGroup() const override { return "monsters"; }
};

// A titan's minion model, named by the titan's kind.
class MinionModel : public ModelContent {
 public:
  const char* ContentDataGroup() const override { return "minions"; }
};

// A titan model, named by the titan's kind.
class TitanModel : public ModelContent {
 public:
  const char* ContentDataGroup() const override { return "titans"; }
};

}  // namespace game
