/*
 * Counts taps in OnPointerClick and judges them in Update, which either completes the sequence or,
 * once the interval has run out, starts the next window from zero. Taps count after both Init and
 * SetIsEnabled(true) have been called, in either order.
 */
#include "game/ui/widgets/keypad/press_sequence.h"

#include "engine/runtime/time.h"
#include "game/ui/widgets/keypad/ui_number_keyboard.h"

namespace game {

void PressSequence::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("clickCount", clickCount);
  v.Field("interval", interval);
}

void PressSequence::Init() {
  initialized_ = true;
  DoReset();
}

void PressSequence::SetIsEnabled(bool enabled) {
  is_enabled_ = enabled;
  DoReset();
}

void PressSequence::DoReset() {
  current_click_count_ = 0;
  current_time_ = 0.0f;
}

void PressSequence::OnPointerClick(engine::PointerEventData&) {
  if (initialized_ && is_enabled_) ++current_click_count_;
}

void PressSequence::Update() {
  if (!initialized_ || !is_enabled_) return;
  // Checked before the time is added, so a last tap in the window's final frame still completes
  // the sequence.
  if (current_click_count_ >= clickCount) {
    OnSequenceCompleted();
    return;
  }
  current_time_ += engine::Time::unscaledDeltaTime();
  if (current_time_ >= interval) DoReset();
}

void PressSequence::OnSequenceCompleted() {
  DoReset();
  DoAction();
}

void ExitSequence::Fields(engine::FieldVisitor& v) {
  PressSequence::Fields(v);
  v.Field("keyboard", keyboard);
}

void ExitSequence::Start() {
  if (UINumberKeyboardExit* k = keyboard.Get())
    if (UIAnimatedWindow* w = k->Window())
      w->OnHide.Add(this, [this](UIWindow*) { SetIsEnabled(true); });
}

void ExitSequence::DoAction() {
  // Switched off before the keypad opens; the OnHide handler added in Start switches it on again.
  SetIsEnabled(false);
  if (UINumberKeyboardExit* k = keyboard.Get()) k->Show();
}

}  // namespace game
