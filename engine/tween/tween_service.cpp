/*
 * Hands the engine's frame times to its manager, scaled before unscaled.
 */
#include "engine/tween/tween_service.h"

namespace engine {

void TweenService::OnAfterLateUpdate() {
  const TimeState& t = engine_.time();
  manager_.Update(t.deltaTime, t.unscaledDeltaTime);
}

}  // namespace engine
