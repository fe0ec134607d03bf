/*
 * Turns clicks and key releases into Show and Hide calls on animated windows. The navigate action
 * asks one window to hide and then another to show; the return action hides the window found on
 * its own object and can then show a second one. Both show through one helper that picks the
 * animated or the instant call, and both key handlers check the windows' state before they act.
 */
#include "game/ui/windows/ui_window_actions.h"

#include "engine/core/debug.h"
#include "engine/runtime/input.h"

namespace game {

namespace {
void Change(UIAnimatedWindow* w, bool show, bool immediate) {
  if (show)
    immediate ? w->Show(0.0f, 0.0f) : w->Show();
  else
    immediate ? w->Hide(0.0f, 0.0f) : w->Hide();
}
}  // namespace

// [SECTION] Navigate -------------------------------------------------------------------------

void UINavigateAction::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("windowToShow", windowToShow);
  v.Field("windowToHide", windowToHide);
  v.Field("immediate", immediate);
  v.Field("returnKeyEnabled", returnKeyEnabled);
}

void UINavigateAction::OnPointerClick(engine::PointerEventData&) {
  Run();
}

void UINavigateAction::Run() {
  // Each window is tested on its own: a busy windowToHide stays up while windowToShow still opens,
  // and an unset reference is skipped.
  if (UIAnimatedWindow* w = windowToHide.Get(); w && !w->IsBusy()) Change(w, false, immediate);
  if (UIAnimatedWindow* w = windowToShow.Get(); w && !w->IsBusy()) Change(w, true, immediate);
}

void UINavigateAction::Update() {
  if (!returnKeyEnabled || !engine::Input::GetKeyUp(engine::KeyCode::Return)) return;
  // Only from a settled state: the window to show is away, the window to hide is shown.
  if (UIAnimatedWindow* w = windowToShow.Get(); w && (w->IsVisible() || w->IsAnimating())) return;
  // An unset window does not block the key: with just windowToHide set, Return needs that window
  // alone to be visible and still.
  if (UIAnimatedWindow* w = windowToHide.Get(); w && (!w->IsVisible() || w->IsAnimating())) return;
  Run();
}

// [SECTION] Return ---------------------------------------------------------------------------

void UIReturnAction::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("windowToShow", windowToShow);
  v.Field("immediate", immediate);
}

void UIReturnAction::Awake() {
  window_ = GetComponent<UIAnimatedWindow>();
  if (!window_)
    engine::Debug::LogError(
        "[UIReturnAction] '" + name() + "' needs a UIAnimatedWindow on its object", this);
}

void UIReturnAction::DoHide() {
  // Hides with the window's own timing even when immediate is set; that flag reaches just the
  // window to show.
  if (UIAnimatedWindow* w = window_.Get()) w->Hide();
  if (UIAnimatedWindow* w = windowToShow.Get()) Change(w, true, immediate);
}

void UIReturnAction::Update() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  UIAnimatedWindow* w = window_.Get();
  if (w && !w->IsBusy() && w->IsVisible() && !w->IsAnimating()) DoHide();
}

}  // namespace game
