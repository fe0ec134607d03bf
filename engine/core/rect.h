#pragma once
// A 2D rectangle: position of its minimum corner plus width and height (camera viewports,
// sprite rectangles, UI rectangles, texture coordinates).
//
// Contains is inclusive at the minimum edges and exclusive at the maximum ones, so tiled
// rectangles never both claim a shared edge.
#include <algorithm>

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  Rect(const glm::vec2& position, const glm::vec2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return Rect(xmin, ymin, xmax - xmin, ymax - ymin);
  }
  static Rect MinMax(const glm::vec2& min, const glm::vec2& max) {
    return MinMaxRect(min.x, min.y, max.x, max.y);
  }

  float xMin() const { return std::min(x, x + width); }
  float yMin() const { return std::min(y, y + height); }
  float xMax() const { return std::max(x, x + width); }
  float yMax() const { return std::max(y, y + height); }
  glm::vec2 position() const { return {x, y}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  glm::vec2 min() const { return {xMin(), yMin()}; }
  glm::vec2 max() const { return {xMax(), yMax()}; }

  bool Contains(const glm::vec2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // Point in 0..1 coordinates of the rectangle to a point inside it, and back.
  glm::vec2 NormalizedToPoint(const glm::vec2& n) const {
    return {x + n.x * width, y + n.y * height};
  }
  glm::vec2 PointToNormalized(const glm::vec2& p) const {
    return {width != 0.0f ? std::clamp((p.x - x) / width, 0.0f, 1.0f) : 0.0f,
            height != 0.0f ? std::clamp((p.y - y) / height, 0.0f, 1.0f) : 0.0f};
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace engine
