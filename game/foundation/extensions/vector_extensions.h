#pragma once
// Copies of vectors with one component replaced, and fitting a size into a box.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_data.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {
class Camera;
}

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

  // The camera's conversions between world, screen (pixels) and viewport (0..1) points.
  static glm::vec3 WorldToScreenPoint(const glm::vec3& p, const engine::Camera& camera);
  static glm::vec3 WorldToViewportPoint(const glm::vec3& p, const engine::Camera& camera);
  static glm::vec3 ViewportToScreenPoint(const glm::vec3& p, const engine::Camera& camera);
  static glm::vec3 ViewportToWorldPoint(const glm::vec3& p, const engine::Camera& camera);
  static glm::vec3 ScreenToWorldPoint(const glm::vec3& p, const engine::Camera& camera);
  static glm::vec3 ScreenToViewportPoint(const glm::vec3& p, const engine::Camera& camera);

  // The UI elements the raycaster finds under a screen point; true when there is one.
  static bool Raycast(glm::vec2 screenPoint, engine::GraphicRaycaster* raycaster,
                      std::vector<engine::RaycastResult>& hits);
  // The same with the first raycaster of kind T on the context object or its ancestors; false
  // (and an error) when there is none.
  template <class T>
  static bool Raycast(glm::vec2 screenPoint, const engine::GameObject* context,
                      std::vector<engine::RaycastResult>& hits) {
    hits.clear();
    T* raycaster = context ? context->GetComponentInParent<T>() : nullptr;
    if (!raycaster) {
      MissingRaycaster();
      return false;
    }
    return Raycast(screenPoint, raycaster, hits);
  }

 private:
  static void MissingRaycaster();
};

}  // namespace game
