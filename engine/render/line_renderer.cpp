/*
 * Bounds-checks access to a line's point list and blends its width and colour between the two
 * ends. Point writes by index need the list to be long enough already, so callers size it with
 * SetPositionCount or replace it whole with SetPositions. WidthAt and ColorAt work from the end
 * values alone and never look at the points.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"

namespace engine {

// A negative count is taken as zero and empties the line, since a cast to size_t would otherwise
// turn it into a huge size.
void LineRenderer::SetPositionCount(int count) {
  positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer.GetPosition: index " + std::to_string(index) +
                        " is outside the " + std::to_string(positionCount()) + " points of '" +
                        name() + "'",
                    this);
    return glm::vec3(0.0f);
  }
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) +
                        " is outside the " + std::to_string(positionCount()) + " points of '" +
                        name() + "'; set positionCount first",
                    this);
    return;
  }
  positions_[static_cast<std::size_t>(index)] = p;
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
  positions_.assign(positions.begin(), positions.end());
}

// Blends first, then scales: widths 1 to 3 with multiplier 2 give (1 + 2 * 0.25) * 2 = 3 at t =
// 0.25. Outside 0..1 the nearer end's width is used.
float LineRenderer::WidthAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return (start_width_ + (end_width_ - start_width_) * t) * width_multiplier_;
}

Color LineRenderer::ColorAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return start_color_ + (end_color_ - start_color_) * t;
}

void LineRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v.Field("positions", positions_);
  v.Field("startWidth", start_width_);
  v.Field("endWidth", end_width_);
  v.Field("widthMultiplier", width_multiplier_);
  v.Field("startColor", start_color_);
  v.Field("endColor", end_color_);
  v.Field("useWorldSpace", use_world_space_);
  v.Field("loop", loop_);
  v.Field("textureMode", texture_mode_);
}

}  // namespace engine
