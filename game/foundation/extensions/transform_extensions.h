#pragma once
// Placement helpers on transforms: child lists and searches, per-axis setters of position,
// rotation (Euler degrees) and scale, flips, reset, copy, per-frame smoothing steps and setting
// a transform from a matrix.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

enum class Space { Self, World };

class TransformExtensions {
 public:
  static std::vector<engine::Transform*> GetChildren(const engine::Transform* transform);
  // Walks up from `child`; a transform is its own child. False when either is missing.
  static bool IsChild(const engine::Transform* parent, const engine::Transform* child);
  // The direct child of that name (or path "a/b"), else the first match in each child's
  // subtree in sibling order; never the transform itself.
  static engine::Transform* FindChildRecursive(const engine::Transform* parent,
                                               std::string_view name);

  static void SetPositionX(engine::Transform* t, float x);
  static void SetPositionY(engine::Transform* t, float y);
  static void SetPositionZ(engine::Transform* t, float z);
  static void SetLocalPositionX(engine::Transform* t, float x);
  static void SetLocalPositionY(engine::Transform* t, float y);
  static void SetLocalPositionZ(engine::Transform* t, float z);
  static void SetRotationX(engine::Transform* t, float degrees);
  static void SetRotationY(engine::Transform* t, float degrees);
  static void SetRotationZ(engine::Transform* t, float degrees);
  static void SetLocalRotationX(engine::Transform* t, float degrees);
  static void SetLocalRotationY(engine::Transform* t, float degrees);
  static void SetLocalRotationZ(engine::Transform* t, float degrees);
  static void SetLocalScaleX(engine::Transform* t, float x);
  static void SetLocalScaleY(engine::Transform* t, float y);
  static void SetLocalScaleZ(engine::Transform* t, float z);

  static void FlipX(engine::Transform* t);
  static void FlipY(engine::Transform* t);
  static void FlipZ(engine::Transform* t);
  static void Flip(engine::Transform* t);

  // Self: local position zero, local rotation identity; World: the same in world space. Then
  // local scale one in both cases.
  static void Reset(engine::Transform* t, Space space = Space::Self);
  // Position and rotation copied in the given space, then the source's local scale.
  static void Set(engine::Transform* t, const engine::Transform* source, Space space = Space::Self);

  // One step per frame towards a target: the fraction covered is timeScale / smoothness,
  // clamped to 0..1 (a smoothness at or below the time scale jumps to the target).
  static void SmoothPosition(engine::Transform* t, const glm::vec3& target, float smoothness,
                             Space space = Space::Self);
  static void SmoothRotation(engine::Transform* t, const glm::quat& target, float smoothness,
                             Space space = Space::Self);
  static void SmoothScale(engine::Transform* t, const glm::vec3& target, float smoothness);
  static void SmoothSet(engine::Transform* t, const engine::Transform* source, float smoothness,
                        Space space = Space::Self);

  static void FromMatrix4x4(engine::Transform* t, const glm::mat4& matrix);
};

}  // namespace game
