#pragma once
// Copies of vectors with one component replaced, and fitting a size into a box.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class VectorExtensions {
 public:
  static glm::vec2 SetX(glm::vec2 v, float x) { return {x, v.y}; }
  static glm::vec2 SetY(glm::vec2 v, float y) { return {v.x, y}; }
  static glm::vec3 SetX(glm::vec3 v, float x) { return {x, v.y, v.z}; }
  static glm::vec3 SetY(glm::vec3 v, float y) { return {v.x, y, v.z}; }
  static glm::vec3 SetZ(glm::vec3 v, float z) { return {v.x, v.y, z}; }

  // Without keepAspectRatio the target size itself; with it, the source shrunk (never grown)
  // to fit inside the target box with its own aspect ratio.
  static glm::vec2 Resize(glm::vec2 source, float targetWidth, float targetHeight,
                          bool keepAspectRatio) {
    if (!keepAspectRatio) return {targetWidth, targetHeight};
    float w = source.x, h = source.y;
    if (source.x > targetWidth) {
      h = source.y * targetWidth / source.x;
      w = targetWidth;
    }
    if (h > targetHeight) {
      w = source.x * targetHeight / source.y;
      h = targetHeight;
    }
    return {w, h};
  }
  static glm::vec2 Resize(glm::vec2 source, glm::vec2 target, bool keepAspectRatio) {
    return Resize(source, target.x, target.y, keepAspectRatio);
  }
};

}  // namespace game
