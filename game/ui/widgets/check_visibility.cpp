/*
 * Start takes the camera's planes and the pixel scale once, then launches a routine that
 * re-measures the rectangle and switches the target object. Only the rectangle is measured again,
 * so its movement is followed but a later change of camera zoom or screen height is not.
 */
#include "game/ui/widgets/check_visibility.h"

#include "engine/core/debug.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace game {

void CheckVisibility::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("viewCamera", viewCamera);
  v.Field("objectToSwitch", objectToSwitch);
  v.Field("timeToCheck", timeToCheck);
}

void CheckVisibility::Start() {
  rect_ = engine::AsRectTransform(transform());
  engine::Camera* camera = viewCamera.Get();
  // Without both, no routine starts and the target keeps its state.
  if (!rect_ || !camera) {
    engine::Debug::LogError(
        "[CheckVisibility] '" + name() + "' needs a RectTransform and a view camera", this);
    return;
  }
  planes_ = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
  const float size = camera->orthographicSize();
  // At a screen height of 1080 and an orthographic size of 5, this is 1080 / 10 = 108, so a
  // 216-pixel width becomes 2 world units.
  ui_unit_to_world_unit_ =
      size > 0.0f ? static_cast<float>(engine::Screen::height()) / (2.0f * size) : 1.0f;
  UpdateBounds();
  StartCoroutine(CheckRoutine());
}

void CheckVisibility::UpdateBounds() {
  const glm::vec2 size = rect_->sizeDelta() / ui_unit_to_world_unit_;
  button_bounds_ = engine::Bounds(rect_->position(), glm::vec3(size, 1.0f));
}

engine::Routine CheckVisibility::CheckRoutine() {
  // One wait object for every check. The routine ends with its object's deactivation.
  const engine::WaitForSeconds checkDelay{timeToCheck};
  while (true) {
    // Waiting comes first, so the target keeps its initial state for one interval.
    co_await checkDelay;
    // UpdateBounds dereferences the rectangle, so the routine ends once that is gone.
    if (!rect_) co_return;
    UpdateBounds();
    const bool visible = engine::GeometryUtility::TestPlanesAABB(planes_, button_bounds_);
    if (engine::GameObject* go = objectToSwitch.Get(); go && go->activeSelf() != visible)
      go->SetActive(visible);
  }
}

}  // namespace game
