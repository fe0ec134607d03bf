#pragma once
// Forwards UI events that reach its object to every component of `target` that handles them
// (in component order), for the event kinds it forwards. The kinds listed in `triggers` are
// added at the first frame; AddTrigger adds one more forwarding of a kind not listed (a kind
// added twice is forwarded twice).
#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"

namespace game {

class UIForwardEvents : public engine::MonoBehaviour,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IDragHandler,
                        public engine::IDropHandler,
                        public engine::IScrollHandler,
                        public engine::IUpdateSelectedHandler,
                        public engine::ISelectHandler,
                        public engine::IDeselectHandler,
                        public engine::IMoveHandler,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IBeginDragHandler,
                        public engine::IEndDragHandler,
                        public engine::ISubmitHandler,
                        public engine::ICancelHandler {
 public:
  // The UI event system's per-object kinds, in this order.
  enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Submit,
    Cancel,
    Count
  };

  UIForwardEvents() = default;
  UIForwardEvents(const UIForwardEvents& other);

  std::vector<EventTriggerType> triggers;
  engine::GameObject* Target() const { return target_.Get(); }
  void SetTarget(engine::GameObject* target) { target_ = target; }

  bool Contains(EventTriggerType kind) const;
  void AddTrigger(EventTriggerType kind);
  void AddTriggerRange(const std::vector<EventTriggerType>& kinds);
  // How many forwardings of the kind are in place.
  int Forwardings(EventTriggerType kind) const;

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnDrop(engine::PointerEventData& e) override;
  void OnScroll(engine::PointerEventData& e) override;
  void OnUpdateSelected(engine::BaseEventData& e) override;
  void OnSelect(engine::BaseEventData& e) override;
  void OnDeselect(engine::BaseEventData& e) override;
  void OnMove(engine::AxisEventData& e) override;
  void OnInitializePotentialDrag(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnSubmit(engine::BaseEventData& e) override;
  void OnCancel(engine::BaseEventData& e) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void AddForwarding(EventTriggerType kind);
  template <class Handler, class Data>
  void Forward(EventTriggerType kind, Data& data, void (Handler::*method)(Data&));

  engine::Ref<engine::GameObject> target_;
  std::array<int, static_cast<std::size_t>(EventTriggerType::Count)> forwardings_{};
};

}  // namespace game
