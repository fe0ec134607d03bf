/*
 * Holds the settings of sphere, box and capsule volumes and turns them into world-space shapes for
 * physics. Setters refuse bad values, store good ones and call ShapeChanged, which marks the world
 * dirty or joins a collider that was left out. OnEnable adds the collider to the engine's
 * PhysicsWorld if ShapeProblem finds nothing; disabling and destroying take it out again through
 * registered_in_. bounds, ClosestPoint and Raycast build the shape from the transform at the
 * moment of the call, so they can be ahead of world queries until the next sync.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Walks up the parents and puts each name in front, so "Hand" under "Arm" under "Player" becomes
// "Player/Arm/Hand" in error messages.
std::string ObjectPath(const GameObject* go) {
  std::string path = go->name();
  for (const GameObject* p = detail::ParentObject(go); p; p = detail::ParentObject(p))
    path = p->name() + "/" + path;
  return path;
}

float MaxAbs(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}
}  // namespace

// [SECTION] Collider ----------------------------------------------------------------------------

Collider::Collider(const Collider& other)
    : Component(other), is_trigger_(other.is_trigger_), center_(other.center_) {}

// Leaves the world here too, so that it does not keep a pointer to a dead collider. One that never
// joined has a null registered_in_ and skips the call.
Collider::~Collider() {
  if (registered_in_) registered_in_->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
  is_trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
  return worldShape().bounds();
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
  return physics::ClosestPoint(worldShape(), position);
}

// Tests this collider alone, with no layer or trigger filter. On a miss `hit` is left as it was.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  physics::ShapeHit h;
  if (!physics::RaycastShape(worldShape(), ray, maxDistance, h)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.distance = h.distance;
  hit.normal = h.normal;
  hit.point = ray.GetPoint(h.distance);
  return true;
}

// Visits the members directly, past the setters' checks, which is why OnEnable has to ask
// ShapeProblem.
void Collider::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("isTrigger", is_trigger_);
  v.Field("center", center_);
}

void Collider::OnEnable() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  const std::string problem = ShapeProblem();
  if (!problem.empty()) {
    Debug::LogError(
        fmt::format("{} on '{}': {}; the collider takes no part in physics",
                    UnqualifiedTypeName(typeid(*this)), ObjectPath(gameObject()), problem),
        this);
    // registered_in_ stays null here, which lets ShapeChanged add the collider once a setter has
    // made the shape sound.
    return;
  }
  engine->Service<PhysicsWorld>().AddCollider(this);
}

void Collider::OnDisable() {
  if (registered_in_) registered_in_->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (registered_in_) registered_in_->RemoveCollider(this);
}

void Collider::RejectValue(const char* field, float value) const {
  Debug::LogError(
      fmt::format("{} on '{}': {} {} refused, it must be above 0",
                  UnqualifiedTypeName(typeid(*this)),
                  gameObject() ? ObjectPath(gameObject()) : std::string("?"), field, value),
      this);
}

// With no game object, or while disabled, a change is only stored; OnEnable picks it up later.
void Collider::ShapeChanged() {
  if (registered_in_) {
    registered_in_->MarkDirty();
  } else if (gameObject() && isActiveAndEnabled() && ShapeProblem().empty()) {
    // A shape mended after being refused joins now.
    if (Engine* engine = Engine::Current()) engine->Service<PhysicsWorld>().AddCollider(this);
  }
}

// [SECTION] Sphere ------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
  // Written as !(radius > 0) so that NaN, which fails every ordering comparison, is refused too;
  // isfinite stops infinity.
  if (!(radius > 0.0f) || !std::isfinite(radius)) return RejectValue("radius", radius);
  radius_ = radius;
  ShapeChanged();
}

physics::WorldShape SphereCollider::worldShape() const {
  physics::WorldShape s;
  s.kind = physics::ShapeKind::Sphere;
  const Transform* t = transform();
  s.center = t->TransformPoint(center());
  // The largest axis scale keeps the sphere round under uneven or mirrored scale: radius 0.5 at
  // scale (1, -3, 2) gives 1.5.
  s.radius = radius_ * MaxAbs(t->lossyScale());
  return s;
}

std::string SphereCollider::ShapeProblem() const {
  if (!(radius_ > 0.0f) || !std::isfinite(radius_))
    return fmt::format("radius {} must be above 0", radius_);
  return {};
}

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("radius", radius_);
}

// [SECTION] Box ---------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& size) {
  for (int i = 0; i < 3; ++i)
    if (!(size[i] > 0.0f) || !std::isfinite(size[i])) return RejectValue("size", size[i]);
  size_ = size;
  ShapeChanged();
}

physics::WorldShape BoxCollider::worldShape() const {
  physics::WorldShape s;
  s.kind = physics::ShapeKind::Box;
  const Transform* t = transform();
  s.center = t->TransformPoint(center());
  const glm::mat3 rot = glm::mat3_cast(t->rotation());
  s.axes = rot;
  // Scale goes in here and not into the axes, which stay a pure rotation. abs keeps mirrored
  // extents positive: size (1, 2, 4) at scale (2, -1, 1) gives (1, 1, 2).
  s.halfExtents = glm::abs(size_ * t->lossyScale()) * 0.5f;
  return s;
}

std::string BoxCollider::ShapeProblem() const {
  for (int i = 0; i < 3; ++i)
    if (!(size_[i] > 0.0f) || !std::isfinite(size_[i]))
      return fmt::format("size ({}, {}, {}) must be above 0 on every axis", size_.x, size_.y,
                         size_.z);
  return {};
}

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("size", size_);
}

// [SECTION] Capsule -----------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
  if (!(radius > 0.0f) || !std::isfinite(radius)) return RejectValue("radius", radius);
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  // Zero is allowed here, unlike for the radius, so RejectValue's wording would not fit.
  if (!(height >= 0.0f) || !std::isfinite(height)) {
    Debug::LogError(fmt::format("CapsuleCollider on '{}': height {} refused, it must not be "
                                "negative",
                                gameObject() ? ObjectPath(gameObject()) : std::string("?"), height),
                    this);
    return;
  }
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction < 0 || direction > 2) {
    Debug::LogError(
        fmt::format("CapsuleCollider: direction {} refused, use 0 (X), 1 (Y) or 2 (Z)", direction),
        this);
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

physics::WorldShape CapsuleCollider::worldShape() const {
  physics::WorldShape s;
  s.kind = physics::ShapeKind::Capsule;
  const Transform* t = transform();
  const glm::vec3 scale = glm::abs(t->lossyScale());
  // bounds or Raycast may run on a shape that ShapeProblem would refuse; the clamp keeps the index
  // into scale and axis in range.
  const int d = std::clamp(direction_, 0, 2);
  const float along = scale[d];
  const float across = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
  glm::vec3 axis(0.0f);
  axis[d] = 1.0f;
  axis = t->rotation() * axis;
  s.center = t->TransformPoint(center());
  s.radius = radius_ * across;
  // The caps take one radius off each end. Height 2, radius 0.5, direction 1 at scale (1, 3, 2):
  // along is 3, across 2, the radius 1 and half 3 - 1 = 2, so the capsule is 6 long in all.
  // Unscaled height 1 with radius 1 gives 0.5 - 1, raised to 0, and both ends meet in the centre.
  const float half = std::max(0.0f, height_ * along * 0.5f - s.radius);
  s.a = s.center - axis * half;
  s.b = s.center + axis * half;
  return s;
}

std::string CapsuleCollider::ShapeProblem() const {
  if (!(radius_ > 0.0f) || !std::isfinite(radius_))
    return fmt::format("radius {} must be above 0", radius_);
  if (!(height_ >= 0.0f) || !std::isfinite(height_))
    return fmt::format("height {} must not be negative", height_);
  if (direction_ < 0 || direction_ > 2)
    return fmt::format("direction {} must be 0 (X), 1 (Y) or 2 (Z)", direction_);
  return {};
}

void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("radius", radius_);
  v.Field("height", height_);
  v.Field("direction", direction_);
}

}  // namespace engine
