#pragma once
// Controls that move between windows:
// - UINavigateAction: a click (optionally also the Return key) hides one window and shows
//   another; a busy window is left alone.
// - UIReturnAction: the back key hides the window on its own object, once it is shown and
//   settled, and may show another window.
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"
#include "game/ui/windows/ui_window.h"

namespace game {

class UINavigateAction : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<UIAnimatedWindow> windowToShow;
  engine::Ref<UIAnimatedWindow> windowToHide;
  // Change the windows without animation.
  bool immediate = false;
  // The Return key also runs the action (when the change makes sense: see Update).
  bool returnKeyEnabled = false;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void Run();
};

class UIReturnAction : public engine::MonoBehaviour {
 public:
  engine::Ref<UIAnimatedWindow> windowToShow;
  bool immediate = false;

  void SetWindowToShow(UIAnimatedWindow* w) { windowToShow = w; }
  UIAnimatedWindow* window() const { return window_.Get(); }
  virtual void DoHide();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<UIAnimatedWindow> window_;
};

}  // namespace game
