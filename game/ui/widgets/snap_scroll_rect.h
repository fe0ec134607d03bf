#pragma once
// Makes a scroll view of equal items come to rest on an item after each drag: the nearest
// one, or the next one in the drag's direction when the drag stayed on its item but moved
// fast enough. SnapTo moves to an item by index. The scroll view's inertia is switched off.
#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace game {

class SnapScrollRect : public engine::MonoBehaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  SnapScrollRect() = default;
  SnapScrollRect(const SnapScrollRect& other);

  float velocityTrigger = 0.05f;
  float time = 1.0f;
  engine::Ease ease = engine::Ease::OutExpo;

  float ScrollValue() const;
  void SetScrollValue(float value);
  int ItemCount() const;
  void RefreshItemCount();
  void SnapTo(int itemIndex);
  void SmoothScroll(float target);
  // The item of a scroll value: R(value x (count - 1)).
  int IndexOf(float value) const;

  engine::Event<int> OnItemCentered;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::ScrollRect* Scroll();
  engine::Ref<engine::ScrollRect> scroll_rect_;
  engine::Tween tweener_;
  float step_factor_ = 1.0f;
  int item_count_ = 0;
  int start_index_ = 0;
  float last_value_ = 0.0f;
  float velocity_ = 0.0f;
};

}  // namespace game
