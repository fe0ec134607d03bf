/*
 * Binds each scene name to its component class in the shared registry, so the strings must match
 * the names the scenes use.
 */
#include "game/battle/camera/battle_view_types.h"

#include "engine/core/component_registry.h"
#include "game/battle/arena/fog_of_sight.h"
#include "game/battle/audio/audio_manager.h"
#include "game/battle/camera/game_camera.h"

namespace game {

void RegisterBattleViewTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<SightFogEffect>("SightFogEffect");
  r.Register<AudioManager>("AudioManager");
  r.Register<GameCamera>("GameCamera");
}

}  // namespace game
