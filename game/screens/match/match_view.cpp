#include "game/screens/match/match_view.h"

#include "engine/render/camera.h"

namespace game {

glm::vec3 MatchView::GetViewportPos(const glm::vec3& world) {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? camera->WorldToViewportPoint(world) : glm::vec3(0.0f);
}

void MatchView::SetCardDragging(bool) {}

}  // namespace game
