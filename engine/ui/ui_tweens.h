#pragma once
// Tween shortcuts for UI: fades and colours of graphics and canvas groups, anchored positions
// and size deltas of rectangles. Each tween is bound to the object it animates (it dies when
// the object is destroyed, and Tweens::Kill(object) stops it) and runs on the current engine's
// tween manager. Fades change only the alpha: red, green and blue stay whatever they are meanwhile.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/shortcuts.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

Tween DOFade(Graphic* target, float endAlpha, float duration);
Tween DOColor(Graphic* target, glm::vec4 endColor, float duration);
Tween DOFade(CanvasGroup* target, float endAlpha, float duration);
Tween DOAnchorPos(RectTransform* target, glm::vec2 end, float duration);
Tween DOSizeDelta(RectTransform* target, glm::vec2 end, float duration);

}  // namespace engine
