/*
 * Fades the background and scales the spinner in or out as one tween sequence per call, then hands
 * it to ReplaceSequence. Both directions share is_active_, which the sequence callbacks and the
 * Spin routine read at the moment they run rather than when they were set up.
 */
#include "game/screens/overlays/ui_playfab_load_screen.h"

#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"

namespace game {

UIPlayfabLoadScreen::UIPlayfabLoadScreen() : SystemOverlay(std::string(TemplateName)) {}

UIPlayfabLoadScreen& UIPlayfabLoadScreen::Instance() {
  UIPlayfabLoadScreen& screen = OverlayInstance<UIPlayfabLoadScreen>();
  screen.EnsureObject();
  return screen;
}

void UIPlayfabLoadScreen::OnObjectCreated() {
  engine::Transform* root = object_->transform();
  // A template without children leaves loader_ null; the overlay then only fades its background,
  // and Spin ends at once.
  loader_ = root->childCount() > 0 ? root->GetChild(0) : nullptr;
  is_active_ = false;
}

void UIPlayfabLoadScreen::Activate() {
  is_active_ = true;
  if (!EnsureObject()) return;
  SetShown(true);
  if (background_image_) background_image_->raycastTarget = true;
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  if (background_image_)
    sequence.Append(engine::DOFade(background_image_.Get(), BackgroundAlpha, StepTime));
  if (loader_)
    sequence.Append(
        engine::DOScale(loader_.Get(), 1.0f, StepTime).SetEase(engine::Ease::OutBounce));
  // Turning starts after the two 0.2 s steps, so 0.4 s in, and only if Deactivate has not cleared
  // the flag by then.
  sequence.AppendCallback([this] {
    if (is_active_) StartHostRoutine(spinner_, Spin());
  });
  ReplaceSequence(sequence);
}

void UIPlayfabLoadScreen::Deactivate() {
  is_active_ = false;
  if (!object_) return;
  // Input goes back to the screens below at once; the fade-out is only a look.
  if (background_image_) background_image_->raycastTarget = false;
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  if (loader_)
    sequence.Append(engine::DOScale(loader_.Get(), 0.0f, StepTime).SetEase(engine::Ease::InBack));
  if (background_image_) sequence.Append(engine::DOFade(background_image_.Get(), 0.0f, StepTime));
  sequence.AppendInterval(HideDelay).AppendCallback([this] {
    // Tested again after the wait, so an overlay that is active again by then stays on.
    if (!is_active_) SetShown(false);
  });
  ReplaceSequence(sequence);
}

engine::Routine UIPlayfabLoadScreen::Spin() {
  // Clearing is_active_ is enough to end the loop, at its next wake-up. Five steps of -72 degrees
  // make a full turn in 0.5 s.
  while (is_active_ && loader_) {
    loader_->Rotate(glm::vec3(0.0f, 0.0f, SpinStep));
    co_await engine::WaitForSeconds{SpinWait};
  }
}

}  // namespace game
