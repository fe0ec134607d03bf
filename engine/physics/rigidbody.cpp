/*
 * Accumulates forces and torques on a body and turns them into motion once per physics pass.
 * PhysicsWorld lists the body from OnEnable until it is disabled, destroyed or deleted, and its
 * OnPhysics calls Integrate on listed bodies that are enabled and not kinematic. Continuous forces
 * wait in the pending sums until that call, while impulses change the velocities at once.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kMaxAngularVelocity = 7.0f;  // radians per second, the usual default cap
}

// Pending accelerations and registered_in_ keep their defaults: a copied registered_in_ would make
// AddBody take the copy for already listed and skip it.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      is_kinematic_(other.is_kinematic_),
      use_gravity_(other.use_gravity_),
      mass_(other.mass_),
      drag_(other.drag_),
      angular_drag_(other.angular_drag_),
      velocity_(other.velocity_),
      angular_velocity_(other.angular_velocity_) {}

Rigidbody::~Rigidbody() {
  // RemoveBody nulls registered_in_, as does the world's destructor, so the removals in OnDisable,
  // OnDestroy and here do not repeat.
  if (registered_in_) registered_in_->RemoveBody(this);
}

void Rigidbody::SetMass(float mass) {
  // The negated test also refuses NaN; AddForce and AddTorque divide by the mass.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Debug::LogError("Rigidbody: mass must be above 0; the value is ignored", this);
    return;
  }
  mass_ = mass;
}

void Rigidbody::SetDrag(float drag) {
  // With 0.0f as first argument, NaN becomes 0 as negative values do.
  drag_ = std::max(0.0f, drag);
}
void Rigidbody::SetAngularDrag(float drag) {
  angular_drag_ = std::max(0.0f, drag);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_acceleration_ += force / mass_;
      break;
    case ForceMode::Acceleration:
      pending_acceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocity_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      velocity_ += force;
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  const float inertia = 0.4f * mass_;  // solid sphere of radius 1
  switch (mode) {
    case ForceMode::Force:
      // With mass 5 the inertia is 2, so a torque of 6 adds 3 radians per second squared.
      pending_angular_acceleration_ += torque / inertia;
      break;
    case ForceMode::Acceleration:
      pending_angular_acceleration_ += torque;
      break;
    case ForceMode::Impulse:
      angular_velocity_ += torque / inertia;
      break;
    case ForceMode::VelocityChange:
      angular_velocity_ += torque;
      break;
  }
}

glm::vec3 Rigidbody::position() const {
  return transform()->position();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  transform()->SetPosition(position);
  // Makes the next query rebuild the grid even if this frame was synced already.
  if (registered_in_) registered_in_->MarkDirty();
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  transform()->SetRotation(rotation);
  if (registered_in_) registered_in_->MarkDirty();
}

void Rigidbody::Integrate(float dt, const glm::vec3& gravity) {
  const glm::vec3 a = pending_acceleration_ + (use_gravity_ ? gravity : glm::vec3(0.0f));
  Transform* t = transform();
  // Needs the velocity from before this step: at 10 with a = -9.81 and dt = 0.02, the move is 0.2
  // - 0.001962 = 0.198038.
  t->SetPosition(t->position() + velocity_ * dt + a * (0.5f * dt * dt));
  velocity_ += a * dt;
  // The divisor form never reverses the velocity, however large the drag: drag 50 at dt 0.02
  // halves it.
  if (drag_ > 0.0f) velocity_ *= 1.0f / (1.0f + drag_ * dt);
  pending_acceleration_ = glm::vec3(0.0f);

  angular_velocity_ += pending_angular_acceleration_ * dt;
  pending_angular_acceleration_ = glm::vec3(0.0f);
  if (angular_drag_ > 0.0f) angular_velocity_ *= 1.0f / (1.0f + angular_drag_ * dt);
  const float speed = glm::length(angular_velocity_);
  if (speed > kMaxAngularVelocity) angular_velocity_ *= kMaxAngularVelocity / speed;
  // Skips the turn when there is hardly any spin, since a zero vector has no axis to normalize.
  // The speed predates the cap, hence the min below.
  if (speed > 1e-6f) {
    const float angle = std::min(speed, kMaxAngularVelocity) * dt;
    const glm::quat turn =
        glm::angleAxis(angle, angular_velocity_ / glm::length(angular_velocity_));
    t->SetRotation(glm::normalize(turn * t->rotation()));
  }
}

void Rigidbody::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("isKinematic", is_kinematic_);
  v.Field("useGravity", use_gravity_);
  v.Field("mass", mass_);
  v.Field("drag", drag_);
  v.Field("angularDrag", angular_drag_);
  v.Field("velocity", velocity_);
  v.Field("angularVelocity", angular_velocity_);
}

void Rigidbody::OnEnable() {
  if (Engine* engine = Engine::Current()) engine->Service<PhysicsWorld>().AddBody(this);
}

void Rigidbody::OnDisable() {
  if (registered_in_) registered_in_->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
  if (registered_in_) registered_in_->RemoveBody(this);
}

}  // namespace engine
