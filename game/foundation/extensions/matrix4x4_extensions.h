#pragma once
// Position, rotation and scale of a 4x4 transform matrix (column vectors, translation in the
// fourth column).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace game {

class Matrix4x4Extensions {
 public:
  static glm::vec3 GetPosition(const glm::mat4& m) { return glm::vec3(m[3]); }
  // The look rotation of the third column as forward and the second as up.
  static glm::quat GetRotation(const glm::mat4& m);
  // Lengths of the first three columns.
  static glm::vec3 GetScale(const glm::mat4& m);
};

}  // namespace game
