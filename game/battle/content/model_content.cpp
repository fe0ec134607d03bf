#include "game/battle/content/model_content.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"

namespace game {

std::shared_ptr<ContentOperation> ModelContent::LoadAssetBundle() {
  request_ = AssetBundle()->LoadAllAssetsAsync();
  auto request = request_;
  return std::make_shared<ContentOperation>(ContentOperation{
      [request] { return request->isDone; }, [request] { return request->progress; }});
}

bool ModelContent::ProcessLoad(ContentOperation&) {
  auto request = std::move(request_);
  auto* source = request ? dynamic_cast<engine::GameObject*>(request->asset()) : nullptr;
  if (!source) {
    Fail("Content " + AssetKey() + " holds no model template");
    return false;
  }
  model_source_ = engine::Ref<engine::GameObject>(source);
  return true;
}

engine::GameObject* ModelContent::Instantiate(const glm::vec3& position,
                                              const glm::quat& rotation) const {
  if (!model_source_) {
    engine::Debug::LogError("Content " + AssetKey() + " is not loaded: no model to instantiate");
    return nullptr;
  }
  engine::GameObject* copy = engine::Engine::Require().world().Instantiate(model_source_.Get());
  if (!copy) return nullptr;
  copy->transform()->SetPositionAndRotation(position, rotation);
  return copy;
}

}  // namespace game
