#pragma once
// Controls the player can interact with, and the button.
//
// A selectable is interactable when its own flag is set and every canvas group above it allows
// interaction (CanvasGroup.interactable); only then does it react to pointers and keys.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

  Selectable() = default;
  // A copy keeps the settings; pointer, press and selection state belong to the original.
  Selectable(const Selectable& other)
      : Behaviour(other),
        IPointerDownHandler(other),
        IPointerUpHandler(other),
        IPointerEnterHandler(other),
        IPointerExitHandler(other),
        ISelectHandler(other),
        IDeselectHandler(other),
        IMoveHandler(other),
        targetGraphic(other.targetGraphic),
        navigation(other.navigation),
        selectOnUp(other.selectOnUp),
        selectOnDown(other.selectOnDown),
        selectOnLeft(other.selectOnLeft),
        selectOnRight(other.selectOnRight),
        interactable_(other.interactable_) {}

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The own flag and every canvas group above.
  virtual bool IsInteractable() const;
  bool IsActive() const { return isActiveAndEnabled(); }

  Ref<Graphic> targetGraphic;
  NavigationMode navigation = NavigationMode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointer_inside_; }
  bool isPointerDown() const { return pointer_down_; }
  bool hasSelection() const { return has_selection_; }

  // Makes this the event system's selected object.
  virtual void Select();
  Selectable* FindSelectable(glm::vec2 direction) const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;

  RectTransform* rectTransform() const;
  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pointer_inside_ = false;
  bool pointer_down_ = false;
  bool has_selection_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  using ButtonClickedEvent = UIEvent<>;
  ButtonClickedEvent onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  // Clicks from code (does nothing while not interactable or inactive).
  void Press();
};

}  // namespace engine
