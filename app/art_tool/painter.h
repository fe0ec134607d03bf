#pragma once
// A small anti-aliased painter for the generated art: shapes given as signed distances (negative
// inside), painted over an RGBA picture with straight alpha. Coordinates are pixels from the
// picture's bottom-left corner, as the engine's textures list their rows.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace art {

using Sdf = std::function<float(glm::vec2)>;
using Paint = std::function<glm::vec4(glm::vec2)>;

class Picture {
 public:
  Picture(int width, int height)
      : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Paints the inside of `shape` (one pixel of soft edge) within the box [min, max).
  void Fill(const Sdf& shape, const Paint& paint, glm::ivec2 min, glm::ivec2 max);
  void Fill(const Sdf& shape, glm::vec4 color, glm::ivec2 min, glm::ivec2 max) {
    Fill(
        shape, [color](glm::vec2) { return color; }, min, max);
  }
  // RGBA bytes, rows from the bottom.
  std::vector<unsigned char> Bytes() const;

 private:
  int w_, h_;
  std::vector<glm::vec4> px_;
};

// Shapes.
Sdf Circle(glm::vec2 centre, float radius);
Sdf Box(glm::vec2 centre, glm::vec2 half, float corner = 0.0f);
Sdf Polygon(std::vector<glm::vec2> points);
Sdf Ring(glm::vec2 centre, float radius, float thickness);
Sdf Segment(glm::vec2 a, glm::vec2 b, float thickness);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
// A star of `points` tips between two radii, `turn` radians from pointing up.
Sdf Star(glm::vec2 centre, int points, float outer, float inner, float turn = 0.0f);

// Paints.
Paint Vertical(glm::vec4 bottom, glm::vec4 top, float y0, float y1);
glm::vec4 Hsv(float hue, float saturation, float value, float alpha = 1.0f);

}  // namespace art
