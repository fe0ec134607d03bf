#include "game/battle/match/ai_random.h"

#include <algorithm>

namespace game {

AIRandom::AIRandom() : generator_(std::random_device{}()) {}

AIRandom::AIRandom(std::uint32_t seed) : generator_(seed) {}

// A non-empty draw replaces the generator in Unit; an empty one leaves the default-seeded
// generator in use.
AIRandom::AIRandom(UnitDraw draw) : draw_(std::move(draw)) {}

float AIRandom::Unit() {
  if (draw_) return std::clamp(draw_(), 0.0f, 1.0f);
  // k / (2^32 - 1): 0 and 1 are both reachable, unlike with uniform_real_distribution.
  return static_cast<float>(static_cast<double>(generator_()) / 4294967295.0);
}

// Scales one Unit draw: with min 2 and max 5, a draw of 0.5 gives 3.5.
float AIRandom::Range(float min, float max) {
  return min + (max - min) * Unit();
}

}  // namespace game
