/*
 * Advances the clocks by one frame; the static Time functions read those of the current engine.
 */
#include "engine/runtime/time.h"

#include <algorithm>

#include "engine/runtime/engine.h"

namespace engine {

void TimeState::Advance(float unscaledDt) {
  // A negative step counts as zero, so the clocks never run backwards.
  unscaledDt = std::max(0.0f, unscaledDt);
  ++frameCount;
  unscaledDeltaTime = unscaledDt;
  unscaledTime += unscaledDt;
  realtimeSinceStartup += unscaledDt;
  // The cap comes before scaling and spares the unscaled clocks: by default a 1 s frame at
  // timeScale 2 adds about 0.667 to time, 1 to unscaledTime.
  deltaTime = std::min(unscaledDt, maximumDeltaTime) * timeScale;
  time += deltaTime;
}

namespace {
TimeState& T() {
  return Engine::Require().time();
}
}  // namespace

float Time::deltaTime() {
  return T().deltaTime;
}
float Time::unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
double Time::time() {
  return T().time;
}
double Time::unscaledTime() {
  return T().unscaledTime;
}
float Time::timeScale() {
  return T().timeScale;
}
void Time::SetTimeScale(float scale) {
  T().timeScale = std::max(0.0f, scale);
}
std::uint64_t Time::frameCount() {
  return T().frameCount;
}
double Time::realtimeSinceStartup() {
  return T().realtimeSinceStartup;
}
float Time::fixedDeltaTime() {
  return T().fixedDeltaTime;
}

}  // namespace engine
