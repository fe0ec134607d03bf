#pragma once
// A physics body. The engine moves non-kinematic bodies each physics pass: gravity (when on)
// changes the velocity, the position follows the velocity in closed form over the step (exact for
// a constant gravity, so a ballistic flight lands where its launch solution says), drag damps
// the velocity and the angular velocity turns the object. Bodies do not collide with each other;
// they carry their colliders into trigger events. Kinematic bodies move only when told to.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

class Rigidbody : public Component {
 public:
  static constexpr std::string_view kTypeName = "Rigidbody";
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  bool isKinematic() const { return is_kinematic_; }
  void SetIsKinematic(bool kinematic) { is_kinematic_ = kinematic; }
  bool useGravity() const { return use_gravity_; }
  void SetUseGravity(bool gravity) { use_gravity_ = gravity; }
  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);

  const glm::vec3& velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& v) { velocity_ = v; }
  // Radians per second around the axis of the vector.
  const glm::vec3& angularVelocity() const { return angular_velocity_; }
  void SetAngularVelocity(const glm::vec3& w) { angular_velocity_ = w; }

  // Force and Acceleration act over the next physics step; Impulse and VelocityChange at once.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // The body's inertia is taken as that of a unit sphere of its mass.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  glm::vec3 position() const;
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void Integrate(float dt, const glm::vec3& gravity);

  bool is_kinematic_ = false;
  bool use_gravity_ = true;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angular_velocity_{0.0f};
  glm::vec3 pending_acceleration_{0.0f};          // from Force/Acceleration, used up by a step
  glm::vec3 pending_angular_acceleration_{0.0f};  // likewise for torques
  PhysicsWorld* registered_in_ = nullptr;         // runtime only, never copied
};

}  // namespace engine
