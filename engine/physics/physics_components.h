#pragma once
// Registers every physics component class by name (SphereCollider, BoxCollider, CapsuleCollider,
// Rigidbody), so templates and scenes can create them before any code has added one.
namespace engine {
void RegisterPhysicsComponents();
}  // namespace engine
