#pragma once
// The computer opponents' random source: uniform floats over closed intervals (both ends can
// be drawn), from a seed so that a match can be played again draw for draw, or from any unit
// draw a caller supplies (tests script the draws this way).
#include <cstdint>
#include <functional>
#include <random>

namespace game {

class AIRandom {
 public:
  // A draw in [0, 1], both ends included.
  using UnitDraw = std::function<float()>;

  // Seeded from the system's entropy source.
  AIRandom();
  explicit AIRandom(std::uint32_t seed);
  explicit AIRandom(UnitDraw draw);

  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  float Unit();

 private:
  std::mt19937 generator_;
  UnitDraw draw_;
};

}  // namespace game
