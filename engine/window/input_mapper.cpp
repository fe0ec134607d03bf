/*
 * Translates each SDL event into calls on the engine: pointer, touch, key and text events are
 * injected into its input state, while window and application events change focus, pause,
 * resolution or quit. Positions are converted to drawable pixels with y running upwards. The one
 * state kept between events is the table from SDL finger ids to touch slots, filled when a finger
 * goes down and emptied when it lifts, so a finger's events must arrive in order.
 */
#include "engine/window/input_mapper.h"

#include <SDL.h>

#include "engine/render/screen.h"

namespace engine {

namespace {

// Letters, digits and function keys are mapped by their offset from the first of the run, so both
// enums must keep these runs contiguous: 'd' is A + 3. Keys without a mapping give None, which the
// caller drops.
KeyCode MapKey(SDL_Keycode key, SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  // The numeric keypad's digits (SDL orders them 1..9, then 0).
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
  if (key == SDLK_KP_0) return KeyCode::Keypad0;
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

}  // namespace

// Returns the finger's slot, or -1 for an unknown finger when `allocate` is false. With slots 0
// and 2 held, a new finger gets 1.
int InputMapper::FingerSlot(long long fingerId, bool allocate) {
  if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The smallest id no finger holds, so the first finger down is touch 0.
  int slot = 0;
  for (bool taken = true; taken; ++slot) {
    taken = false;
    for (const auto& [id, s] : fingers_) taken = taken || s == slot;
    if (!taken) break;
  }
  fingers_[fingerId] = slot;
  return slot;
}

void InputMapper::Handle(const SDL_Event& e, int width, int height, float pixelsPerPoint) {
  InputState& input = engine_.input();
  // SDL measures y from the top in window units. At 2 pixels per point and a drawable height of
  // 1200, (100, 50) becomes (200, 1100).
  auto point = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x) * pixelsPerPoint,
                     static_cast<float>(height) - static_cast<float>(y) * pixelsPerPoint);
  };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL also synthesises mouse events from touches. Those are skipped here and for buttons, or
      // one finger would act as both a touch and a mouse.
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input.InjectMousePosition(point(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      if (button < 0) break;
      // The position goes in first, so the press or release happens where the event occurred and
      // not at the last motion.
      input.InjectMousePosition(point(e.button.x, e.button.y));
      input.InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      input.InjectScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      bool down = e.type == SDL_FINGERDOWN;
      // Only a finger going down may take a slot; motion or release of an unknown finger is
      // ignored.
      int slot = FingerSlot(static_cast<long long>(e.tfinger.fingerId), down);
      if (slot < 0) break;
      // Finger coordinates are fractions of the window, so no pixel scale is needed: (0.25, 0.1)
      // in 800x600 becomes (200, 540).
      glm::vec2 p{e.tfinger.x * static_cast<float>(width),
                  (1.0f - e.tfinger.y) * static_cast<float>(height)};
      TouchPhase phase = down                     ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      input.InjectTouch(slot, p, phase);
      // The slot is freed only after the Ended touch has been injected under it; the next finger
      // down may then reuse it.
      if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key is injected as a single press until its release.
      if (e.key.repeat) break;
      KeyCode k = MapKey(e.key.keysym.sym, e.key.keysym.scancode);
      if (k != KeyCode::None) input.InjectKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_TEXTINPUT:
      input.InjectText(e.text.text);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          engine_.SetFocused(false);
          engine_.SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          engine_.SetPaused(false);
          engine_.SetFocused(true);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Skips empty sizes and sizes the screen already has, so the resolution is set only on a
          // real change.
          if (width > 0 && height > 0 && (Screen::width() != width || Screen::height() != height))
            Screen::SetResolution(width, height, false);
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine_.SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine_.SetPaused(false);
      break;
    case SDL_QUIT:
      engine_.Quit();
      break;
    default:
      break;
  }
}

}  // namespace engine
