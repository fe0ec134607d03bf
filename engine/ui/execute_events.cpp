/*
 * Rejects components that are being destroyed or inactive, and steps one object up the hierarchy,
 * giving null at a root.
 */
#include "engine/ui/execute_events.h"

#include "engine/core/transform.h"

namespace engine::ExecuteEvents::detail {

bool Receives(const Component* c) {
  if (c->IsDestroying()) return false;
  return c->isActiveAndEnabled();
}

GameObject* Parent(const GameObject* go) {
  Transform* p = go->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

}  // namespace engine::ExecuteEvents::detail
