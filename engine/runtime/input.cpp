/*
 * Queues injected key, touch, mouse and text events and turns them into one frame's state when
 * BeginFrame runs. The Inject functions change only queues and pending values, so what the getters
 * return holds still until the next BeginFrame. Down and up edges come from comparing each queued
 * event with the held state, so queue order matters. The static Input functions read the state of
 * the current engine.
 */
#include "engine/runtime/input.h"

#include <algorithm>

#include "engine/runtime/engine.h"

namespace engine {

void InputState::InjectKey(KeyCode key, bool down) {
  key_queue_.push_back({key, down});
}
void InputState::InjectTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
  touch_queue_.push_back({fingerId, position, phase});
}
void InputState::InjectMousePosition(glm::vec2 position) {
  pending_mouse_ = position;
  mouse_moved_ = true;
}
// Other button numbers are dropped here because BeginFrame indexes its three-element arrays
// without a check.
void InputState::InjectMouseButton(int button, bool down) {
  if (button >= 0 && button < 3) mouse_queue_.push_back({button, down});
}
// Deltas add up until the next frame, while InjectMousePosition keeps only the last position.
void InputState::InjectScroll(glm::vec2 delta) {
  pending_scroll_ += delta;
}
void InputState::InjectText(std::string_view utf8) {
  pending_text_ += utf8;
}

void InputState::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  for (const auto& e : key_queue_) {
    auto i = Index(e.key);
    // A repeated down for a held key sets no new edge. A press and release queued in one frame set
    // both down_ and up_ though held_ ends false, so a quick tap is still seen.
    if (e.down && !held_[i]) down_[i] = true;
    if (!e.down && held_[i]) up_[i] = true;
    held_[i] = e.down;
  }
  key_queue_.clear();
  // The swap leaves last frame's text in pending_text_; without the clear it would be typed again.
  input_string_.swap(pending_text_);
  pending_text_.clear();

  // Touches that ended last frame go; the others become stationary unless moved now.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (const auto& e : touch_queue_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    // A finger not yet listed starts as Began even if its first event is a move. A second Began
    // replaces the old entry, so a finger has one touch at most.
    if (e.phase == TouchPhase::Began || it == touches_.end()) {
      if (it != touches_.end()) touches_.erase(it);
      Touch t;
      t.fingerId = e.fingerId;
      t.position = t.rawPosition = e.position;
      t.phase = TouchPhase::Began;
      touches_.push_back(t);
      continue;
    }
    // Must run before position is overwritten. Moves in one frame add up: x going 10, 14, 20 gives
    // 4 + 6 = 10.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
      // A touch that began in this frame stays Began although it also moved, so readers don't miss
      // its start.
      if (it->phase != TouchPhase::Began) it->phase = e.phase;
    } else {
      it->phase = e.phase;
    }
  }
  touch_queue_.clear();

  mouse_down_.fill(false);
  mouse_up_.fill(false);
  for (const auto& e : mouse_queue_) {
    auto b = static_cast<std::size_t>(e.button);
    if (e.down && !mouse_held_[b]) mouse_down_[b] = true;
    if (!e.down && mouse_held_[b]) mouse_up_[b] = true;
    mouse_held_[b] = e.down;
  }
  mouse_queue_.clear();
  if (mouse_moved_) mouse_position_ = pending_mouse_;
  mouse_moved_ = false;
  scroll_ = pending_scroll_;
  pending_scroll_ = {0, 0};
}

namespace {
InputState& I() {
  return Engine::Require().input();
}
}  // namespace

bool Input::GetKey(KeyCode k) {
  return I().GetKey(k);
}
bool Input::GetKeyDown(KeyCode k) {
  return I().GetKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
  return I().GetKeyUp(k);
}
int Input::touchCount() {
  return static_cast<int>(I().touches().size());
}
Touch Input::GetTouch(int index) {
  const auto& t = I().touches();
  // A bad index yields a default Touch, whose phase is Began, so compare with touchCount first.
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(index)]
                                                          : Touch{};
}
const std::vector<Touch>& Input::touches() {
  return I().touches();
}
glm::vec2 Input::mousePosition() {
  return I().mousePosition();
}
glm::vec2 Input::mouseScrollDelta() {
  return I().mouseScrollDelta();
}
const std::string& Input::inputString() {
  return I().inputString();
}
bool Input::GetMouseButton(int b) {
  return I().GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
  return I().GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
  return I().GetMouseButtonUp(b);
}

}  // namespace engine
