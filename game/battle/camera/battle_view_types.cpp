#include "game/battle/camera/battle_view_types.h"

#include "engine/core/component_registry.h"
#include "game/battle/arena/fog_of_sight.h"
#include "game/battle/audio/audio_manager.h"

namespace game {

void RegisterBattleViewTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<SightFogEffect>("SightFogEffect");
  r.Register<AudioManager>("AudioManager");
}

}  // namespace game
