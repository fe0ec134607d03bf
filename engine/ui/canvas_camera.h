#pragma once
// What a canvas needs from a camera: the render layer's Camera implements this, so the UI does
// not depend on it. Screen points are pixels with the origin at the bottom left.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class CanvasCamera {
 public:
  virtual ~CanvasCamera() = default;
  // Screen pixels (x, y) and the depth along the view (z).
  virtual glm::vec3 WorldToScreenPoint(const glm::vec3& world) const = 0;
  // The ray through a screen pixel, in world space; `direction` need not be normalised.
  virtual void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin,
                                glm::vec3& direction) const = 0;
};

}  // namespace engine
