/*
 * Moves a window's target between its hidden and shown states, either over time or in one step.
 * Init finds the window on the same object and has to run first, because timing, easing and the
 * target are all read through it. Play and PlayReverse stop the old tween, create one towards the
 * end value and pass it to BuildTween, which adds the shared settings and the callbacks that raise
 * the effect's events. The handle kept in tween_ is what Stop and OnDisable later act on, so a new
 * tween has to end up there.
 */
#include "game/ui/windows/ui_window_effect.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/render/screen.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/windows/ui_window.h"

namespace game {

// [SECTION] Base -----------------------------------------------------------------------------

void UIWindowEffect::SetDelay(float d) {
  delay_ = std::clamp(d, 0.0f, 1.0f);
}
void UIWindowEffect::SetLength(float l) {
  length_ = std::clamp(l, 0.0f, 1.0f);
}
UIAnimatedWindow* UIWindowEffect::window() const {
  return window_.Get();
}

void UIWindowEffect::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("delay", delay_);
  v.Field("length", length_);
  // Loading writes the fields directly and bypasses the setters, so the 0 to 1 range is enforced
  // again here.
  if (v.IsLoading()) {
    delay_ = std::clamp(delay_, 0.0f, 1.0f);
    length_ = std::clamp(length_, 0.0f, 1.0f);
  }
}

void UIWindowEffect::Init() {
  window_ = GetComponent<UIAnimatedWindow>();
}

// Null until Init has found a window, and also when that window has no target.
engine::Transform* UIWindowEffect::targetTransform() const {
  UIAnimatedWindow* w = window_.Get();
  engine::GameObject* t = w ? w->Target() : nullptr;
  return t ? t->transform() : nullptr;
}

float UIWindowEffect::computedDelay() const {
  UIAnimatedWindow* w = window_.Get();
  // With a window delay of 0.5, an animation time of 2 and delay_ 0.25, the effect starts at 0.5 +
  // 2 * 0.25 = 1.0.
  return w ? w->Delay() + w->AnimTime() * delay_ : 0.0f;
}
float UIWindowEffect::animTimeWithDelay() const {
  UIAnimatedWindow* w = window_.Get();
  return w ? w->AnimTime() * (1.0f - delay_) : 0.0f;
}
float UIWindowEffect::computedAnimTime() const {
  // Continuing that example with length_ 0.5: 2 * 0.75 * 0.5 = 0.75, so the effect ends at 1.75.
  // As both fractions stay within 0 to 1, no effect outlasts the window's delay plus its animation
  // time, here 2.5. A delay_ of 1 leaves a duration of 0.
  return animTimeWithDelay() * length_;
}

// Stops the tween first so that it cannot overwrite the state set here. Both events are raised
// inside this call, so a listener must subscribe before it. Their flag means reverse, hence the
// negation of shown.
void UIWindowEffect::JumpTo(bool shown) {
  Stop();
  CallOnStart(!shown);
  ApplyImmediate(shown);
  CallOnComplete(!shown);
}

void UIWindowEffect::Stop() {
  if (tween_.IsActive()) tween_.Kill(false);
}

void UIWindowEffect::DisposeEvents() {
  OnPlay.Clear();
  OnStart.Clear();
  OnComplete.Clear();
}

void UIWindowEffect::OnDisable() {
  // Must be read before Stop, which kills the tween. A finished tween can still be active because
  // auto-kill is off, so completion is tested as well; otherwise an idle effect would report
  // itself as interrupted.
  bool wasPlaying = tween_.IsActive() && !tween_.IsComplete();
  Stop();
  // Clearing the events also removes whoever waits for OnComplete, so the window is told directly
  // below that this effect has dropped out of the change.
  DisposeEvents();
  if (wasPlaying)
    if (UIAnimatedWindow* w = window_.Get()) w->EffectDisabled(this);
}

engine::Tween UIWindowEffect::BuildTween(engine::Tween tween, bool reverse) {
  UIAnimatedWindow* w = window_.Get();
  // Callers stop the previous tween before they get here, since the assignment to tween_ replaces
  // its handle without killing it. Delay, ease and time mode are read from the window now, so
  // later edits to the window apply from the next play. Without a window the delay is 0 and the
  // default eases are used.
  tween.SetDelay(computedDelay())
      .SetEase(reverse ? (w ? w->HideEase() : engine::Ease::OutExpo)
                       : (w ? w->ShowEase() : engine::Ease::InExpo))
      .SetUnscaledTime(w && w->RealTime())
      .SetAutoKill(false)
      .SetTarget(static_cast<const engine::Object*>(this))
      .OnStart([this, reverse] { CallOnStart(reverse); })
      .OnPlay([this] { OnPlay.Raise(this); })
      .OnComplete([this, reverse] { CallOnComplete(reverse); });
  tween_ = tween;
  return tween;
}

// [SECTION] Fade -----------------------------------------------------------------------------

void UIWindowFadeEffect::Fields(engine::FieldVisitor& v) {
  UIWindowEffect::Fields(v);
  v.Field("from", from_);
  v.Field("to", to_);
}

void UIWindowFadeEffect::SetAlpha(float a) {
  current_alpha_ = a;
  if (UIAnimatedWindow* w = window_.Get())
    if (engine::CanvasGroup* g = w->canvasGroup()) g->SetAlpha(a);
}

void UIWindowFadeEffect::SetFrom(float from) {
  from_ = from;
  UIAnimatedWindow* w = window_.Get();
  // The new value is applied at once only while the window is hidden and still; at other times it
  // is just stored, and the next reverse play uses it as its end.
  if (w && !w->IsVisible() && !w->IsAnimating()) SetAlpha(from_);
}

void UIWindowFadeEffect::DoReset(bool end) {
  SetAlpha(end ? to_ : from_);
}

namespace {
engine::Tween FadeGroup(engine::CanvasGroup* g, float to, float duration) {
  // Without a canvas group an empty tween of the same duration runs instead, so OnStart and
  // OnComplete are still raised and a window counting finished effects is not left waiting.
  if (!g) return engine::Tweens::Virtual(0.0f, 1.0f, duration, [](float) {});
  // The getter reads the group's own alpha, so a change that interrupts another continues from the
  // present alpha instead of jumping to from_ or to_.
  return engine::Tweens::To<float>([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to,
                                   duration)
      .SetTarget(static_cast<const engine::Object*>(g));
}
}  // namespace

engine::Tween UIWindowFadeEffect::Play() {
  Stop();
  UIAnimatedWindow* w = window_.Get();
  return BuildTween(FadeGroup(w ? w->canvasGroup() : nullptr, to_, computedAnimTime()), false);
}
engine::Tween UIWindowFadeEffect::PlayReverse() {
  Stop();
  UIAnimatedWindow* w = window_.Get();
  return BuildTween(FadeGroup(w ? w->canvasGroup() : nullptr, from_, computedAnimTime()), true);
}

// [SECTION] Rotate ---------------------------------------------------------------------------

void UIWindowRotateEffect::Fields(engine::FieldVisitor& v) {
  UIWindowEffect::Fields(v);
  v.Field("axis", axis_);
  v.Field("from", from_);
  v.Field("to", to_);
}

glm::quat UIWindowRotateEffect::EndRotation(bool shown) const {
  engine::Transform* t = targetTransform();
  glm::vec3 e = t ? t->localEulerAngles() : glm::vec3(0.0f);
  // The axis values 0, 1 and 2 index x, y and z. Only that angle is replaced: with axis Y and
  // from_ 90, a target at (10, 0, 5) gets the hidden rotation (10, 90, 5).
  e[static_cast<int>(axis_)] = shown ? to_ : from_;
  return engine::math::Euler(e);
}

void UIWindowRotateEffect::SetFrom(float from) {
  from_ = from;
  UIAnimatedWindow* w = window_.Get();
  if (w && !w->IsVisible() && !w->IsAnimating())
    if (engine::Transform* t = targetTransform()) t->SetLocalRotation(EndRotation(false));
}

void UIWindowRotateEffect::DoReset(bool end) {
  if (engine::Transform* t = targetTransform()) t->SetLocalRotation(EndRotation(end));
}

engine::Tween UIWindowRotateEffect::Play() {
  Stop();
  return BuildTween(
      engine::DOLocalRotateQuaternion(targetTransform(), EndRotation(true), computedAnimTime()),
      false);
}
engine::Tween UIWindowRotateEffect::PlayReverse() {
  Stop();
  return BuildTween(
      engine::DOLocalRotateQuaternion(targetTransform(), EndRotation(false), computedAnimTime()),
      true);
}

// [SECTION] Scale ----------------------------------------------------------------------------

void UIWindowScaleEffect::Fields(engine::FieldVisitor& v) {
  UIWindowEffect::Fields(v);
  v.Field("from", from_);
  v.Field("to", to_);
}

void UIWindowScaleEffect::SetFrom(float from) {
  from_ = from;
  UIAnimatedWindow* w = window_.Get();
  if (w && !w->IsVisible() && !w->IsAnimating()) DoReset(false);
}

void UIWindowScaleEffect::DoReset(bool end) {
  if (engine::Transform* t = targetTransform()) t->SetLocalScale(glm::vec3(end ? to_ : from_));
}

engine::Tween UIWindowScaleEffect::Play() {
  Stop();
  return BuildTween(engine::DOScale(targetTransform(), glm::vec3(to_), computedAnimTime()), false);
}
engine::Tween UIWindowScaleEffect::PlayReverse() {
  Stop();
  return BuildTween(engine::DOScale(targetTransform(), glm::vec3(from_), computedAnimTime()), true);
}

// [SECTION] Slide ----------------------------------------------------------------------------

void UIWindowSlideEffect::Fields(engine::FieldVisitor& v) {
  UIWindowEffect::Fields(v);
  v.Field("orientation", orientation_);
  v.Field("units", units_);
  v.Field("startOffset", start_offset_);
  v.Field("pixelOffset", pixelOffset);
}

float UIWindowSlideEffect::Coordinate() const {
  engine::Transform* t = targetTransform();
  if (!t) return 0.0f;
  return orientation_ == OrientationType::Horizontal ? t->localPosition().x : t->localPosition().y;
}

void UIWindowSlideEffect::SetCoordinate(float value) {
  engine::Transform* t = targetTransform();
  if (!t) return;
  glm::vec3 p = t->localPosition();
  (orientation_ == OrientationType::Horizontal ? p.x : p.y) = value;
  t->SetLocalPosition(p);
}

bool UIWindowSlideEffect::FullStretch() const {
  UIAnimatedWindow* w = window_.Get();
  engine::RectTransform* r = w ? w->rectTransform() : nullptr;
  // The anchors are compared exactly, so a rectangle that is only nearly stretched counts as not
  // stretched.
  return r && r->anchorMin() == glm::vec2(0, 0) && r->anchorMax() == glm::vec2(1, 1);
}

void UIWindowSlideEffect::SetAnchoredCoordinate(float value) {
  UIAnimatedWindow* w = window_.Get();
  engine::RectTransform* r = w ? w->rectTransform() : nullptr;
  if (!r) return;
  glm::vec2 a = r->anchoredPosition();
  (orientation_ == OrientationType::Horizontal ? a.x : a.y) = value;
  r->SetAnchoredPosition(a);
}

void UIWindowSlideEffect::SetInitPos() {
  // The coordinate the target has at this moment becomes its shown position, so the target should
  // be resting there when Init runs.
  default_position_ = Coordinate();
  if (units_ == UnitType::Pixel) {
    // Pixel offsets are relative to the shown position: 100 with an offset of -300 gives -200.
    initial_position_ = default_position_ + start_offset_;
  } else if (units_ == UnitType::Viewport) {
    float size = orientation_ == OrientationType::Horizontal
                     ? static_cast<float>(engine::Screen::width())
                     : static_cast<float>(engine::Screen::height());
    // Viewport offsets are a multiple of the screen size and ignore the shown position: -1 on a
    // screen 1920 wide gives -1920 whether the target rests at 0 or at 100.
    initial_position_ = start_offset_ * size;
  }
}

void UIWindowSlideEffect::Init() {
  UIWindowEffect::Init();
  // In pixel units a zero offset would make the hidden and shown positions equal, so it is
  // reported and neither position is computed.
  if (start_offset_ != 0.0f)
    SetInitPos();
  else
    engine::Debug::LogError("Error: '" + name() + "' startOffset can't be 0", this);
}

void UIWindowSlideEffect::SetStartOffset(float offset) {
  start_offset_ = offset;
  SetInitPos();
  UIAnimatedWindow* w = window_.Get();
  if (w && !w->IsVisible() && !w->IsAnimating()) SetCoordinate(initial_position_);
}

void UIWindowSlideEffect::DoReset(bool end) {
  SetCoordinate(end ? default_position_ : initial_position_);
}

engine::Tween UIWindowSlideEffect::Play() {
  Stop();
  engine::Transform* t = targetTransform();
  float end = default_position_ + pixelOffset;
  engine::Tween move = orientation_ == OrientationType::Horizontal
                           ? engine::DOLocalMoveX(t, end, computedAnimTime())
                           : engine::DOLocalMoveY(t, end, computedAnimTime());
  return BuildTween(move, false);
}

engine::Tween UIWindowSlideEffect::PlayReverse() {
  Stop();
  engine::Transform* t = targetTransform();
  engine::Tween move = orientation_ == OrientationType::Horizontal
                           ? engine::DOLocalMoveX(t, initial_position_, computedAnimTime())
                           : engine::DOLocalMoveY(t, initial_position_, computedAnimTime());
  if (!FullStretch()) return BuildTween(move, true);
  // A rectangle stretched over its parent also slides its anchored position.
  UIAnimatedWindow* w = window_.Get();
  // Neither pointer needs a check: FullStretch returned true, which requires both the window and
  // its rectangle.
  engine::RectTransform* r = w->rectTransform();
  glm::vec2 end = r->anchoredPosition();
  (orientation_ == OrientationType::Horizontal ? end.x : end.y) = initial_position_;
  engine::Tween anchored = engine::Tweens::To<glm::vec2>(
      [r] { return r->anchoredPosition(); }, [r](glm::vec2 a) { r->SetAnchoredPosition(a); }, end,
      computedAnimTime());
  float at = computedDelay();
  BuildTween(move, true);
  // The sequence already places the move at the delay, so the delay set by BuildTween is removed
  // or it would count twice. With a delay of 0.5 and a duration of 1, both tweens run from 0.5 to
  // 1.5.
  move.SetDelay(0.0f);
  engine::Sequence seq = engine::Tweens::CreateSequence();
  seq.AppendInterval(at).Insert(at, move).Insert(at, anchored);
  seq.SetAutoKill(false);
  // Replaces the handle to the move alone that BuildTween stored, so Stop acts on the sequence and
  // with it on both movements. The start and complete callbacks stay on the move inside it.
  tween_ = seq;
  return seq;
}

// Unlike a reset, the shown state includes the pixel offset, and a stretched rectangle's
// anchored position moves with the hidden one.
void UIWindowSlideEffect::ApplyImmediate(bool shown) {
  if (shown) {
    SetCoordinate(default_position_ + pixelOffset);
    return;
  }
  SetCoordinate(initial_position_);
  if (FullStretch()) SetAnchoredCoordinate(initial_position_);
}

}  // namespace game
