#pragma once
// Easing curves by their standard names.
//
// Every curve maps normalised time 0..1 to a progress value that starts at 0 and ends at 1
// (Back and Elastic overshoot in between; an even number of flashes ends at 0). Two optional
// parameters tune the curves that have them:
//   Back     param1 = overshoot (1.70158)
//   Elastic  param1 = amplitude (1, values below 1 count as 1), param2 = period (0.3; 0.45 InOut)
//   Flash    param1 = number of flashes (2: there and back), each flash a linear (Flash), eased-in
//            (InFlash), eased-out (OutFlash) or eased-in-out (InOutFlash) run.
// A parameter <= 0 selects the default.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// Progress of `ease` at normalised time t (clamped to 0..1).
float EvaluateEase(Ease ease, float t, float param1 = 0.0f, float param2 = 0.0f);

// "OutQuad" <-> Ease::OutQuad. Parsing is exact (case-sensitive); unknown names give nullopt.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
