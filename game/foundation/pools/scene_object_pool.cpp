/*
 * Clones of one template are kept ready under a parent: the constructor wraps the caller's
 * callbacks behind the pool's own steps and then fills the pool. New items pass through
 * Instantiated, and Reset does the placing both there and whenever an item is put to rest.
 */
#include "game/foundation/pools/scene_object_pool.h"

#include "engine/ui/rect_transform.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/foundation/extensions/transform_extensions.h"

namespace game {

SceneObjectPool::SceneObjectPool(engine::GameObject* parent, const engine::GameObject* original,
                                 bool resetTransform, int initialSize, Callback instantiator,
                                 Callback disabler, Callback activator, Callback recycler,
                                 bool hideInHierarchy)
    : parent_(parent), resetTransform_(resetTransform), hideInHierarchy_(hideInHierarchy) {
  original_ = original;
  Instantiator = std::move(instantiator);
  Recycler = std::move(recycler);
  // The pool's own step runs first, so the caller's disabler sees an item that is already inactive
  // and reset. The lambda holds this, so the pool must stay at one address.
  Disabler = [this, caller = std::move(disabler)](engine::GameObject* go) {
    Disable(go);
    if (caller) caller(go);
  };
  Activator = [this, caller = std::move(activator)](engine::GameObject* go) {
    Activate(go);
    if (caller) caller(go);
  };
  // Filling comes last because it needs the template and hooks set above. An Instantiated override
  // in a subclass is not reached from this constructor.
  Fill(initialSize);
}

// A null transform becomes a null parent, and Reset then skips the parenting and the layer.
SceneObjectPool::SceneObjectPool(engine::Transform* parent, const engine::GameObject* original,
                                 bool resetTransform, int initialSize, Callback instantiator,
                                 Callback disabler, Callback activator, Callback recycler,
                                 bool hideInHierarchy)
    : SceneObjectPool(parent ? parent->gameObject() : nullptr, original, resetTransform,
                      initialSize, std::move(instantiator), std::move(disabler),
                      std::move(activator), std::move(recycler), hideInHierarchy) {}

void SceneObjectPool::Instantiated(engine::GameObject* go) {
  GenericPool::Instantiated(go);
  if (original_) Reset(go);
  if (Instantiator) Instantiator(go);
}

void SceneObjectPool::Reset(engine::GameObject* go) {
  if (engine::GameObject* parent = parent_.Get()) {
    // UI elements take their layout from the new parent; scene objects keep where they are in
    // the world.
    const bool isUi = engine::AsRectTransform(go->transform()) != nullptr;
    go->transform()->SetParent(parent->transform(), !isUi);
    SceneObjectExtensions::SetLayerRecursively(go, parent->layer());
  }
  if (resetTransform_) TransformExtensions::Reset(go->transform());
}

void SceneObjectPool::Disable(engine::GameObject* go) {
  go->SetActive(false);
  Reset(go);
  if (hideInHierarchy_) SetHidden(go, true);
}

// Unhides before activating, so code that runs on activation finds the item unhidden.
void SceneObjectPool::Activate(engine::GameObject* go) {
  if (hideInHierarchy_) SetHidden(go, false);
  go->SetActive(true);
}

}  // namespace game
