/*
 * Registers the three concrete collider types and Rigidbody with the shared component registry;
 * the abstract Collider base gets no entry.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<SphereCollider>();
  registry.Register<BoxCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<Rigidbody>();
}

}  // namespace engine
