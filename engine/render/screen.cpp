/*
 * Reads and changes the screen settings of the current engine, fetching the shared state anew on
 * each call instead of caching it. Changes of resolution or orientation write their fields first
 * and raise the event last, so listeners see the finished state.
 */
#include "engine/render/screen.h"

#include <string>
#include <utility>

#include "engine/core/debug.h"

namespace engine {

ScreenState& Screen::state() {
  return Engine::Require().Service<ScreenState>();
}

int Screen::width() {
  return state().width;
}
int Screen::height() {
  return state().height;
}
float Screen::dpi() {
  return state().dpi;
}
void Screen::SetDpi(float dpi) {
  state().dpi = dpi > 0.0f ? dpi : 0.0f;
}
ScreenOrientation Screen::orientation() {
  return state().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
  ScreenState& s = state();
  s.orientation = orientation;
  // A turn between portrait and landscape swaps the sides, as a device does.
  const bool portrait = orientation == ScreenOrientation::Portrait ||
                        orientation == ScreenOrientation::PortraitUpsideDown;
  const bool landscape = orientation == ScreenOrientation::LandscapeLeft ||
                         orientation == ScreenOrientation::LandscapeRight;
  // 1920 x 1080 turned to Portrait becomes 1080 x 1920, and PortraitUpsideDown after that swaps
  // nothing. AutoRotation is neither portrait nor landscape, so it leaves the size alone.
  if ((portrait && s.width > s.height) || (landscape && s.height > s.width))
    std::swap(s.width, s.height);
  s.changed.Raise();
}
int Screen::sleepTimeout() {
  return state().sleepTimeout;
}
// Stored without a range check because the negative SleepTimeout constants are valid values.
void Screen::SetSleepTimeout(int seconds) {
  state().sleepTimeout = seconds;
}
bool Screen::fullScreen() {
  return state().fullScreen;
}
void Screen::SetFullScreen(bool fullScreen) {
  state().fullScreen = fullScreen;
}
Resolution Screen::currentResolution() {
  const ScreenState& s = state();
  return {s.width, s.height, s.refreshRate};
}
Rect Screen::safeArea() {
  const ScreenState& s = state();
  return Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}
void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
  // A refused size returns before any write, so the full-screen flag and refresh rate stay too and
  // no event is raised.
  if (width < 1 || height < 1) {
    Debug::LogError("Screen.SetResolution: " + std::to_string(width) + " x " +
                    std::to_string(height) + " is no screen size; keeping the current one");
    return;
  }
  ScreenState& s = state();
  s.width = width;
  s.height = height;
  s.fullScreen = fullScreen;
  // Zero, the default argument, keeps the current refresh rate.
  if (refreshRate > 0) s.refreshRate = refreshRate;
  s.changed.Raise();
}

}  // namespace engine
