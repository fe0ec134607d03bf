#pragma once
// Contents whose bundle holds one model template: the egg, the monsters, the titans and their
// minions. They keep the template while loaded and make scene objects from it.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/battle/content/content.h"

namespace game {

class ArenaLocator;
class Minion;
class Monster;
class Titan;

class ModelContent : public Content {
 public:
  // The template (null until loaded).
  engine::GameObject* ModelSource() const { return model_source_.Get(); }
  // A clone of the template at that place; null (and an error) when there is no template.
  engine::GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation) const;

 protected:
  // A clone at the locator's position and rotation; null (logged) without template or locator.
  engine::GameObject* InstantiateAt(ArenaLocator* locator) const;
  static void DestroyClone(engine::GameObject* clone);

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

// A model that makes units of class T (or a class derived from it) at an arena locator.
template <class T>
class TypedModelContent : public ModelContent {
 public:
  using ModelContent::Instantiate;
  // The unit made at the locator with the locator's team, its profile and `syncId`; null (and
  // an error naming what is missing) when it cannot be made, and then nothing is left behind.
  virtual T* Instantiate(ArenaLocator* locator, int syncId) = 0;

 protected:
  // A clone of the template at the locator with a unit added by `add`; the unit is not
  // initialised. Null (the clone destroyed) when `add` gives nothing.
  template <class Add>
  T* InstantiateUnit(ArenaLocator* locator, Add add) const {
    engine::GameObject* clone = InstantiateAt(locator);
    if (!clone) return nullptr;
    T* unit = add(clone);
    if (!unit) DestroyClone(clone);
    return unit;
  }
};

// A monster model, named by its monster code ("01-000" ...): its units are of the class
// registered for that code, with the side's own record of the monster.
class MonsterModel : public TypedModelContent<Monster> {
 public:
  const char* ContentDataGroup() const override { return "monsters"; }
  using ModelContent::Instantiate;
  Monster* Instantiate(ArenaLocator* locator, int syncId) override;
};

// A titan's minion model, named by the titan's kind: its minions take the minion profile of
// the local player's titan of that kind (minion profiles stay at level 1 in both tables), and
// start at a spawn point.
class MinionModel : public TypedModelContent<Minion> {
 public:
  const char* ContentDataGroup() const override { return "minions"; }
  using ModelContent::Instantiate;
  Minion* Instantiate(ArenaLocator* locator, int syncId) override;
};

// A titan model, named by the titan's kind: its titan takes the side's own titan record.
class TitanModel : public TypedModelContent<Titan> {
 public:
  const char* ContentDataGroup() const override { return "titans"; }
  using ModelContent::Instantiate;
  Titan* Instantiate(ArenaLocator* locator, int syncId) override;
};

}  // namespace game
