/*
 * Turns a normalised time into the offsets and strings that punch, shake and text tweens apply. A
 * shake takes two steps: its way points are drawn once from the caller's random generator, then
 * read back for a given time without further chance. Text is first cut into letters and tags, so a
 * reveal counts whole characters and keeps the markup. The caller owns the generator, the points
 * and the output string, while the scratch lists for text are kept per thread between calls.
 */
#include "engine/tween/tween_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// A uniform height plus a uniform angle spreads directions evenly over the sphere; the max() keeps
// rounding from handing sqrt a negative number.
glm::vec3 RandomUnit(std::mt19937& random) {
  std::uniform_real_distribution<float> z(-1.0f, 1.0f);
  std::uniform_real_distribution<float> angle(0.0f, 2.0f * std::numbers::pi_v<float>);
  float h = z(random);
  float a = angle(random);
  float r = std::sqrt(std::max(0.0f, 1.0f - h * h));
  return {r * std::cos(a), r * std::sin(a), h};
}

// Expects a unit vector. The y axis takes over when v lies close to x, because the cross product
// of near-parallel vectors is too short to normalise.
glm::vec3 AnyPerpendicular(glm::vec3 v) {
  glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, axis));
}

// Directions live in the space the strength allows: an axis with zero strength never moves,
// so a flat (x, y, 0) shake turns in its plane.
glm::vec3 Restrict(glm::vec3 d, glm::vec3 strength) {
  for (int i = 0; i < 3; ++i) {
    if (strength[i] == 0.0f) d[i] = 0.0f;
  }
  // With strength (1, 1, 0), (0.6, 0, 0.8) first becomes (0.6, 0, 0) and then (1, 0, 0). When
  // nothing is left, zero is returned instead of dividing by it.
  float len = glm::length(d);
  return len > 1e-6f ? d / len : glm::vec3(0.0f);
}

// UTF-8: the byte length of the character starting at s[i].
std::size_t CharLength(std::string_view s, std::size_t i) {
  // Counts at least one byte, so Split moves forward even on malformed text.
  std::size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

struct Piece {
  std::size_t begin, length;
  bool tag;
};

void Split(std::string_view s, bool richText, std::vector<Piece>& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    if (richText && s[i] == '<') {
      std::size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        out.push_back({i, close - i + 1, true});
        i = close + 1;
        continue;
      }
    }
    // A '<' without a closing '>' lands here and counts as an ordinary letter.
    std::size_t n = CharLength(s, i);
    out.push_back({i, n, false});
    i += n;
  }
}

std::string_view ScrambleSet(const TextOptions& options) {
  switch (options.scramble) {
    case ScrambleMode::All:
      return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    case ScrambleMode::Uppercase:
      return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case ScrambleMode::Lowercase:
      return "abcdefghijklmnopqrstuvwxyz";
    case ScrambleMode::Numerals:
      return "0123456789";
    case ScrambleMode::Custom:
      return options.scrambleChars;
    case ScrambleMode::None:
      break;
  }
  return {};
}

}  // namespace

glm::vec3 PunchOffset(glm::vec3 punch, float t, int vibrato, float elasticity) {
  t = std::clamp(t, 0.0f, 1.0f);
  int swings = std::max(1, vibrato);
  // With vibrato 10, t = 0.05 is the first peak and gives 0.95 * punch; t = 0.15 swings back by
  // 0.85 * punch * elasticity.
  float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings) * t);
  if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
  return punch * (s * (1.0f - t));
}

std::vector<glm::vec3> ShakePoints(glm::vec3 strength, float duration, int vibrato,
                                   float randomness, bool fadeOut, std::mt19937& random) {
  int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  std::vector<glm::vec3> points;
  points.reserve(static_cast<std::size_t>(count));
  std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
  float maxTurn = std::clamp(randomness, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
  glm::vec3 dir = Restrict(RandomUnit(random), strength);
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) {
      glm::vec3 back = -dir;
      glm::vec3 axis = AnyPerpendicular(back == glm::vec3(0.0f) ? glm::vec3(0, 0, 1) : back);
      // Spin the perpendicular axis at random around `back`, then tilt `back` about it.
      glm::quat spin = glm::angleAxis(turn(random) * std::numbers::pi_v<float>,
                                      back == glm::vec3(0.0f) ? axis : back);
      glm::quat tilt = glm::angleAxis(turn(random) * maxTurn, spin * axis);
      dir = Restrict(tilt * back, strength);
    }
    // Vibrato 10 over 0.5 s makes 5 points with fades 1, 0.75, 0.5 and 0.25, then the closing
    // zero.
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
    points.push_back(dir * strength * fade);
  }
  points.push_back(glm::vec3(0.0f));
  return points;
}

glm::vec3 ShakeOffset(const std::vector<glm::vec3>& points, float t) {
  if (points.empty()) return glm::vec3(0.0f);
  t = std::clamp(t, 0.0f, 1.0f);
  float x = t * static_cast<float>(points.size());
  // With 5 points, t = 0.5 gives x = 2.5, halfway from points[1] to points[2]. At t = 1 the index
  // is held at 4 and u becomes 1, which lands on the last point.
  auto i = std::min(static_cast<std::size_t>(x), points.size() - 1);
  glm::vec3 from = i == 0 ? glm::vec3(0.0f) : points[i - 1];
  float u = std::clamp(x - static_cast<float>(i), 0.0f, 1.0f);
  return from + (points[i] - from) * u;
}

void RevealText(std::string_view from, std::string_view to, float t, const TextOptions& options,
                std::mt19937& random, std::string& out) {
  thread_local std::vector<Piece> toPieces;
  thread_local std::vector<Piece> fromPieces;
  Split(to, options.richText, toPieces);
  std::size_t letters = 0;
  for (const Piece& p : toPieces) letters += p.tag ? 0 : 1;
  t = std::clamp(t, 0.0f, 1.0f);
  // Rounds down, so 5 letters at t = 0.5 show 2; the end is taken apart so that rounding cannot
  // hold back the last letter.
  auto shown =
      t >= 1.0f ? letters
                : std::min(letters,
                           static_cast<std::size_t>(std::floor(t * static_cast<float>(letters))));
  out.clear();
  // The revealed letters, then every remaining tag so the markup stays balanced.
  std::size_t seen = 0;
  for (const Piece& p : toPieces) {
    if (p.tag || seen < shown) out.append(to.substr(p.begin, p.length));
    if (!p.tag) ++seen;
  }
  if (shown == letters) return;
  std::string_view set = ScrambleSet(options);
  if (!set.empty()) {
    thread_local std::vector<Piece> setPieces;
    Split(set, false, setPieces);
    std::uniform_int_distribution<std::size_t> pick(0, setPieces.size() - 1);
    for (std::size_t i = shown; i < letters; ++i) {
      const Piece& c = setPieces[pick(random)];
      out.append(set.substr(c.begin, c.length));
    }
    return;
  }
  // The old text shows through past the typed letters (its tags dropped in rich text).
  Split(from, options.richText, fromPieces);
  std::size_t index = 0;
  for (const Piece& p : fromPieces) {
    if (p.tag) continue;
    // Typing "abcd" over "WXYZ!" at t = 0.5 gives "abYZ!".
    if (index++ >= shown) out.append(from.substr(p.begin, p.length));
  }
}

}  // namespace engine
