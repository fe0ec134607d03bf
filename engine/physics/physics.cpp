/*
 * Static front for the current PhysicsWorld: each query and setting looks the world up at the time
 * of the call and forwards to it, so nothing is stored here. Queries that return a vector let the
 * world fill a local one. Settings are read from the world's PhysicsDef and written back as a
 * whole through Configure. A RaycastHit keeps just the collider pointer and finds its rigidbody
 * and transform when asked, so it must not be used after that collider is gone.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Null for a hit without a collider, and also when neither the collider's object nor an ancestor
// has a rigidbody.
Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}
// The transform of the collider's own object, even when the rigidbody sits on an ancestor.
Transform* RaycastHit::transform() const {
  return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast(Ray(origin, direction), maxDistance, layerMask, triggers,
                                         hit);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast(ray, maxDistance, layerMask, triggers, hit);
}
// For callers who need only yes or no: the hit is still worked out in full, then dropped.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  PhysicsWorld::Current().RaycastAll(ray, maxDistance, layerMask, triggers, out);
  return out;
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().SphereCast(ray, radius, maxDistance, layerMask, triggers, hit);
}
std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  PhysicsWorld::Current().SphereCastAll(ray, radius, maxDistance, layerMask, triggers, out);
  return out;
}
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius,
                                              int layerMask, QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, out);
  return out;
}
// Hands the caller's vector straight to the world, so reusing one vector between calls reuses its
// capacity.
int Physics::OverlapSphereNonAlloc(const glm::vec3& position, float radius,
                                   std::vector<Collider*>& results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, results);
}
bool Physics::CheckSphere(const glm::vec3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
  // Collects every overlap to learn whether there is one, so it costs as much as OverlapSphere,
  // including the temporary vector.
  std::vector<Collider*> out;
  return PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, out) > 0;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}

glm::vec3 Physics::gravity() {
  return PhysicsWorld::Current().def().gravity;
}
// Changes a copy of the whole definition, because Configure takes a complete one; starting from a
// fresh PhysicsDef would reset the other settings.
void Physics::SetGravity(const glm::vec3& gravity) {
  PhysicsDef def = PhysicsWorld::Current().def();
  def.gravity = gravity;
  PhysicsWorld::Current().Configure(def);
}
bool Physics::queriesHitTriggers() {
  return PhysicsWorld::Current().def().queriesHitTriggers;
}
// Same copy, change and Configure as SetGravity, so gravity is kept. Queries that pass Ignore or
// Collide make their own choice.
void Physics::SetQueriesHitTriggers(bool hit) {
  PhysicsDef def = PhysicsWorld::Current().def();
  def.queriesHitTriggers = hit;
  PhysicsWorld::Current().Configure(def);
}
void Physics::SyncTransforms() {
  PhysicsWorld::Current().SyncTransforms();
}

}  // namespace engine
