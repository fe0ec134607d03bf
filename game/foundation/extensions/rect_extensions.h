#pragma once
// Growing 2D rectangles: to hold a point, or about their centre.
#include <algorithm>

#include "engine/core/rect.h"

namespace game {

class RectExtensions {
 public:
  static engine::Rect Encapsulate(const engine::Rect& rect, glm::vec2 point) {
    return engine::Rect::MinMaxRect(std::min(rect.xMin(), point.x), std::min(rect.yMin(), point.y),
                                    std::max(rect.xMax(), point.x), std::max(rect.yMax(), point.y));
  }
  // Width and height grow by the amount, x and y move back by half of it.
  static engine::Rect Expand(const engine::Rect& rect, glm::vec2 amount) {
    return engine::Rect(rect.x - amount.x * 0.5f, rect.y - amount.y * 0.5f, rect.width + amount.x,
                        rect.height + amount.y);
  }
  static engine::Rect Expand(const engine::Rect& rect, float amount) {
    return Expand(rect, glm::vec2(amount, amount));
  }
};

}  // namespace game
