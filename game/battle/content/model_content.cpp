/*
 * Loading runs in two steps: LoadAssetBundle starts an asynchronous request and returns an
 * operation to poll, then ProcessLoad keeps the request's asset as the template. Monsters are
 * cloned here and then given their class and Init, while titans and minions hand the template to
 * their own Spawn. Each kind looks up its data record before any object is made.
 */
#include "game/battle/content/model_content.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/services/monster_manager.h"
#include "game/services/titan_manager.h"

namespace game {

std::shared_ptr<ContentOperation> ModelContent::LoadAssetBundle() {
  request_ = AssetBundle()->LoadAllAssetsAsync();
  // The lambdas hold their own reference to the request, so polling works even after ProcessLoad
  // has moved request_ away.
  auto request = request_;
  return std::make_shared<ContentOperation>(ContentOperation{
      [request] { return request->isDone; }, [request] { return request->progress; }});
}

bool ModelContent::ProcessLoad(ContentOperation&) {
  // Moving empties request_, so the request is let go on return and a second call without a new
  // LoadAssetBundle fails.
  auto request = std::move(request_);
  // The cast gives null both for a missing asset and for one that is not a GameObject; either way
  // the load fails.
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

engine::GameObject* ModelContent::InstantiateAt(ArenaLocator* locator) const {
  if (!locator) {
    engine::Debug::LogError("Content " + AssetKey() + ": no locator to make the unit at");
    return nullptr;
  }
  return Instantiate(locator->Position(), locator->Rotation());
}

void ModelContent::DestroyClone(engine::GameObject* clone) {
  engine::Object::DestroyImmediate(clone);
}

Monster* MonsterModel::Instantiate(ArenaLocator* locator, int syncId) {
  const MonsterData* data =
      locator ? MonsterManager::GetInstance().GetMonster(locator->Team(), Name()) : nullptr;
  // A null locator passes this check on purpose: InstantiateAt then logs it and yields null, so
  // past the monster check below both locator and data are set.
  if (locator && !data) return nullptr;  // logged by the lookup
  Monster* monster = InstantiateUnit(locator, [this](engine::GameObject* clone) {
    Monster* m = Monster::AddClass(Name(), clone);
    if (!m) engine::Debug::LogError("No monster class carries the code " + Name());
    return m;
  });
  if (!monster) return nullptr;
  // Init comes last, since it needs the component that AddClass put on the clone.
  monster->Init(locator->Team(), data->Profile, locator, syncId);
  return monster;
}

Titan* TitanModel::Instantiate(ArenaLocator* locator, int syncId) {
  const TitanData* data =
      locator ? TitanManager::GetInstance().GetTitan(locator->Team(), Name()) : nullptr;
  if (locator && !data) return nullptr;  // logged by the lookup
  // Casting a null locator also gives null, so a missing locator and one of the wrong kind end in
  // the same error.
  auto* point = dynamic_cast<TitanLocator*>(locator);
  if (!point) {
    engine::Debug::LogError("Content " + AssetKey() + ": a titan stands only on a titan point");
    return nullptr;
  }
  return Titan::Spawn(ModelSource(), point, syncId, data->Profile);
}

Minion* MinionModel::Instantiate(ArenaLocator* locator, int syncId) {
  // Looked up by name alone, without a team, so the locator isn't needed until the cast below.
  const TitanData* data = TitanManager::GetInstance().GetTitan(Name());
  if (!data) return nullptr;  // logged by the lookup
  auto* point = dynamic_cast<SpawnLocator*>(locator);
  if (!point) {
    engine::Debug::LogError("Content " + AssetKey() + ": a minion starts only at a spawn point");
    return nullptr;
  }
  return Minion::Spawn(ModelSource(), point, syncId, data->Profile.Minion);
}

}  // namespace game
