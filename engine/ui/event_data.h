#pragma once
// Data handed to UI event handlers.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class CanvasCamera;
class EventSystem;
class GraphicRaycaster;

// One hit of a raycast, topmost first in a result list.
struct RaycastResult {
  Ref<GameObject> gameObject;
  GraphicRaycaster* module = nullptr;
  float distance = 0.0f;
  int index = 0;         // position in the result list
  int depth = 0;         // draw order within its canvas
  int sortingOrder = 0;  // of its canvas
  glm::vec3 worldPosition{0.0f};
  glm::vec2 screenPosition{0.0f};
  bool isValid() const { return static_cast<bool>(gameObject); }
  void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* eventSystem = nullptr) : event_system_(eventSystem) {}
  virtual ~BaseEventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  EventSystem* eventSystem() const { return event_system_; }
  GameObject* selectedObject() const;

 private:
  EventSystem* event_system_;
  bool used_ = false;
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };
enum class MoveDirection { Left, Up, Right, Down, None };

class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  int pointerId = -1;  // touches: the finger id; the mouse: -1 (left), -2 (right), -3 (middle)
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  glm::vec2 scrollDelta{0.0f};
  InputButton button = InputButton::Left;
  Ref<GameObject> pointerEnter;     // the object the pointer is over (handling enter)
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the object hit at the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;  // the object that takes the drag
  Ref<GameObject> pointerClick;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;
  const CanvasCamera* pressEventCamera = nullptr;
  const CanvasCamera* enterEventCamera = nullptr;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = -1.0f;

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
  bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }
};

class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  glm::vec2 moveVector{0.0f};
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
