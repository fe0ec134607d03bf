#pragma once
// Position, rotation, scale and the hierarchy of game objects.
//
// Conventions: +Y up, +Z forward, +X right (left-handed); Euler angles in degrees applied Z, then
// X, then Y; read back in 0..360. Every write sets hasChanged, which the engine never clears.
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class Transform : public Component {
 public:
  static constexpr std::string_view kTypeName = "Transform";
  static constexpr bool kIsTransform = true;
  Transform() = default;
  Transform(const Transform& other);
  ~Transform() override;

  // Local state.
  const glm::vec3& localPosition() const { return local_position_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return local_rotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return local_scale_; }
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World state.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 TransformVector(const glm::vec3& v) const;
  glm::vec3 InverseTransformVector(const glm::vec3& v) const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  void SetForward(const glm::vec3& f);

  void Translate(const glm::vec3& delta, bool relativeToSelf = true);
  void Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf = true);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
  void LookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0}) {
    LookAt(target.position(), worldUp);
  }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Child by name, or by a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

  bool hasChanged = false;

  void Fields(FieldVisitor& visitor) override;

 protected:
  bool CanBeDisabled() const override { return false; }
  // Called just before the parent changes, and after the parent or the sibling order changed
  // (layout-aware subclasses hook in).
  virtual void OnParentChanging() {}
  virtual void OnHierarchyChanged() {}
  void MarkChanged() { hasChanged = true; }

 private:
  friend class World;
  friend class GameObject;
  void AttachChild(Transform* child, int index);
  void DetachChild(Transform* child);

  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// Maths helpers with the engine's conventions.
namespace math {
glm::quat Euler(const glm::vec3& degrees);
glm::vec3 EulerAngles(const glm::quat& q);  // degrees in 0..360
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance);
}  // namespace math

}  // namespace engine
