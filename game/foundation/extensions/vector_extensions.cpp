/*
 * Passes point conversions on to the given camera and UI hit tests on to the given raycaster,
 * keeping no state of its own. The raycast by context object in the header finds its raycaster
 * first and then ends in the Raycast here; both report a missing one through MissingRaycaster.
 */
#include "game/foundation/extensions/vector_extensions.h"

#include "engine/core/debug.h"
#include "engine/render/camera.h"

namespace game {

glm::vec3 VectorExtensions::WorldToScreenPoint(const glm::vec3& p, const engine::Camera& camera) {
  return camera.WorldToScreenPoint(p);
}
glm::vec3 VectorExtensions::WorldToViewportPoint(const glm::vec3& p, const engine::Camera& camera) {
  return camera.WorldToViewportPoint(p);
}
glm::vec3 VectorExtensions::ViewportToScreenPoint(const glm::vec3& p,
                                                  const engine::Camera& camera) {
  return camera.ViewportToScreenPoint(p);
}
glm::vec3 VectorExtensions::ViewportToWorldPoint(const glm::vec3& p, const engine::Camera& camera) {
  return camera.ViewportToWorldPoint(p);
}
glm::vec3 VectorExtensions::ScreenToWorldPoint(const glm::vec3& p, const engine::Camera& camera) {
  return camera.ScreenToWorldPoint(p);
}
glm::vec3 VectorExtensions::ScreenToViewportPoint(const glm::vec3& p,
                                                  const engine::Camera& camera) {
  return camera.ScreenToViewportPoint(p);
}

bool VectorExtensions::Raycast(glm::vec2 screenPoint, engine::GraphicRaycaster* raycaster,
                               std::vector<engine::RaycastResult>& hits) {
  // Cleared before the null check, so a failed call leaves an empty list and not the hits of an
  // earlier one.
  hits.clear();
  if (!raycaster) {
    MissingRaycaster();
    return false;
  }
  raycaster->Raycast(screenPoint, hits, true);
  return !hits.empty();
}

// Logs only; the callers return false themselves.
void VectorExtensions::MissingRaycaster() {
  engine::Debug::LogError("[UI] Raycast needs a raycaster: none on the object or its parents.");
}

}  // namespace game
