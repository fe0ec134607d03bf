/*
 * Enters four component classes in the shared component registry, each under its own class name as
 * a string; templates and scenes find a component by exactly that string.
 */
#include "game/services/service_types.h"

#include "engine/core/component_registry.h"
#include "game/battle/match/game_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/update_game_checker.h"

namespace game {

void RegisterServiceTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<PlayFabManager>("PlayFabManager");
  r.Register<PlayerDataManager>("PlayerDataManager");
  r.Register<UpdateGameChecker>("UpdateGameChecker");
  r.Register<GameManager>("GameManager");
}

}  // namespace game
