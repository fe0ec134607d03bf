/*
 * Sets the screen size and makes camera objects behind plain declarations; the full Camera type is
 * known here, which its conversion to CanvasCamera needs.
 */
#include "tests/engine/render/screen_helper.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace render_testing {

void SetScreen(int width, int height) {
  engine::Screen::SetResolution(width, height, true);
}

engine::CanvasCamera* MakeCamera(engine::GameObject*& object) {
  object = engine::GameObject::Create("UICamera");
  return object->AddComponent<engine::Camera>();
}

}  // namespace render_testing
