#pragma once
// What the match screens need of the battle view: where a point of the arena stands on the
// screen (viewport coordinates, 0..1 from the lower-left corner), and the camera's input and
// framing while a monster card is dragged. The battle camera answers when the scene has one;
// otherwise the main camera projects and the drag framing does nothing.
#include <glm/vec3.hpp>

namespace game {

class MatchView {
 public:
  static glm::vec3 GetViewportPos(const glm::vec3& world);
  // A card drag or the point-and-click mode starts (true) or ends (false): the camera stops
  // taking input and frames the whole arena meanwhile.
  static void SetCardDragging(bool dragging);
};

}  // namespace game
