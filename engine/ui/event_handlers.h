#pragma once
// Interfaces a component implements to receive UI events. The event system finds them on the
// components of an object by their type; only enabled components of active objects receive.
#include "engine/ui/event_data.h"

namespace engine {

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

#define MONSTER_UI_HANDLER(Name, Method, Data)      \
  class Name : public virtual IEventSystemHandler { \
   public:                                          \
    virtual void Method(Data& eventData) = 0;       \
  };

MONSTER_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
MONSTER_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
MONSTER_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
MONSTER_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
MONSTER_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
MONSTER_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
MONSTER_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
MONSTER_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
MONSTER_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
MONSTER_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
MONSTER_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
MONSTER_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
MONSTER_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
MONSTER_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
MONSTER_UI_HANDLER(IMoveHandler, OnMove, AxisEventData)
MONSTER_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
MONSTER_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData)

#undef MONSTER_UI_HANDLER

}  // namespace engine
