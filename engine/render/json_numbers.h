#pragma once
// Reading numbers from render documents (materials, sprite atlases): a value must be a JSON
// number that fits a float, and a vector a list of exactly as many of them.
#include <cmath>
#include <cstddef>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine::render_json {

// A JSON number that fits a float (finite and in range); false otherwise.
inline bool ToFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// A list of exactly N such numbers; `out` may be partly written when false.
template <std::size_t N>
bool ToFloats(const nlohmann::json& j, float (&out)[N]) {
  if (!j.is_array() || j.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (!ToFloat(j[i], out[i])) return false;
  }
  return true;
}

}  // namespace engine::render_json
