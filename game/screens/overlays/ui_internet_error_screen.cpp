/*
 * Runs the overlay's show and hide as tween sequences around one flag, is_active_. Activate sets
 * the flag, and its sequence ends by starting Blink on the routine host; Deactivate clears the
 * flag, and its sequence ends by hiding the object. Blink is not stopped from outside: it reads
 * the flag between fades and ends by itself.
 */
#include "game/screens/overlays/ui_internet_error_screen.h"

#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"

namespace game {

UIInternetErrorScreen::UIInternetErrorScreen() : SystemOverlay(std::string(TemplateName)) {}

UIInternetErrorScreen& UIInternetErrorScreen::Instance() {
  UIInternetErrorScreen& screen = OverlayInstance<UIInternetErrorScreen>();
  screen.EnsureObject();
  return screen;
}

void UIInternetErrorScreen::OnObjectCreated() {
  engine::Transform* root = object_->transform();
  engine::Transform* child = root->childCount() > 0 ? root->GetChild(0) : nullptr;
  loader_image_ = child ? child->gameObject()->GetComponent<engine::Graphic>() : nullptr;
  // A new copy starts hidden, so a flag left over from a lost copy is cleared here; otherwise the
  // Activate that follows Instance() would return at once.
  is_active_ = false;
}

void UIInternetErrorScreen::Activate() {
  if (is_active_) return;
  is_active_ = true;
  if (!EnsureObject()) return;
  SetShown(true);
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  if (background_image_)
    sequence.Append(engine::DOFade(background_image_.Get(), BackgroundAlpha, StepTime));
  if (loader_image_) {
    // A blink cut short by the last hide may have left the icon half faded.
    engine::Tweens::Kill(loader_image_.Get());
    loader_image_->SetAlpha(1.0f);
    // Deactivate shrinks the icon to scale 0, so showing has to bring it back to 1.
    sequence.Append(engine::DOScale(loader_image_->transform(), 1.0f, StepTime)
                        .SetEase(engine::Ease::OutBounce));
  }
  sequence.AppendCallback([this] {
    if (is_active_) StartHostRoutine(blink_, Blink());
  });
  ReplaceSequence(sequence);
}

void UIInternetErrorScreen::Deactivate() {
  if (!is_active_) return;
  is_active_ = false;
  if (!object_) return;
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  if (loader_image_)
    sequence.Append(
        engine::DOScale(loader_image_->transform(), 0.0f, StepTime).SetEase(engine::Ease::InBack));
  if (background_image_) sequence.Append(engine::DOFade(background_image_.Get(), 0.0f, StepTime));
  // With both images present the object is hidden after 0.2 + 0.2 + 1.0 = 1.4 s.
  sequence.AppendInterval(HideDelay).AppendCallback([this] {
    if (!is_active_) SetShown(false);
  });
  ReplaceSequence(sequence);
}

engine::Routine UIInternetErrorScreen::Blink() {
  while (is_active_ && loader_image_) {
    // Each fade runs to its end before the wait: a 3 s cycle.
    engine::DOFade(loader_image_.Get(), 0.0f, BlinkFade);
    co_await engine::WaitForSeconds{BlinkFade + BlinkWait};
    // The overlay may have been hidden or its icon destroyed during the 1.5 s wait.
    if (!is_active_ || !loader_image_) break;
    engine::DOFade(loader_image_.Get(), 1.0f, BlinkFade);
    co_await engine::WaitForSeconds{BlinkFade + BlinkWait};
  }
}

}  // namespace game
