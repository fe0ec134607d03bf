/*
 * Registers ContentManager under that name, so the component registry can create it by name.
 */
#include "game/battle/content/content_types.h"

#include "engine/core/component_registry.h"
#include "game/battle/content/content_manager.h"

namespace game {

void RegisterContentTypes() {
  engine::ComponentRegistry::Instance().Register<ContentManager>("ContentManager");
}

}  // namespace game
