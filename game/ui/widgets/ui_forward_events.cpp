/*
 * Keeps one counter per event kind and, when an event arrives, replays it on the target as many
 * times as that counter says. Start fills the counters from the triggers list, and AddTrigger
 * raises them later for kinds outside the list. Each event override only names its kind and
 * handler method; Forward does the lookup and the calls, so a kind with a zero counter is dropped
 * there.
 */
#include "game/ui/widgets/ui_forward_events.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "game/foundation/extensions/scene_object_extensions.h"

namespace game {

// The counters are left out of the copy on purpose: they start at zero and the copy's own Start
// fills them from the copied triggers. Copying them as well would forward each listed kind twice.
UIForwardEvents::UIForwardEvents(const UIForwardEvents& other)
    : MonoBehaviour(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerClickHandler(other),
      IDragHandler(other),
      IDropHandler(other),
      IScrollHandler(other),
      IUpdateSelectedHandler(other),
      ISelectHandler(other),
      IDeselectHandler(other),
      IMoveHandler(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IEndDragHandler(other),
      ISubmitHandler(other),
      ICancelHandler(other),
      triggers(other.triggers),
      target_(other.target_) {}

void UIForwardEvents::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("target", target_);
  v.Field("triggers", triggers);
}

void UIForwardEvents::Start() {
  // Goes to AddForwarding directly, because AddTrigger skips whatever is in this list. A kind
  // listed twice is counted twice.
  for (EventTriggerType kind : triggers) AddForwarding(kind);
}

bool UIForwardEvents::Contains(EventTriggerType kind) const {
  return std::find(triggers.begin(), triggers.end(), kind) != triggers.end();
}

void UIForwardEvents::AddTrigger(EventTriggerType kind) {
  // Contains looks at the triggers list, not at the counters, and nothing is appended to the list
  // here. A listed kind is therefore left to Start, while an unlisted one passes this test on
  // every call.
  if (!Contains(kind)) AddForwarding(kind);
}

void UIForwardEvents::AddTriggerRange(const std::vector<EventTriggerType>& kinds) {
  for (EventTriggerType kind : kinds) AddTrigger(kind);
}

int UIForwardEvents::Forwardings(EventTriggerType kind) const {
  // A negative value turns into a huge unsigned one, so the single upper bound test rejects both
  // ends.
  const auto i = static_cast<std::size_t>(kind);
  return i < forwardings_.size() ? forwardings_[i] : 0;
}

void UIForwardEvents::AddForwarding(EventTriggerType kind) {
  const auto i = static_cast<std::size_t>(kind);
  // Valid kinds are 0 to 16; Count, which is 17, and anything outside the range is logged and
  // ignored.
  if (i >= forwardings_.size()) {
    engine::Debug::LogWarning(std::to_string(static_cast<int>(kind)) + " not implemented");
    return;
  }
  ++forwardings_[i];
}

// Handler is deduced from the method pointer, and that type selects which components of the target
// are called. With a counter of 2 and handlers A and B the calls run A, B, A, B. Without a target
// the event is dropped.
template <class Handler, class Data>
void UIForwardEvents::Forward(EventTriggerType kind, Data& data, void (Handler::*method)(Data&)) {
  engine::GameObject* target = target_.Get();
  if (!target) return;
  for (int n = 0; n < Forwardings(kind); ++n)
    for (Handler* handler : SceneObjectExtensions::GetInterfaces<Handler>(target))
      (handler->*method)(data);
}

// In each override the kind and the method must name the same event: the kind picks the counter,
// the method picks the interface. The event type must equal the handler's parameter type exactly,
// or the template does not deduce.
void UIForwardEvents::OnPointerEnter(engine::PointerEventData& e) {
  Forward(EventTriggerType::PointerEnter, e, &IPointerEnterHandler::OnPointerEnter);
}
void UIForwardEvents::OnPointerExit(engine::PointerEventData& e) {
  Forward(EventTriggerType::PointerExit, e, &IPointerExitHandler::OnPointerExit);
}
void UIForwardEvents::OnPointerDown(engine::PointerEventData& e) {
  Forward(EventTriggerType::PointerDown, e, &IPointerDownHandler::OnPointerDown);
}
void UIForwardEvents::OnPointerUp(engine::PointerEventData& e) {
  Forward(EventTriggerType::PointerUp, e, &IPointerUpHandler::OnPointerUp);
}
void UIForwardEvents::OnPointerClick(engine::PointerEventData& e) {
  Forward(EventTriggerType::PointerClick, e, &IPointerClickHandler::OnPointerClick);
}
void UIForwardEvents::OnDrag(engine::PointerEventData& e) {
  Forward(EventTriggerType::Drag, e, &IDragHandler::OnDrag);
}
void UIForwardEvents::OnDrop(engine::PointerEventData& e) {
  Forward(EventTriggerType::Drop, e, &IDropHandler::OnDrop);
}
void UIForwardEvents::OnScroll(engine::PointerEventData& e) {
  Forward(EventTriggerType::Scroll, e, &IScrollHandler::OnScroll);
}
void UIForwardEvents::OnUpdateSelected(engine::BaseEventData& e) {
  Forward(EventTriggerType::UpdateSelected, e, &IUpdateSelectedHandler::OnUpdateSelected);
}
void UIForwardEvents::OnSelect(engine::BaseEventData& e) {
  Forward(EventTriggerType::Select, e, &ISelectHandler::OnSelect);
}
void UIForwardEvents::OnDeselect(engine::BaseEventData& e) {
  Forward(EventTriggerType::Deselect, e, &IDeselectHandler::OnDeselect);
}
void UIForwardEvents::OnMove(engine::AxisEventData& e) {
  Forward(EventTriggerType::Move, e, &IMoveHandler::OnMove);
}
void UIForwardEvents::OnInitializePotentialDrag(engine::PointerEventData& e) {
  Forward(EventTriggerType::InitializePotentialDrag, e,
          &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}
void UIForwardEvents::OnBeginDrag(engine::PointerEventData& e) {
  Forward(EventTriggerType::BeginDrag, e, &IBeginDragHandler::OnBeginDrag);
}
void UIForwardEvents::OnEndDrag(engine::PointerEventData& e) {
  Forward(EventTriggerType::EndDrag, e, &IEndDragHandler::OnEndDrag);
}
void UIForwardEvents::OnSubmit(engine::BaseEventData& e) {
  Forward(EventTriggerType::Submit, e, &ISubmitHandler::OnSubmit);
}
void UIForwardEvents::OnCancel(engine::BaseEventData& e) {
  Forward(EventTriggerType::Cancel, e, &ICancelHandler::OnCancel);
}

}  // namespace game
