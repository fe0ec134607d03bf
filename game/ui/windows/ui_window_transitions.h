#pragma once
// Transitions replace one animated window (the source) by another (the destination): they
// switch off every effect of both windows (leaving each in its shown state), switch on and set up
// only the effects the transition needs, then hide the source and show the destination. The
// effects a transition did not use stay off afterwards.
//
// Direction of the move and slide kinds: forward, the source leaves toward the negative side
// (left or down) and the destination comes in from the positive side; backward, the reverse.
// A window that lacks an effect the transition needs stops it with an error naming that effect.
#include "engine/tween/ease.h"
#include "game/ui/windows/ui_window.h"
#include "game/ui/windows/ui_window_effect.h"

namespace game {

struct UIAnimatedWindowExtensions {
  using Orientation = UIWindowSlideEffect::OrientationType;
  using Pivot = UIWindowEffect::Pivot;

  // Move: both windows slide by one screen width (or height) in the same direction.
  static void MoveToLeftFromRight(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                                  engine::Ease sourceEase, engine::Ease destinationEase);
  static void MoveToRightFromLeft(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                                  engine::Ease sourceEase, engine::Ease destinationEase);
  static void MoveToTopFromBottom(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                                  engine::Ease sourceEase, engine::Ease destinationEase);
  static void MoveToBottomFromTop(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                                  engine::Ease sourceEase, engine::Ease destinationEase);
  // Slide: in the first quarter of the source's time the source shrinks to sourceScale and fades
  // to sourceAlpha, in the middle half both slide, in the last quarter the destination grows and
  // fades in from those values.
  static void SlideToLeftFromRight(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                                   float sourceScale, float sourceAlpha);
  static void SlideToRightFromLeft(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                                   float sourceScale, float sourceAlpha);
  static void SlideToTopFromBottom(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                                   float sourceScale, float sourceAlpha);
  static void SlideToBottomFromTop(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                                   float sourceScale, float sourceAlpha);
  // Flip: the source turns edge-on in the first half of its time, the destination turns back
  // from edge-on in the second half of its own, both about the given edge (or the centre).
  static void Flip(UIAnimatedWindow* source, UIAnimatedWindow* destination, engine::Ease sourceEase,
                   engine::Ease destinationEase);
  static void FlipLeft(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                       engine::Ease sourceEase, engine::Ease destinationEase);
  static void FlipRight(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                        engine::Ease sourceEase, engine::Ease destinationEase);
  static void FlipTop(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                      engine::Ease sourceEase, engine::Ease destinationEase);
  static void FlipBottom(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                         engine::Ease sourceEase, engine::Ease destinationEase);

  static void MoveAnimate(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                          Orientation orientation, bool forward, engine::Ease sourceEase,
                          engine::Ease destinationEase, bool disableEffects = true);
  static void SlideAnimate(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                           Orientation orientation, bool forward, float sourceScale,
                           float sourceAlpha);
  static void FlipAnimate(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                          Orientation orientation, Pivot pivot, engine::Ease sourceEase,
                          engine::Ease destinationEase);

  // The pivot coordinate a flip gives the rectangles on the axis of `orientation`.
  static float GetPivot(Pivot pivot, Orientation orientation);
};

}  // namespace game
