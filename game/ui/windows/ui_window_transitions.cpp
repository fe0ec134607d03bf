/*
 * Sets up the effects of two animated windows and then starts the hide of one and the show of the
 * other. The public wrappers only fix orientation, direction or pivot and pass on to one of three
 * functions, for move, slide and flip; a slide ends by handing over to the move. Each of the three
 * works in the same order: old effects off, needed effects on and configured, animation started
 * last, so the windows start with their settings in place. Nothing is stored here: effect
 * settings, eases, times and pivots are written to the windows and stay there after the
 * transition.
 */
#include "game/ui/windows/ui_window_transitions.h"

#include <string>
#include <string_view>

#include "engine/core/debug.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

using Ext = UIAnimatedWindowExtensions;

// Half a pair converts to false just like an empty one, so callers need a single test before they
// use both pointers.
template <class T>
struct EffectPair {
  T* source = nullptr;
  T* destination = nullptr;
  explicit operator bool() const { return source && destination; }
};

// The first effect of type T on each window, both enabled; nothing (with the error) when either
// window lacks one.
template <class T>
EffectPair<T> TakeEffects(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                          std::string_view typeName) {
  // Both lookups come before the first SetEnabled, so when one window lacks the effect, the other
  // window's effect is not switched on either.
  EffectPair<T> pair{source->GetEffect<T>(), destination->GetEffect<T>()};
  if (!pair) {
    engine::Debug::LogError("Both source and destination must have a '" + std::string(typeName) +
                            "' attached");
    return {};
  }
  pair.source->SetEnabled(true);
  pair.destination->SetEnabled(true);
  return pair;
}

// Every effect off and in its shown state.
void SwitchOffEffects(UIAnimatedWindow* window) {
  // Disabling alone would leave an effect wherever its last animation stopped, for example half
  // faded; the reset puts it in the shown state.
  for (UIWindowEffect* e : window->GetEffects()) {
    if (!e) continue;
    e->SetEnabled(false);
    e->DoReset(true);
  }
}

// Both animations start in the same call and neither waits for the other; one following the other
// comes purely from the delays set on the effects. Only the source's hide ease and the
// destination's show ease are replaced, their opposite eases stay as they were.
void DoAnimate(UIAnimatedWindow* source, UIAnimatedWindow* destination, engine::Ease sourceEase,
               engine::Ease destinationEase) {
  source->SetHideEase(sourceEase);
  source->Hide();
  destination->SetShowEase(destinationEase);
  destination->Show();
}

// The delay is a share of the window's whole time, the length a share of what remains after the
// delay. A delay of 0.25 and a length of 2/3 thus run from 0.25 to 0.25 + 0.75 * 2/3 = 0.75.
void SetSlice(UIWindowEffect* effect, float delay, float length) {
  effect->SetDelay(delay);
  effect->SetLength(length);
}

}  // namespace

// [SECTION] Move -----------------------------------------------------------------------------

void Ext::MoveAnimate(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                      Orientation orientation, bool forward, engine::Ease sourceEase,
                      engine::Ease destinationEase, bool disableEffects) {
  if (!source || !destination) return;
  // A slide passes false, because its scale and fade effects are already set up and switching
  // everything off here would undo them.
  if (disableEffects) {
    SwitchOffEffects(source);
    SwitchOffEffects(destination);
  }
  // The destination takes over the source's time so that the two slides cover the screen in step,
  // without a gap or overlap from different durations.
  destination->SetAnimTime(source->AnimTime());
  auto slides = TakeEffects<UIWindowSlideEffect>(source, destination, "UIWindowSlideEffect");
  if (!slides) return;
  // The source's shown position is where it stands; it leaves by one screen.
  slides.source->SetOrientation(orientation);
  // In viewport units an offset of 1 is one whole screen, so the distance follows the screen size
  // and not the size of the window.
  slides.source->SetUnits(UIWindowSlideEffect::UnitType::Viewport);
  slides.source->SetStartOffset(forward ? -1.0f : 1.0f);
  // The destination is shown at the origin and, while hidden, waits one screen away.
  slides.destination->SetOrientation(orientation);
  slides.destination->SetUnits(UIWindowSlideEffect::UnitType::Viewport);
  // The position is local, so the origin is that of the parent, and z is reset as well. A window
  // without a target keeps its position.
  if (engine::GameObject* t = destination->Target()) t->transform()->SetLocalPosition({0, 0, 0});
  slides.destination->SetStartOffset(forward ? 1.0f : -1.0f);
  DoAnimate(source, destination, sourceEase, destinationEase);
}

void Ext::MoveToLeftFromRight(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se,
                              engine::Ease de) {
  MoveAnimate(s, d, Orientation::Horizontal, false, se, de, true);
}
void Ext::MoveToRightFromLeft(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se,
                              engine::Ease de) {
  MoveAnimate(s, d, Orientation::Horizontal, true, se, de, true);
}
// With forward false on the vertical axis the source leaves to +1 screen while the destination
// starts at -1 and rises to 0, so both travel up.
void Ext::MoveToTopFromBottom(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se,
                              engine::Ease de) {
  MoveAnimate(s, d, Orientation::Vertical, false, se, de, true);
}
void Ext::MoveToBottomFromTop(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se,
                              engine::Ease de) {
  MoveAnimate(s, d, Orientation::Vertical, true, se, de, true);
}

// [SECTION] Slide ----------------------------------------------------------------------------

void Ext::SlideAnimate(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                       Orientation orientation, bool forward, float sourceScale,
                       float sourceAlpha) {
  if (!source || !destination) return;
  // Done once for the whole slide, before the first effect is configured; the closing MoveAnimate
  // call is told to skip it.
  SwitchOffEffects(source);
  SwitchOffEffects(destination);
  destination->SetAnimTime(source->AnimTime());
  // Both slide in the middle half of the time.
  auto slides = TakeEffects<UIWindowSlideEffect>(source, destination, "UIWindowSlideEffect");
  // This return and the two like it below come before MoveAnimate, so a window pair lacking one of
  // the three effects is neither hidden nor shown.
  if (!slides) return;
  // For a time of 1 second both slides run from 0.25 s to 0.75 s.
  SetSlice(slides.source, 0.25f, 2.0f / 3.0f);
  SetSlice(slides.destination, 0.25f, 2.0f / 3.0f);
  // The source shrinks and fades in the first quarter, the destination grows and fades in during
  // the last one (setting From on the hidden destination puts it in that state at once).
  auto scales = TakeEffects<UIWindowScaleEffect>(source, destination, "UIWindowScaleEffect");
  if (!scales) return;
  SetSlice(scales.source, 0.0f, 0.25f);
  // From is the hidden state and To the shown one. The source is hiding, so it runs from 1 down to
  // sourceScale, while the destination, given the same values, runs from sourceScale up to 1.
  scales.source->SetFrom(sourceScale);
  scales.source->SetTo(1.0f);
  // Delay 0.75 with the full remaining length covers 0.75 to 1, so growing begins when the slide
  // has ended.
  SetSlice(scales.destination, 0.75f, 1.0f);
  scales.destination->SetFrom(sourceScale);
  scales.destination->SetTo(1.0f);
  auto fades = TakeEffects<UIWindowFadeEffect>(source, destination, "UIWindowFadeEffect");
  if (!fades) return;
  SetSlice(fades.source, 0.0f, 0.25f);
  fades.source->SetFrom(sourceAlpha);
  fades.source->SetTo(1.0f);
  SetSlice(fades.destination, 0.75f, 1.0f);
  fades.destination->SetFrom(sourceAlpha);
  fades.destination->SetTo(1.0f);
  // MoveAnimate fetches the same slide effects again and sets their orientation, units and offset,
  // but not their delay and length, so the middle-half timing from above holds.
  MoveAnimate(source, destination, orientation, forward, engine::Ease::Linear, engine::Ease::Linear,
              false);
}

void Ext::SlideToLeftFromRight(UIAnimatedWindow* s, UIAnimatedWindow* d, float scale, float alpha) {
  SlideAnimate(s, d, Orientation::Horizontal, false, scale, alpha);
}
void Ext::SlideToRightFromLeft(UIAnimatedWindow* s, UIAnimatedWindow* d, float scale, float alpha) {
  SlideAnimate(s, d, Orientation::Horizontal, true, scale, alpha);
}
void Ext::SlideToTopFromBottom(UIAnimatedWindow* s, UIAnimatedWindow* d, float scale, float alpha) {
  SlideAnimate(s, d, Orientation::Vertical, false, scale, alpha);
}
void Ext::SlideToBottomFromTop(UIAnimatedWindow* s, UIAnimatedWindow* d, float scale, float alpha) {
  SlideAnimate(s, d, Orientation::Vertical, true, scale, alpha);
}

// [SECTION] Flip -----------------------------------------------------------------------------

float Ext::GetPivot(Pivot pivot, Orientation orientation) {
  // Only the two edges of the chosen axis count. Center, or an edge of the other axis such as Top
  // in a horizontal flip, falls through to 0.5.
  const Pivot low = orientation == Orientation::Horizontal ? Pivot::Left : Pivot::Top;
  const Pivot high = orientation == Orientation::Horizontal ? Pivot::Right : Pivot::Bottom;
  return pivot == low ? 0.0f : pivot == high ? 1.0f : 0.5f;
}

// Hidden is 90 degrees (edge-on) and shown is 0, so the source turns from 0 to 90 and the
// destination from 90 to 0. With equal times the destination starts turning just as the source
// reaches edge-on.
void Ext::FlipAnimate(UIAnimatedWindow* source, UIAnimatedWindow* destination,
                      Orientation orientation, Pivot pivot, engine::Ease sourceEase,
                      engine::Ease destinationEase) {
  if (!source || !destination) return;
  // Each window keeps its own animation time.
  SwitchOffEffects(source);
  SwitchOffEffects(destination);
  auto rotates = TakeEffects<UIWindowRotateEffect>(source, destination, "UIWindowRotateEffect");
  if (!rotates) return;
  // A horizontal flip swings the left and right edges, which means turning about the vertical Y
  // axis; a vertical one turns about X.
  const auto axis = orientation == Orientation::Horizontal ? UIWindowRotateEffect::AxisType::Y
                                                           : UIWindowRotateEffect::AxisType::X;
  rotates.source->SetAxis(axis);
  SetSlice(rotates.source, 0.0f, 0.5f);
  rotates.source->SetFrom(90.0f);
  rotates.source->SetTo(0.0f);
  rotates.destination->SetAxis(axis);
  SetSlice(rotates.destination, 0.5f, 1.0f);
  rotates.destination->SetFrom(90.0f);
  rotates.destination->SetTo(0.0f);
  const float p = GetPivot(pivot, orientation);
  // Both rectangles get the same pivot so that they turn about the same relative line. Only the
  // coordinate on the flip's axis changes, and a window without a rectangle still flips, about its
  // existing pivot.
  for (UIAnimatedWindow* w : {source, destination}) {
    engine::RectTransform* r = w->rectTransform();
    if (!r) continue;
    glm::vec2 v = r->pivot();
    (orientation == Orientation::Horizontal ? v.x : v.y) = p;
    r->SetPivot(v);
  }
  DoAnimate(source, destination, sourceEase, destinationEase);
}

// Center gives pivot 0.5, so the windows turn about their middle line.
void Ext::Flip(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se, engine::Ease de) {
  FlipAnimate(s, d, Orientation::Horizontal, Pivot::Center, se, de);
}
void Ext::FlipLeft(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se, engine::Ease de) {
  FlipAnimate(s, d, Orientation::Horizontal, Pivot::Left, se, de);
}
void Ext::FlipRight(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se, engine::Ease de) {
  FlipAnimate(s, d, Orientation::Horizontal, Pivot::Right, se, de);
}
void Ext::FlipTop(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se, engine::Ease de) {
  FlipAnimate(s, d, Orientation::Vertical, Pivot::Top, se, de);
}
void Ext::FlipBottom(UIAnimatedWindow* s, UIAnimatedWindow* d, engine::Ease se, engine::Ease de) {
  FlipAnimate(s, d, Orientation::Vertical, Pivot::Bottom, se, de);
}

}  // namespace game
