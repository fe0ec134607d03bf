/*
 * Collects quads and fans as indexed triangles in shared vertex and index buffers, and cuts the
 * index stream into batches. SetState only records the wanted state; Current opens a batch when
 * the next shape is added, so state changes with no shape between them leave no batch behind. A
 * batch starts where the index buffer ends at that moment, which keeps batches contiguous and in
 * the order the shapes came.
 */
#include "engine/window/draw_list.h"

#include <algorithm>

namespace engine {

ClipRect ClipRect::Intersect(const ClipRect& other) const {
  int x0 = std::max(x, other.x), y0 = std::max(y, other.y);
  int x1 = std::min(x + width, other.x + other.width);
  int y1 = std::min(y + height, other.y + other.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  texture_ = nullptr;
  clip_.reset();
  grey_ = false;
}

void DrawList::SetState(const UITexture* texture, const std::optional<ClipRect>& clip, bool grey) {
  texture_ = texture;
  clip_ = clip;
  grey_ = grey;
}

DrawBatch& DrawList::Current() {
  if (batches_.empty() || batches_.back().texture != texture_ || batches_.back().clip != clip_ ||
      batches_.back().grey != grey_) {
    // An empty batch left by a state change is reused rather than drawn as nothing.
    if (!batches_.empty() && batches_.back().indexCount == 0) batches_.pop_back();
    batches_.push_back({texture_, clip_, grey_, static_cast<std::uint32_t>(indices_.size()), 0});
  }
  return batches_.back();
}

void DrawList::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color) {
  // Returns before Current, so an invisible shape does not open a batch.
  if (color.a <= 0.0f) return;
  DrawBatch& batch = Current();
  auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  batch.indexCount += 6;
}

void DrawList::AddFan(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs,
                      glm::vec4 color) {
  if (color.a <= 0.0f || points.size() < 3 || uvs.size() != points.size()) return;
  DrawBatch& batch = Current();
  auto base = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t i = 0; i < points.size(); ++i) vertices_.push_back({points[i], uvs[i], color});
  for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
  // n points make n - 2 triangles: 5 points give 0-1-2, 0-2-3 and 0-3-4, which is 9 indices.
  batch.indexCount += static_cast<std::uint32_t>(points.size() - 2) * 3;
}

}  // namespace engine
