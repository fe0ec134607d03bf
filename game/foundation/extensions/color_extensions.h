#pragma once
// Hex text of a colour and a colour with another alpha; also the projection of a point onto a
// plane.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

#include "engine/core/geometry.h"
#include "game/foundation/extensions/number_extensions.h"

namespace game {

class ColorExtensions {
 public:
  // "#RRGGBB" (and "AA" with the alpha flag), each channel times 255 to the nearest whole.
  static std::string ColorToHex(const glm::vec4& color, bool alpha = false) {
    std::string hex = "#" + FloatExtensions::ToHex(color.r * 255.0f) +
                      FloatExtensions::ToHex(color.g * 255.0f) +
                      FloatExtensions::ToHex(color.b * 255.0f);
    if (alpha) hex += FloatExtensions::ToHex(color.a * 255.0f);
    return hex;
  }
  static glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
    color.a = alpha;
    return color;
  }
};

class PlaneExtensions {
 public:
  // The point moved along the plane's normal onto the plane through planeCenter (the plane's
  // distance is not read).
  static glm::vec3 Project(const engine::Plane& plane, const glm::vec3& planeCenter,
                           const glm::vec3& point) {
    const glm::vec3 n = plane.normal;
    const float nn = glm::dot(n, n);
    if (nn == 0.0f) return point;
    return point - n * (glm::dot(point - planeCenter, n) / nn);
  }
};

}  // namespace game
