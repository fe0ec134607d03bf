#include "game/foundation/debug_objects.h"

#include "engine/runtime/application.h"

namespace game {

void DebugObject::Awake() {
  if (!engine::Application::isDebugBuild()) engine::Object::Destroy(gameObject());
}

void iOSLogger::Print(std::string_view) {}

}  // namespace game
