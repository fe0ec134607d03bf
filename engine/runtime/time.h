#pragma once
// Clocks of the current engine. Scaled time follows timeScale; unscaled time follows the
// frames the engine is stepped by (simulated in headless runs, so tests never sleep).
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::uint64_t frameCount = 0;
  double realtimeSinceStartup = 0.0;

  void Advance(float unscaledDt);
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::uint64_t frameCount();
  static double realtimeSinceStartup();
  static float fixedDeltaTime();
};

}  // namespace engine
