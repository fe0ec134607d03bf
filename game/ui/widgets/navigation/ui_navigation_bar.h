#pragma once
// A control panel for steering a map view: a compass dial that can be turned
// and sent back to north, a view joystick and a move joystick (dials), and a
// zoom slider with plus and minus buttons. It turns their input into five
// events for whatever view subscribes, and fades its window to a low alpha
// while the pointer is away from it (never while a dial is held).
#include <vector>

#include "engine/core/event.h"
#include "game/ui/widgets/joysticks/ui_virtual_joystick.h"
#include "game/ui/windows/ui_base_window.h"

namespace engine {
class Button;
class RectTransform;
class Slider;
}  // namespace engine

namespace game {

class UINavigationBar : public UIBaseScreen {
 public:
  float pointerExitAlpha = 0.2f;
  float northAnimTime = 0.5f;
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::Button> northButton;
  engine::Ref<UIVirtualAngleJoystick> compassJoystick;
  engine::Ref<UIVirtualAngleJoystick> viewJoystick;
  engine::Ref<UIVirtualAngleJoystick> moveJoystick;
  engine::Ref<engine::Button> zoomUp;
  engine::Ref<engine::Button> zoomDown;
  engine::Ref<engine::Slider> zoomSlider;

  float NorthAnimTime() const { return northAnimTime; }
  // Turns the compass without events.
  void SetCompassAngle(float value);
  void SetZoomMinValue(float v);
  void SetZoomMaxValue(float v);
  void SetZoomWholeNumbers(bool on);
  // Through the slider, which raises OnZoomChanged.
  void SetZoom(float v);

  engine::Event<UINavigationBar*> OnNorthClick;
  engine::Event<UINavigationBar*, glm::vec2> OnCompassChanged;
  engine::Event<UINavigationBar*, glm::vec2> OnViewChanged;
  engine::Event<UINavigationBar*, glm::vec2> OnMovementChanged;
  engine::Event<UINavigationBar*, float> OnZoomChanged;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void North();
  bool PointerOver() const;

  bool was_over_ = false;
  std::vector<engine::Ref<UIVirtualAngleJoystick>> joysticks_;
};

}  // namespace game
