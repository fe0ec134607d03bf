#pragma once
// Pointer, selection and navigation events for the canvases of one engine.
//
// Each frame, at the engine's input phase: update-selected to the selected object, then every
// touch (pointer id = finger id) and the mouse's left button (pointer id -1) are raycast and
// turned into events, then arrow keys, Return and Escape into move, submit and cancel for the
// selected object. Per pointer:
//   press:    down goes to the nearest ancestor of the hit that handles it (else the press is
//             taken by the nearest click handler), and initialize-potential-drag to the nearest
//             drag handler, which becomes the pointer's drag target;
//   move:     exit/enter along the hierarchy between the old and the new hovered object; once
//             the pointer has moved pixelDragThreshold pixels from the press, begin-drag, then
//             drag on every move (the press object, when it is not the drag target, gets its
//             pointer-up then and can no longer be clicked);
//   release:  pointer-up, click (when released over the press object's click handler), drop
//             (on the hit's nearest drop handler, while dragging), end-drag. A released finger
//             then exits everything it hovered.
// A cancelled touch releases like an ended one but neither clicks nor drops.
// Handlers may deactivate or destroy anything: targets are held by handle. The PointerEventData
// of a pointer is one object updated in place (handlers may keep its address while the pointer
// is down, to re-read its position later); a finger's data goes when the finger is released.
#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/runtime/engine.h"
#include "engine/ui/event_data.h"

namespace engine {

class EventSystem final : public EngineService {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  // The event system of the current engine (made on first use); null without an engine.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselect to the old object, select to the new one (null clears the selection).
  void SetSelectedGameObject(GameObject* go, BaseEventData* data = nullptr);
  bool alreadySelecting() const { return already_selecting_; }

  int pixelDragThreshold = 10;
  bool sendNavigationEvents = true;
  // Processing on or off (a paused or modal game may switch the UI off).
  bool processEvents = true;
  // Presses closer together than this (unscaled seconds) on one object count as one multi-click.
  float multiClickTime = 0.3f;

  // All hits at the data's position over every enabled raycaster, topmost first (fresh walk).
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
  // Whether the pointer (mouse: -1; a finger: its id) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The live data of a pointer, or null.
  const PointerEventData* GetPointerData(int pointerId) const;

  void OnInput() override;
  void OnShutdown() override { pointers_.clear(); }

 private:
  struct ClickMemory {
    Ref<GameObject> lastPress;
    float clickTime = -1.0f;
    int clickCount = 0;
  };
  void Process();
  void Raycast(PointerEventData& data, bool fresh);
  void ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch,
                    bool cancelled = false);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
  bool SendUpdateSelected();
  void SendNavigation();
  void SetPress(PointerEventData& data, GameObject* go);
  float now() const;

  Engine& engine_;
  std::map<int, PointerEventData> pointers_;
  std::map<int, ClickMemory> clicks_;
  Ref<GameObject> selected_;
  bool already_selecting_ = false;
  bool mouse_seen_ = false;
  bool fresh_ = true;
  glm::vec2 last_mouse_{0.0f};
  std::vector<RaycastResult> scratch_;
};

}  // namespace engine
