/*
 * Reads rotation and scale out of a matrix's basis columns.
 */
#include "game/foundation/extensions/matrix4x4_extensions.h"

#include <glm/geometric.hpp>

#include "engine/core/transform.h"

namespace game {

glm::quat Matrix4x4Extensions::GetRotation(const glm::mat4& m) {
  return engine::math::LookRotation(glm::vec3(m[2]), glm::vec3(m[1]));
}

// Lengths are never negative, so a mirrored axis reports a positive scale.
glm::vec3 Matrix4x4Extensions::GetScale(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

}  // namespace game
