/*
 * Turns touch, mouse and key state into events on the objects under each pointer and on the
 * selected object. For a live pointer, Process raycasts first, then handles press and release,
 * then hover and drag, because the later steps read the hit and the handlers stored by the earlier
 * ones. Pointer state persists in pointers_ between calls, keyed by finger id or -1 for the mouse.
 * Handlers run in the middle of these steps and may destroy objects, so targets are kept as
 * handles and read again after calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

GameObject* BaseEventData::selectedObject() const {
  return event_system_ ? event_system_->currentSelectedGameObject() : nullptr;
}

EventSystem* EventSystem::current() {
  Engine* e = Engine::Current();
  return e ? &e->Service<EventSystem>() : nullptr;
}

float EventSystem::now() const {
  return static_cast<float>(engine_.time().unscaledTime);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* data) {
  // The flag stays set until both events have run, so a selection made from inside OnDeselect or
  // OnSelect is refused instead of recursing.
  if (already_selecting_) {
    Debug::LogError("SetSelectedGameObject: already selecting an object; call it again later");
    return;
  }
  if (go == selected_.Get()) return;
  already_selecting_ = true;
  BaseEventData local(this);
  BaseEventData& d = data ? *data : local;
  GameObject* old = selected_.Get();
  // Stored before the deselect event, so OnDeselect handlers already see the new selection.
  selected_ = Ref<GameObject>(go);
  ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(d); });
  // If OnDeselect destroyed the new object, the handle no longer matches and no select event is
  // sent.
  if (selected_.Get() == go)
    ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(d); });
  already_selecting_ = false;
}

// [SECTION] Raycasts -------------------------------------------------------------------------

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
  results.clear();
  CanvasRegistry* registry = CanvasRegistry::Current();
  if (!registry) return;
  std::vector<GraphicRaycaster*> casters = registry->raycasters();
  struct Keyed {
    RaycastResult r;
    bool overlay;
    int module;
    int order;
  };
  std::vector<Keyed> keyed;
  for (std::size_t m = 0; m < casters.size(); ++m) {
    GraphicRaycaster* caster = casters[m];
    if (!caster->isActiveAndEnabled()) continue;
    // Entries from this mark on belong to the current caster; the resize below drops them again
    // and leaves the shared buffer as it was found.
    std::size_t before = scratch_.size();
    caster->Raycast(data.position, scratch_, fresh_);
    bool overlay = caster->isOverlay();
    for (std::size_t i = before; i < scratch_.size(); ++i)
      keyed.push_back({scratch_[i], overlay, static_cast<int>(m), static_cast<int>(keyed.size())});
    scratch_.resize(before);
  }
  // Overlays above camera and world canvases, then sorting order, then the later canvas, then
  // draw order within a canvas, then distance.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // Each key decides only when those before it are equal: between two overlays, order 5 beats
    // order 2 even at depth 0 against 90. Complete ties keep the order in which they were
    // collected, as the sort is stable.
    if (a.overlay != b.overlay) return a.overlay;
    if (a.r.sortingOrder != b.r.sortingOrder) return a.r.sortingOrder > b.r.sortingOrder;
    if (a.module != b.module) return a.module > b.module;
    if (a.r.depth != b.r.depth) return a.r.depth > b.r.depth;
    return a.r.distance < b.r.distance;
  });
  results.reserve(keyed.size());
  for (auto& k : keyed) {
    k.r.index = static_cast<int>(results.size());
    results.push_back(k.r);
  }
}

void EventSystem::Raycast(PointerEventData& data, bool fresh) {
  // The flag reaches RaycastAll through a member and returns to true afterwards, so direct
  // RaycastAll calls pass true while the pointer passes in Process ask for false.
  fresh_ = fresh;
  std::vector<RaycastResult> results;
  RaycastAll(data, results);
  fresh_ = true;
  data.pointerCurrentRaycast.Clear();
  // Takes the topmost hit whose object still exists; without one the cleared result stands for no
  // hit.
  for (const auto& r : results)
    if (r.gameObject) {
      data.pointerCurrentRaycast = r;
      break;
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second.pointerEnter);
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

// [SECTION] Frame processing -----------------------------------------------------------------

void EventSystem::OnInput() {
  if (!processEvents) return;
  Process();
}

void EventSystem::Process() {
  // A selected object that used this frame's keys (a text field) keeps them from navigation.
  bool keysUsed = SendUpdateSelected();
  const InputState& input = engine_.input();

  // Touches, one pointer per finger.
  std::vector<Touch> touches = input.touches();
  for (const Touch& touch : touches) {
    bool created = pointers_.find(touch.fingerId) == pointers_.end();
    PointerEventData& data =
        pointers_.try_emplace(touch.fingerId, PointerEventData(this)).first->second;
    if (created) {
      data.pointerId = touch.fingerId;
      // The pointer entry was erased when this finger lifted, so the click history comes from
      // clicks_ to let a second tap count on from the first.
      auto mem = clicks_.find(touch.fingerId);
      if (mem != clicks_.end()) {
        data.lastPress = mem->second.lastPress;
        data.clickTime = mem->second.clickTime;
        data.clickCount = mem->second.clickCount;
      }
    }
    data.Reset();
    // A finger not tracked yet counts as pressed whatever its phase, so a missed Began still
    // starts a press.
    bool pressed = created || touch.phase == TouchPhase::Began;
    bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (pressed) data.position = touch.position;
    // Must come before the position is overwritten: moving from (10, 10) to (14, 10) gives (4, 0),
    // while a press gives zero.
    data.delta = pressed ? glm::vec2(0.0f) : touch.position - data.position;
    data.position = touch.position;
    data.scrollDelta = glm::vec2(0.0f);
    data.button = InputButton::Left;
    Raycast(data, false);
    // A cancelled touch (the system took it) ends its press and drag without a click or drop.
    bool cancelled = touch.phase == TouchPhase::Canceled;
    if (cancelled && !pressed) data.eligibleForClick = false;
    ProcessPress(data, pressed && !cancelled, released, true, cancelled);
    if (!released) {
      ProcessMove(data);
      ProcessDrag(data);
    } else {
      // Remembered for a multi-tap by the same finger id; stale entries go (some platforms
      // hand out a new id for every touch).
      float t = now();
      std::erase_if(clicks_,
                    [&](const auto& kv) { return t - kv.second.clickTime > multiClickTime; });
      // Written after the sweep because clickTime is the time of the press: a touch held longer
      // than multiClickTime would otherwise be swept at once. The release has normally moved
      // pointerPress into lastPress by now, hence the fallback.
      clicks_[touch.fingerId] = {data.pointerPress ? data.pointerPress : data.lastPress,
                                 data.clickTime, data.clickCount};
      // Ends the life of data, which refers into the map.
      pointers_.erase(touch.fingerId);
    }
  }
  // Fingers whose touch vanished without an end (the input was reset): release them.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    int id = it->first;
    // Negative ids are the mouse's, which has no touch to match and must survive this loop.
    bool live = id < 0 || std::any_of(touches.begin(), touches.end(),
                                      [&](const Touch& t) { return t.fingerId == id; });
    if (live) {
      ++it;
      continue;
    }
    // No new raycast is made, so the release acts on the last stored hit.
    ProcessPress(it->second, false, true, true);
    it = pointers_.erase(it);
  }

  // The mouse, once it has been used.
  glm::vec2 mouse = input.mousePosition();
  // Until then no mouse pointer exists, so a cursor that was never used hovers nothing.
  if (!mouse_seen_ && (mouse != last_mouse_ || input.GetMouseButton(0) ||
                       input.GetMouseButtonUp(0) || input.mouseScrollDelta() != glm::vec2(0.0f)))
    mouse_seen_ = true;
  if (mouse_seen_) {
    bool created = pointers_.find(-1) == pointers_.end();
    PointerEventData& data = pointers_.try_emplace(-1, PointerEventData(this)).first->second;
    data.pointerId = -1;
    data.Reset();
    // Makes the first delta zero instead of a jump from (0, 0).
    if (created) data.position = mouse;
    data.delta = mouse - data.position;
    data.position = mouse;
    data.scrollDelta = input.mouseScrollDelta();
    data.button = InputButton::Left;
    Raycast(data, false);
    ProcessPress(data, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0), false);
    ProcessMove(data);
    ProcessDrag(data);
    if (data.IsScrolling()) {
      GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(
          data.pointerCurrentRaycast.gameObject.Get());
      ExecuteEvents::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
  }
  last_mouse_ = mouse;

  if (sendNavigationEvents && !keysUsed) SendNavigation();
}

// Clearing with null at release records the old object in lastPress, which the next press compares
// to detect a multi-click. A destroyed object reads null and leaves the history as it is.
void EventSystem::SetPress(PointerEventData& data, GameObject* go) {
  if (data.pointerPress.Get() == go) return;
  if (data.pointerPress) data.lastPress = data.pointerPress;
  data.pointerPress = Ref<GameObject>(go);
}

// Only clears the selection, and only when the select handler found for the pressed object is not
// the selected one; selecting the new object is left to handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
  GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (handler != selected_.Get()) SetSelectedGameObject(nullptr, &data);
}

// Runs the press part, the release part or both, so a tap that begins and ends within one frame is
// completed in a single call.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch,
                               bool cancelled) {
  // Handlers may destroy anything, the hit object included: read it through its handle.
  const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    // Set before any handler runs, so OnInitializePotentialDrag can turn the threshold off for
    // this press.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pressEventCamera = nullptr;
    if (GraphicRaycaster* m = data.pointerCurrentRaycast.module; m && over)
      if (Canvas* c = m->canvas()) data.pressEventCamera = c->eventCamera();
    // Comes before the pointer-down event, so a selection made in OnPointerDown is not cleared
    // again.
    DeselectIfSelectionChanged(over.Get(), data);
    // A finger has no hover before it lands, so its enter events are sent here, ahead of pointer
    // down.
    if (touch && data.pointerEnter != over) HandlePointerExitAndEnter(data, over.Get());

    Ref<GameObject> pressedRef = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Lets an object with just a click handler take the press; the release clicks only if
    // pointerPress equals the click handler.
    if (!pressedRef)
      pressedRef =
          Ref<GameObject>(ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get()));
    float time = now();
    // Three quick presses on one object count 1, 2, 3; a pause of multiClickTime or another object
    // starts again at 1. The interval runs from press to press, as clickTime is renewed each time.
    if (pressedRef && pressedRef == data.lastPress) {
      data.clickCount = time - data.clickTime < multiClickTime ? data.clickCount + 1 : 1;
    } else {
      data.clickCount = 1;
    }
    data.clickTime = time;
    // Follows the comparison above, because replacing pointerPress can overwrite lastPress.
    SetPress(data, pressedRef.Get());
    data.rawPointerPress = over;
    data.pointerClick = pressedRef;
    // Only a candidate so far: ProcessDrag begins the drag once the pointer has moved far enough.
    data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over.Get()));
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.Get(),
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  }
  if (released) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    // Pressing a button and sliding off before the release sends pointer up but no click, as the
    // handler under the pointer then differs.
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
      ExecuteEvents::Execute<IPointerClickHandler>(
          data.pointerPress.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // Needs a drag that really began. The drop goes to what is under the pointer and comes before
    // pointerDrag is cleared, so its handler can still read what was dragged.
    if (data.pointerDrag && data.dragging && !cancelled)
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(over.Get(),
                                                    [&](IDropHandler& h) { h.OnDrop(data); });
    data.eligibleForClick = false;
    SetPress(data, nullptr);
    data.rawPointerPress.Reset();
    data.pointerClick.Reset();
    // Sent for cancelled drags too, so a drag that began is also ended. The handle is tested again
    // because a drop handler may have destroyed the object.
    if (data.pointerDrag && data.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                              [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag.Reset();
    if (touch) {
      HandlePointerExitAndEnter(data, nullptr);
    } else if (data.pointerEnter != over) {
      // The mouse may have been captured by the drag: hover what is under it now.
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, over.Get());
    }
  }
}

void EventSystem::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  // A pointer that holds still sends no drag events, even in the middle of a drag.
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging) {
    glm::vec2 d = data.pressPosition - data.position;
    float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares, which needs no root: with a threshold of 10, an offset of (6, 8) gives 100
    // >= 100 and starts the drag.
    if (!data.useDragThreshold || d.x * d.x + d.y * d.y >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(),
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // When the drag belongs to another object than the press, such as a list scrolled by one of its
  // buttons, the press ends early with pointer up and can no longer click. If both are the same
  // object, the press is kept.
  if (data.pointerPress != data.pointerDrag) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    SetPress(data, nullptr);
    data.rawPointerPress.Reset();
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(),
                                       [&](IDragHandler& h) { h.OnDrag(data); });
}

// Hover covers the object and its ancestors. Moving from Panel/A/Icon to Panel/B exits Icon, then
// A, and enters B, while Panel gets no event.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* enterObject) {
  const Ref<GameObject> target(enterObject);
  GameObject* newEnter = enterObject;
  // With one side missing there is no shared ancestor to spare, so everything hovered exits. This
  // also covers a hovered object that was destroyed: its handle reads null, yet surviving
  // ancestors in the list still get their exit.
  if (!newEnter || !data.pointerEnter) {
    auto hovered = data.hovered;
    data.hovered.clear();
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(
          h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    if (!target) {
      data.pointerEnter.Reset();
      return;
    }
    newEnter = target.Get();
  }
  if (data.pointerEnter.Get() == newEnter) return;

  // The lowest common ancestor of the old and the new object receives neither.
  auto chain = [](GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      out.push_back(t->gameObject());
    return out;
  };
  std::vector<GameObject*> oldChain = chain(data.pointerEnter.Get());
  std::vector<GameObject*> newChain = chain(newEnter);
  GameObject* common = nullptr;
  for (GameObject* a : oldChain)
    if (std::find(newChain.begin(), newChain.end(), a) != newChain.end()) {
      common = a;
      break;
    }
  // Collected as handles before the first event, since one exit handler may destroy objects
  // further up the chain.
  std::vector<Ref<GameObject>> exits;
  for (GameObject* go : oldChain) {
    if (go == common) break;
    exits.emplace_back(go);
  }
  for (auto& e : exits) {
    std::erase(data.hovered, e);
    ExecuteEvents::Execute<IPointerExitHandler>(
        e.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
  }
  // An exit handler may have destroyed the new object or its parents.
  if (!target) {
    data.pointerEnter.Reset();
    return;
  }
  // Changed between the two rounds, so exit handlers still see the old object and enter handlers
  // see the new one.
  data.pointerEnter = target;
  // Walked again because exit handlers may have changed the parents; the earlier raw pointers are
  // not reused, and common is only compared by address.
  newChain = chain(target.Get());
  std::vector<Ref<GameObject>> enters;
  for (GameObject* go : newChain) {
    if (go == common) break;
    enters.emplace_back(go);
  }
  for (auto& e : enters) {
    data.hovered.push_back(e);
    ExecuteEvents::Execute<IPointerEnterHandler>(
        e.Get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
  }
}

bool EventSystem::SendUpdateSelected() {
  if (!selected_) return false;
  BaseEventData data(this);
  ExecuteEvents::Execute<IUpdateSelectedHandler>(
      selected_.Get(), [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
  // A handler claims the keys by calling Use() on the event, which makes Process skip navigation.
  return data.used();
}

void EventSystem::SendNavigation() {
  GameObject* go = selected_.Get();
  if (!go) return;
  const InputState& input = engine_.input();
  AxisEventData axis(this);
  // One move at most per call: if several arrows go down together, left wins, then right, up and
  // down.
  if (input.GetKeyDown(KeyCode::LeftArrow))
    axis.moveDir = MoveDirection::Left, axis.moveVector = {-1, 0};
  else if (input.GetKeyDown(KeyCode::RightArrow))
    axis.moveDir = MoveDirection::Right, axis.moveVector = {1, 0};
  else if (input.GetKeyDown(KeyCode::UpArrow))
    axis.moveDir = MoveDirection::Up, axis.moveVector = {0, 1};
  else if (input.GetKeyDown(KeyCode::DownArrow))
    axis.moveDir = MoveDirection::Down, axis.moveVector = {0, -1};
  if (axis.moveDir != MoveDirection::None)
    ExecuteEvents::Execute<IMoveHandler>(go, [&](IMoveHandler& h) { h.OnMove(axis); });
  // Read again after each event, since OnMove may change the selection; Return in the same frame
  // then submits the newly selected object.
  go = selected_.Get();
  BaseEventData data(this);
  if (go && input.GetKeyDown(KeyCode::Return))
    ExecuteEvents::Execute<ISubmitHandler>(go, [&](ISubmitHandler& h) { h.OnSubmit(data); });
  go = selected_.Get();
  if (go && input.GetKeyDown(KeyCode::Escape))
    ExecuteEvents::Execute<ICancelHandler>(go, [&](ICancelHandler& h) { h.OnCancel(data); });
}

}  // namespace engine
