#pragma once
// A frame's UI geometry: textured, coloured triangles in screen pixels (origin bottom left),
// grouped into batches that share a texture, a clip rectangle and a shading, in drawing order. The
// canvas drawer fills it; the GL device draws it with one buffer upload and one call per batch.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class UITexture;

struct UIVertex {
  glm::vec2 position;  // screen pixels
  glm::vec2 uv;
  glm::vec4 color;
};

// A clip rectangle in whole screen pixels (a scroll mask becomes a scissor rectangle).
struct ClipRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ClipRect&) const = default;
  bool empty() const { return width <= 0 || height <= 0; }
  ClipRect Intersect(const ClipRect& other) const;
};

struct DrawBatch {
  const UITexture* texture = nullptr;  // null: plain colour
  std::optional<ClipRect> clip;        // none: the whole screen
  bool grey = false;                   // drawn in shades of grey (the grey-scale UI material)
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class DrawList {
 public:
  void Clear();

  // The texture, clip and shading of what is added next; a change starts a new batch.
  void SetState(const UITexture* texture, const std::optional<ClipRect>& clip, bool grey = false);
  // Corners in order bottom-left, top-left, top-right, bottom-right (as world corners are).
  void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color);
  // A fan of triangles around points[0] (points[1..n] along the outline).
  void AddFan(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs, glm::vec4 color);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }

 private:
  DrawBatch& Current();

  std::vector<UIVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawBatch> batches_;
  const UITexture* texture_ = nullptr;
  std::optional<ClipRect> clip_;
  bool grey_ = false;
};

}  // namespace engine
