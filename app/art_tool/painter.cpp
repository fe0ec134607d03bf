/*
 * Paints shapes into a picture by asking, for each pixel, how far it lies from the shape's edge
 * and what colour the paint has there. The shape functions return closures that own copies of
 * their parameters, so they can be nested freely: Union and Subtract wrap other shapes, and Star
 * builds a Polygon. Fill turns the distance into coverage and blends the result over the stored
 * pixels, so the order of calls decides what lies on top. Bytes converts the floating-point pixels
 * at the end.
 */
#include "app/art_tool/painter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace art {

void Picture::Fill(const Sdf& shape, const Paint& paint, glm::ivec2 min, glm::ivec2 max) {
  // Boxes reaching past the picture are cut to it, which keeps the index below in range.
  min = glm::max(min, glm::ivec2(0));
  max = glm::min(max, glm::ivec2(w_, h_));
  for (int y = min.y; y < max.y; ++y)
    for (int x = min.x; x < max.x; ++x) {
      glm::vec2 p{x + 0.5f, y + 0.5f};
      // Sampled at the pixel's centre: a distance of -0.5 or less covers it fully, 0 by half, 0.5
      // or more not at all.
      float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      glm::vec4 src = paint(p);
      src.a *= coverage;
      glm::vec4& dst = px_[static_cast<std::size_t>(y) * w_ + x];
      // Source-over with straight alpha: colours are weighted by alpha and divided by the
      // resulting one, which must not be zero.
      float a = src.a + dst.a * (1.0f - src.a);
      glm::vec3 rgb = a > 0.0f
                          ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a
                          : glm::vec3(0.0f);
      dst = {rgb, a};
    }
}

// Clamps, then rounds rather than truncates: 0.5 becomes 128.
std::vector<unsigned char> Picture::Bytes() const {
  std::vector<unsigned char> out(px_.size() * 4);
  for (std::size_t i = 0; i < px_.size(); ++i)
    for (int c = 0; c < 4; ++c)
      out[i * 4 + c] =
          static_cast<unsigned char>(std::lround(std::clamp(px_[i][c], 0.0f, 1.0f) * 255.0f));
  return out;
}

Sdf Circle(glm::vec2 c, float r) {
  return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}

// Measures to a box shrunk by `corner`, then grows it back, which rounds the corners. `corner`
// should not exceed the smaller half-size.
Sdf Box(glm::vec2 c, glm::vec2 half, float corner) {
  return [=](glm::vec2 p) {
    glm::vec2 q = glm::abs(p - c) - half + corner;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - corner;
  };
}

// Needs points in outline order, with no two neighbours equal, as an edge's squared length is a
// divisor.
Sdf Polygon(std::vector<glm::vec2> v) {
  return [v = std::move(v)](glm::vec2 p) {
    // Distance to the nearest edge, negative inside (even-odd rule).
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      glm::vec2 e = v[j] - v[i], w = p - v[i];
      glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Each edge crossed by a ray from p flips the sign.
      bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf Ring(glm::vec2 c, float r, float t) {
  return [=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - t * 0.5f; };
}

Sdf Segment(glm::vec2 a, glm::vec2 b, float t) {
  return [=](glm::vec2 p) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - t * 0.5f;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

// Alternates outer and inner points, half a tip apart: 36 degrees for n = 5.
Sdf Star(glm::vec2 c, int n, float outer, float inner, float turn) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    float a = turn + 1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(std::move(pts));
}

Paint Vertical(glm::vec4 bottom, glm::vec4 top, float y0, float y1) {
  return [=](glm::vec2 p) {
    // The lower limit avoids dividing by zero when y0 equals y1.
    float t = std::clamp((p.y - y0) / std::max(1e-3f, y1 - y0), 0.0f, 1.0f);
    return bottom + (top - bottom) * t;
  };
}

// Hue wraps, so -0.01 equals 0.99. The % 6 covers a hue that rounds up to exactly 1.
glm::vec4 Hsv(float h, float s, float v, float a) {
  h = h - std::floor(h);
  float c = v * s, x = c * (1 - std::abs(std::fmod(h * 6.0f, 2.0f) - 1)), m = v - c;
  glm::vec3 rgb;
  int sector = static_cast<int>(h * 6.0f) % 6;
  switch (sector) {
    case 0:
      rgb = {c, x, 0};
      break;
    case 1:
      rgb = {x, c, 0};
      break;
    case 2:
      rgb = {0, c, x};
      break;
    case 3:
      rgb = {0, x, c};
      break;
    case 4:
      rgb = {x, 0, c};
      break;
    default:
      rgb = {c, 0, x};
      break;
  }
  return {rgb + m, a};
}

}  // namespace art
