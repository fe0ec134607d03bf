#pragma once
// The curves behind punch, shake and text tweens, as pure functions of normalised time.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

namespace engine {

// Offset from the start value at time t (0..1): `vibrato` half swings decaying linearly to 0;
// swings away from `punch` are scaled by elasticity (clamped to 0..1). Zero at t = 0 and t = 1.
glm::vec3 PunchOffset(glm::vec3 punch, float t, int vibrato, float elasticity);

// The way points of a shake: max(2, vibrato * duration) offsets, the last one zero. Each
// direction turns from the reverse of the previous one by at most `randomness` degrees.
std::vector<glm::vec3> ShakePoints(glm::vec3 strength, float duration, int vibrato,
                                   float randomness, bool fadeOut, std::mt19937& random);
// Offset at time t (0..1), moving linearly from way point to way point (from zero at t = 0).
glm::vec3 ShakeOffset(const std::vector<glm::vec3>& points, float t);

// The text shown at time t (0..1) of a tween typing `to` over `from` (see TweenManager::ToText).
// Writes into `out`, reusing its storage.
void RevealText(std::string_view from, std::string_view to, float t, const TextOptions& options,
                std::mt19937& random, std::string& out);

}  // namespace engine
