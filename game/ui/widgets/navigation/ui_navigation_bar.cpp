/*
 * Turns the dials, the zoom slider and the north button into events, and fades the window by
 * pointer position. Awake connects the compass, slider and button callbacks, whereas Update polls
 * the view and move joysticks and raises their events on every frame of a drag. Zoom steps from
 * the buttons and calls to SetZoom pass through the slider, whose listener raises OnZoomChanged.
 * The flag was_over_ holds the pointer state that the last fade was made for.
 */
#include "game/ui/widgets/navigation/ui_navigation_bar.h"

#include "engine/runtime/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tweens.h"

namespace game {

void UINavigationBar::Fields(engine::FieldVisitor& v) {
  UIBaseScreen::Fields(v);
  v.Field("pointerExitAlpha", pointerExitAlpha);
  v.Field("northAnimTime", northAnimTime);
  v.Field("background", background);
  v.Field("northButton", northButton);
  v.Field("compassJoystick", compassJoystick);
  v.Field("viewJoystick", viewJoystick);
  v.Field("moveJoystick", moveJoystick);
  v.Field("zoomUp", zoomUp);
  v.Field("zoomDown", zoomDown);
  v.Field("zoomSlider", zoomSlider);
}

void UINavigationBar::Awake() {
  UIBaseScreen::Awake();
  // These are copies of the refs, so a dial assigned to a field after Awake is not seen by the
  // drag check in Update.
  joysticks_ = {compassJoystick, viewJoystick, moveJoystick};
  if (engine::Button* b = northButton.Get()) b->onClick.AddListener(this, [this] { North(); });
  if (UIVirtualAngleJoystick* compass = compassJoystick.Get())
    compass->OnAngleChanged.Add(this, [this](UIVirtualAngleJoystick* c, float) {
      OnCompassChanged.Raise(this, glm::vec2(0.0f, c->Offset()));
    });
  auto step = [this](float by) {
    if (engine::Slider* s = zoomSlider.Get()) s->SetValue(s->value() + by);
  };
  if (engine::Button* b = zoomUp.Get()) b->onClick.AddListener(this, [step] { step(1.0f); });
  if (engine::Button* b = zoomDown.Get()) b->onClick.AddListener(this, [step] { step(-1.0f); });
  if (engine::Slider* s = zoomSlider.Get())
    s->onValueChanged.AddListener(this, [this](float v) { OnZoomChanged.Raise(this, v); });
  // Counts the pointer as inside on every show, so that the next Update with the pointer elsewhere
  // sees a change and fades the window out.
  if (UIAnimatedWindow* w = Window()) w->OnShow.Add(this, [this](UIWindow*) { was_over_ = true; });
}

void UINavigationBar::North() {
  if (UIVirtualAngleJoystick* compass = compassJoystick.Get()) {
    const float from = compass->Angle();
    engine::Ref<UIVirtualAngleJoystick> ref(compass);
    // Turns the shorter way round: from 270 the target is 360, from 90 it is 0, and exactly 180
    // goes down to 0. The tween runs on after this method returns, so both lambdas test the ref
    // before they use the compass.
    engine::Tweens::To<float>([ref] { return ref ? ref->Angle() : 0.0f; },
                              [ref](float a) {
                                if (ref) ref->SetAngle(a);
                              },
                              from > 180.0f ? 360.0f : 0.0f, northAnimTime)
        .SetTarget(static_cast<const engine::Object*>(compass));
  }
  // Raised at once, not when the turn ends, and also when there is no compass.
  OnNorthClick.Raise(this);
}

void UINavigationBar::SetCompassAngle(float value) {
  if (UIVirtualAngleJoystick* compass = compassJoystick.Get()) compass->SetAngle(value);
}
void UINavigationBar::SetZoomMinValue(float v) {
  if (engine::Slider* s = zoomSlider.Get()) s->SetMinValue(v);
}
void UINavigationBar::SetZoomMaxValue(float v) {
  if (engine::Slider* s = zoomSlider.Get()) s->SetMaxValue(v);
}
void UINavigationBar::SetZoomWholeNumbers(bool on) {
  if (engine::Slider* s = zoomSlider.Get()) s->SetWholeNumbers(on);
}
void UINavigationBar::SetZoom(float v) {
  if (engine::Slider* s = zoomSlider.Get()) s->SetValue(v);
}

bool UINavigationBar::PointerOver() const {
  const engine::RectTransform* bg = background.Get();
  // Without a background the pointer counts as outside, so the bar fades out.
  if (!bg) return false;
  const glm::vec2 at = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                       : engine::Input::mousePosition();
  return engine::RectTransformUtility::RectangleContainsScreenPoint(bg, at);
}

void UINavigationBar::Update() {
  if (UIVirtualAngleJoystick* j = viewJoystick.Get(); j && j->IsDragging())
    OnViewChanged.Raise(this, j->Axis());
  if (UIVirtualAngleJoystick* j = moveJoystick.Get(); j && j->IsDragging())
    OnMovementChanged.Raise(this, j->Axis());
  const bool over = PointerOver();
  // A fade starts on a change of state alone; otherwise a new tween would start every frame.
  if (over == was_over_) return;
  // Returning here leaves was_over_ as it was, so the change is still pending and the fade starts
  // on the first frame without a drag.
  for (const auto& j : joysticks_)
    if (j && j->IsDragging()) return;  // fades once the drag ends
  UIAnimatedWindow* w = Window();
  if (engine::CanvasGroup* g = w ? w->canvasGroup() : nullptr)
    engine::DOFade(g, over ? 1.0f : pointerExitAlpha, w->AnimTime());
  was_over_ = over;
}

}  // namespace game
