/*
 * Looks the battle camera up afresh on each call and keeps no state of its own.
 */
#include "game/screens/match/match_view.h"

#include "engine/render/camera.h"
#include "game/battle/camera/game_camera.h"

namespace game {

glm::vec3 MatchView::GetViewportPos(const glm::vec3& world) {
  if (const GameCamera* battle = GameCamera::Existing(); battle && battle->mainCamera)
    return battle->GetViewportPos(world);
  // Also reached when the battle camera has no mainCamera; without a main camera the result is (0,
  // 0, 0).
  const engine::Camera* camera = engine::Camera::main();
  return camera ? camera->WorldToViewportPoint(world) : glm::vec3(0.0f);
}

void MatchView::SetCardDragging(bool dragging) {
  GameCamera* battle = GameCamera::Existing();
  if (!battle) return;
  battle->InputEnabled = !dragging;
  battle->FocusWholeArena = dragging;
}

}  // namespace game
