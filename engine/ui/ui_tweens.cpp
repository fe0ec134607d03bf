/*
 * Builds tweens for UI objects: fades and colours go to the templates from shortcuts.h, while
 * position and size tweens are put together here from a getter and a setter.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween DOFade(Graphic* target, float endAlpha, float duration) {
  // The explicit template argument matters: a plain DOFade(target, ...) would pick this very
  // overload and recurse without end.
  return DOFade<Graphic>(target, endAlpha, duration);
}

Tween DOColor(Graphic* target, glm::vec4 endColor, float duration) {
  return DOColor<Graphic>(target, endColor, duration);
}

Tween DOFade(CanvasGroup* target, float endAlpha, float duration) {
  return DOFade<CanvasGroup>(target, endAlpha, duration);
}

Tween DOAnchorPos(RectTransform* target, glm::vec2 end, float duration) {
  // The lambdas outlive this call, so they hold a Ref and test it, not the raw pointer.
  Ref<RectTransform> ref(target);
  return Tweens::To<glm::vec2>([ref] { return ref ? ref->anchoredPosition() : glm::vec2(0.0f); },
                               [ref](glm::vec2 p) {
                                 if (ref) ref->SetAnchoredPosition(p);
                               },
                               end, duration)
      .SetTarget(target);
}

Tween DOSizeDelta(RectTransform* target, glm::vec2 end, float duration) {
  Ref<RectTransform> ref(target);
  return Tweens::To<glm::vec2>([ref] { return ref ? ref->sizeDelta() : glm::vec2(0.0f); },
                               [ref](glm::vec2 s) {
                                 if (ref) ref->SetSizeDelta(s);
                               },
                               end, duration)
      .SetTarget(target);
}

}  // namespace engine
