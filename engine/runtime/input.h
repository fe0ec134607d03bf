#pragma once
// Keyboard, touch and mouse input of the current frame. Tests and the platform
// layer inject events; they take effect at the input phase of the next Step.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class KeyCode {
  None,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  LeftShift,
  LeftControl,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // The numeric keypad's digits.
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  glm::vec2 rawPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class InputState {
 public:
  // Injection (applied at the next frame's input phase).
  void InjectKey(KeyCode key, bool down);
  void InjectTouch(int fingerId, glm::vec2 position, TouchPhase phase);
  void InjectMousePosition(glm::vec2 position);
  void InjectMouseButton(int button, bool down);
  void InjectScroll(glm::vec2 delta);
  // Text typed on the platform's text input (UTF-8); the field being edited takes it.
  void InjectText(std::string_view utf8);

  // Called by the engine at the input phase.
  void BeginFrame();

  bool GetKey(KeyCode k) const { return held_[Index(k)]; }
  bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
  bool GetKeyUp(KeyCode k) const { return up_[Index(k)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  glm::vec2 mousePosition() const { return mouse_position_; }
  glm::vec2 mouseScrollDelta() const { return scroll_; }
  // The text typed since the last frame (UTF-8).
  const std::string& inputString() const { return input_string_; }
  bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_held_[b]; }
  bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_down_[b]; }
  bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouse_up_[b]; }

 private:
  static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  struct TouchEvent {
    int fingerId;
    glm::vec2 position;
    TouchPhase phase;
  };
  struct MouseEvent {
    int button;
    bool down;
  };
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::vector<KeyEvent> key_queue_;
  std::vector<TouchEvent> touch_queue_;
  std::vector<MouseEvent> mouse_queue_;
  std::vector<Touch> touches_;
  glm::vec2 mouse_position_{0.0f}, pending_mouse_{0.0f}, scroll_{0.0f}, pending_scroll_{0.0f};
  bool mouse_moved_ = false;
  std::string input_string_, pending_text_;
  std::array<bool, 3> mouse_held_{}, mouse_down_{}, mouse_up_{};
};

class Input {
 public:
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static glm::vec2 mousePosition();
  static glm::vec2 mouseScrollDelta();
  static const std::string& inputString();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
};

}  // namespace engine
