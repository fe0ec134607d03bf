#pragma once
// Colliders: sphere, box and capsule volumes attached to game objects.
//
// A collider takes part in queries and trigger events while it is enabled on an active object and
// its shape is sound. A degenerate shape (radius or size not above zero, negative height) is
// rejected with an error when the collider is enabled, and again on every setter call that would
// make it degenerate (the setter then keeps the old value). Shapes follow the object's transform:
// centre and box axes through the full transform, radii scaled by the largest relevant axis
// scale. Trigger messages (OnTriggerEnter/Stay/Exit) go to every component of the collider's
// object and, when the rigidbody sits on another object, of the rigidbody's object.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/physics/shapes.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct RaycastHit;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool trigger);
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);

  // The rigidbody on this object or its nearest ancestor.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned bounds of the shape.
  Bounds bounds() const;
  // Nearest point of the shape to `position` (the position itself when inside).
  glm::vec3 ClosestPoint(const glm::vec3& position) const;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // The shape in world space.
  virtual physics::WorldShape worldShape() const = 0;
  // Empty when the shape is sound, else what is wrong with it.
  virtual std::string ShapeProblem() const = 0;

  void Fields(FieldVisitor& visitor) override;

 protected:
  Collider() = default;
  Collider(const Collider& other);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Reports a refused setter value.
  void RejectValue(const char* field, float value) const;
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool is_trigger_ = false;
  glm::vec3 center_{0.0f};
  PhysicsWorld* registered_in_ = nullptr;  // runtime only, never copied
};

class SphereCollider : public Collider {
 public:
  static constexpr std::string_view kTypeName = "SphereCollider";
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  float radius() const { return radius_; }
  void SetRadius(float radius);

  physics::WorldShape worldShape() const override;
  std::string ShapeProblem() const override;
  void Fields(FieldVisitor& visitor) override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider : public Collider {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);

  physics::WorldShape worldShape() const override;
  std::string ShapeProblem() const override;
  void Fields(FieldVisitor& visitor) override;

 private:
  glm::vec3 size_{1.0f};
};

// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z). `height` is the full length
// including both caps; a height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
 public:
  static constexpr std::string_view kTypeName = "CapsuleCollider";
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int direction);

  physics::WorldShape worldShape() const override;
  std::string ShapeProblem() const override;
  void Fields(FieldVisitor& visitor) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
