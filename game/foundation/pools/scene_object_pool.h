#pragma once
// Pools of whole scene objects cloned from one template and kept under one parent.
//
// Making an item: a clone at the scene root; Reset (under the parent, with the parent's layer,
// transform reset when resetTransform); the Instantiator; then put to rest. Putting to rest:
// deactivate, Reset again, mark hidden (hideInHierarchy), then the caller's Disabler. Handing
// out: unmark, activate, then the caller's Activator.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/foundation/pools/generic_pool.h"

namespace game {

class SceneObjectPool : public GenericPool<engine::GameObject> {
 public:
  SceneObjectPool(engine::GameObject* parent, const engine::GameObject* original,
                  bool resetTransform, int initialSize, Callback instantiator = {},
                  Callback disabler = {}, Callback activator = {}, Callback recycler = {},
                  bool hideInHierarchy = false);
  SceneObjectPool(engine::Transform* parent, const engine::GameObject* original,
                  bool resetTransform, int initialSize, Callback instantiator = {},
                  Callback disabler = {}, Callback activator = {}, Callback recycler = {},
                  bool hideInHierarchy = false);

  engine::GameObject* parent() const { return parent_.Get(); }
  bool resetTransform() const { return resetTransform_; }
  bool hideInHierarchy() const { return hideInHierarchy_; }

  // Under the parent (UI items without keeping their world position, others keeping it), with
  // the parent's layer through the subtree; then the transform reset when resetTransform.
  void Reset(engine::GameObject* go);
  void Disable(engine::GameObject* go);
  void Activate(engine::GameObject* go);

 protected:
  void Instantiated(engine::GameObject* go) override;

 private:
  engine::Ref<engine::GameObject> parent_;
  bool resetTransform_ = false;
  bool hideInHierarchy_ = false;
};

}  // namespace game
