#pragma once
// Switches an object on while a UI rectangle in the world lies inside a camera's view, and off
// while it lies outside, checking every `timeToCheck` seconds. The camera's view volume is taken
// once, at the first frame (a camera that moves later is not followed). The checks end for good
// when the checker's object is deactivated or destroyed.
#include <array>

#include "engine/core/geometry.h"
#include "engine/routine/mono_behaviour.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class CheckVisibility : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Camera> viewCamera;
  engine::Ref<engine::GameObject> objectToSwitch;
  float timeToCheck = 0.1f;

  // Screen pixels per world unit of the camera's orthographic view.
  float UIUnitToWorldUnit() const { return ui_unit_to_world_unit_; }
  const engine::Bounds& buttonBounds() const { return button_bounds_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine CheckRoutine();
  void UpdateBounds();

  engine::Ref<engine::RectTransform> rect_;
  std::array<engine::Plane, 6> planes_{};
  float ui_unit_to_world_unit_ = 1.0f;
  engine::Bounds button_bounds_;
};

}  // namespace game
