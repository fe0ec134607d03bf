/*
 * Forwards the events of the animated window on the same object to the screen's virtual
 * operations, so a subclass reacts by overriding them.
 */
#include "game/ui/windows/ui_base_window.h"

namespace game {

void UIBaseScreen::Awake() {
  window_ = GetComponent<UIAnimatedWindow>();
  UIAnimatedWindow* w = window_.Get();
  if (!w) {
    engine::Debug::LogError(
        "[UIBaseScreen] '" + name() + "' needs a UIAnimatedWindow on its object", this);
    // Without a window the screen's Show and Hide do nothing, since both test window_.
    return;
  }
  w->OnInit.Add(this, [this](UIWindow* s) { Init(s); });
  w->OnShowStarted.Add(this, [this](UIWindow* s) { ShowStarted(s); });
  w->OnShow.Add(this, [this](UIWindow* s) { ShowCompleted(s); });
  w->OnHideStarted.Add(this, [this](UIWindow* s) { HideStarted(s); });
  w->OnHide.Add(this, [this](UIWindow* s) { HideCompleted(s); });
}

}  // namespace game
