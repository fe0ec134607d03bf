#pragma once
// Platform input to the engine's input: the mouse is the engine's mouse (its left button is the
// event system's mouse pointer: click, drag, drop), each touch finger a touch pointer with a
// small id kept while the finger is down, typed text goes to the focused input field as UTF-8,
// the keyboard's Escape (and a device back button) is the back key, and losing or regaining
// the window's focus pauses or resumes the game. Everything takes effect at the engine's next
// input phase, like any injected input.
#include <map>
#include "engine/runtime/engine.h"

union SDL_Event;

namespace engine {

class InputMapper {
 public:
  explicit InputMapper(Engine& engine) : engine_(engine) {}

  // `pixelsPerPoint` converts window coordinates to drawable pixels (HiDPI); `height` is the
  // drawable height (engine points run from the bottom).
  void Handle(const SDL_Event& event, int width, int height, float pixelsPerPoint = 1.0f);

 private:
  int FingerSlot(long long fingerId, bool allocate);

  Engine& engine_;
  std::map<long long, int> fingers_;
};

}  // namespace engine
