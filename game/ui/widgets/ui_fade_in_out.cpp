/*
 * Each fade is a tween on the canvas group, and its follow-up work runs in a completion callback.
 * The end of a fade-in raises its event and, while fullAnim is set, chains straight into the
 * fade-out, whose end clears fullAnim again.
 */
#include "game/ui/widgets/ui_fade_in_out.h"

#include "engine/ui/ui_tweens.h"

namespace game {

void UIFadeInOut::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("animTime", animTime);
  v.Field("fullAnim", fullAnim);
}

void UIFadeInOut::Awake() {
  group_ = GetComponent<engine::CanvasGroup>();
  if (!group_) group_ = gameObject()->AddComponent<engine::CanvasGroup>();
  group_->interactable = false;
  group_->SetAlpha(0.0f);
}

void UIFadeInOut::FadeInOut() {
  fullAnim = true;
  FadeIn();
}

void UIFadeInOut::FadeIn() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  engine::CanvasGroup* group = group_.Get();
  if (!group) return;
  // The callback holds a Ref and tests it, so a tween that outlives this component ends without
  // touching it.
  engine::DOFade(group, 1.0f, animTime).OnComplete([self = engine::Ref<UIFadeInOut>(this)] {
    if (self) self->OnFadeInComplete();
  });
}

void UIFadeInOut::FadeOut() {
  engine::CanvasGroup* group = group_.Get();
  if (!group) return;
  group->interactable = false;
  engine::DOFade(group, 0.0f, animTime).OnComplete([self = engine::Ref<UIFadeInOut>(this)] {
    if (self) self->OnFadeOutComplete();
  });
}

void UIFadeInOut::Stop() {
  if (engine::CanvasGroup* group = group_.Get()) engine::Tweens::Kill(group);
}

void UIFadeInOut::OnFadeInComplete() {
  if (engine::CanvasGroup* group = group_.Get()) group->interactable = true;
  CallFadeInHandler();
  if (fullAnim) FadeOut();
}

void UIFadeInOut::OnFadeOutComplete() {
  // Handlers run first, while the object is still active and fullAnim still has its old value.
  CallFadeOutHandler();
  fullAnim = false;
  gameObject()->SetActive(false);
}

}  // namespace game
