#pragma once
// The screen the game runs on. Headless it is a setting: 1920 x 1080 landscape by default, and
// tests (or a window, when there is one) change it. Each engine has its own screen state.
#include "engine/core/event.h"
#include "engine/core/rect.h"
#include "engine/runtime/engine.h"

namespace engine {

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

struct Resolution {
  int width = 1920;
  int height = 1080;
  int refreshRate = 60;
  bool operator==(const Resolution&) const = default;
};

class ScreenState : public EngineService {
 public:
  int width = 1920;
  int height = 1080;
  float dpi = 96.0f;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = SleepTimeout::SystemSetting;
  bool fullScreen = true;
  int refreshRate = 60;
  // Raised after the size, orientation or dpi changed.
  Event<> changed;
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetDpi(float dpi);
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static int sleepTimeout();
  static void SetSleepTimeout(int seconds);
  static bool fullScreen();
  static void SetFullScreen(bool fullScreen);
  static Resolution currentResolution();
  static Rect safeArea();
  // Changes the size (both at least 1 pixel; smaller values are refused with an error).
  static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);

  // The current engine's screen state (for tests and the window layer).
  static ScreenState& state();
};

}  // namespace engine
