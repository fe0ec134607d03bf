/*
 * Computes easing curves as plain functions of time, without any state. EvaluateEase clamps the
 * time, replaces unset parameters by defaults and either computes the curve in place or passes it
 * to a helper for the bounce, elastic, back and flash shapes. Many Out curves are the In curve
 * mirrored as 1 - f(1 - t), and InOut curves join two half-size runs at 0.5. A name table indexed
 * by the enum value serves the conversions in both directions.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
constexpr float kTwoPi = std::numbers::pi_v<float> * 2.0f;

// Four parabolas of equal steepness that meet at 1. Since n equals d * d, the first reaches 1 at t
// = 1/d. The second is centred on 1.5/d with its low point at 0.75, and half a unit of 1/d to
// either side adds 0.25, which gives 1 again.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic with amplitude a and period p; `x` is the (shifted) time of the decaying part.
float ElasticWave(float x, float a, float p) {
  // The shift s makes the wave start at exactly -1, so that OutElastic starts at 0: with a = 1, a
  // quarter period gives sin(-pi/2). Larger amplitudes need asin(1/a), which is undefined for a
  // below 1, hence the separate branch.
  float s = a <= 1.0f ? p / 4.0f : p / kTwoPi * std::asin(1.0f / a);
  return a * std::exp2(-10.0f * x) * std::sin((x - s) * kTwoPi / p);
}

float InElastic(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Mirror of the out curve: 1 - Out(1 - t).
  return -ElasticWave(1.0f - t, a, p);
}

float OutElastic(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  // The wave has only decayed to a factor of 2^-10 here, so the end value is set outright.
  if (t >= 1.0f) return 1.0f;
  return ElasticWave(t, a, p) + 1.0f;
}

// Gives 0 at 0 and 1 at 1 for any s. It is negative until t = s / (s + 1), about 0.63 for the
// default overshoot, and dips to about -0.1.
float Back(float t, float s) {
  return t * t * ((s + 1.0f) * t - s);
}

// One run of a flash step, u in 0..1.
float FlashStep(Ease ease, float u) {
  switch (ease) {
    case Ease::InFlash:
      return u * u;
    case Ease::OutFlash:
      return u * (2.0f - u);
    case Ease::InOutFlash:
      return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
    default:
      return u;
  }
}

float EvaluateFlash(Ease ease, float t, float param1) {
  int flashes = param1 > 0.0f ? std::max(1, static_cast<int>(std::lround(param1))) : 2;
  float x = t * static_cast<float>(flashes);
  // At t = 1, x equals flashes; the limit keeps that in the last step with u = 1 instead of
  // opening a new one at u = 0.
  int step = std::min(static_cast<int>(x), flashes - 1);
  float u = FlashStep(ease, x - static_cast<float>(step));
  return step % 2 == 0 ? u : 1.0f - u;
}

// Must follow the order of the Ease enumerators. A missing entry still compiles and leaves an
// empty name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
    "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

}  // namespace

float EvaluateEase(Ease ease, float t, float param1, float param2) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      // The factor is 2^3 / 2, so this half ends at 4 * 0.125 = 0.5. In the other half u falls
      // from 1 to 0 and the result climbs from 0.5 to 1. The quart and quint versions use 2^4 / 2
      // and 2^5 / 2 in the same way.
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * u * 0.5f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = 1.0f - t;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * u * u * 0.5f;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = 1.0f - t;
      return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * u * u * u * 0.5f;
    }
    case Ease::InExpo:
      // The power is still 1/1024 at t = 0, so the end point is pinned; the other Expo curves do
      // the same.
      return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      // The max keeps rounding from pushing the root's argument below zero, which would yield NaN.
      return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc: {
      if (t < 0.5f) return (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) * 0.5f;
      float u = 2.0f - 2.0f * t;
      return (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f) * 0.5f;
    }
    case Ease::InElastic:
      return InElastic(t, std::max(1.0f, param1), param2 > 0.0f ? param2 : 0.3f);
    case Ease::OutElastic:
      return OutElastic(t, std::max(1.0f, param1), param2 > 0.0f ? param2 : 0.3f);
    case Ease::InOutElastic: {
      float a = std::max(1.0f, param1);
      float p = param2 > 0.0f ? param2 : 0.45f;
      if (t < 0.5f) return InElastic(2.0f * t, a, p) * 0.5f;
      return OutElastic(2.0f * t - 1.0f, a, p) * 0.5f + 0.5f;
    }
    case Ease::InBack:
      return Back(t, param1 > 0.0f ? param1 : kDefaultOvershoot);
    case Ease::OutBack:
      return 1.0f - Back(1.0f - t, param1 > 0.0f ? param1 : kDefaultOvershoot);
    case Ease::InOutBack: {
      // Halving the curve would also halve its overshoot. Raising s from 1.70158 to about 2.595
      // doubles the dip to 0.2, so 0.1 remains after the halving.
      float s = (param1 > 0.0f ? param1 : kDefaultOvershoot) * 1.525f;
      if (t < 0.5f) return Back(2.0f * t, s) * 0.5f;
      return 1.0f - Back(2.0f - 2.0f * t, s) * 0.5f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return EvaluateFlash(ease, t, param1);
  }
  // Reached by values outside the enum, which behave as Linear; EaseName falls back to the same
  // curve.
  return t;
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[static_cast<std::size_t>(i)]
                                  : std::string_view("Linear");
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i) {
    if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace engine
