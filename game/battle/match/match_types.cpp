/*
 * Enters the connection manager and its event logger in the shared component registry, each under
 * its own class name.
 */
#include "game/battle/match/match_types.h"

#include "engine/core/component_registry.h"
#include "game/battle/match/photon_event_logger.h"
#include "game/battle/match/photon_manager.h"

namespace game {

void RegisterMatchTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<PhotonManager>("PhotonManager");
  r.Register<PhotonEventLogger>("PhotonEventLogger");
}

}  // namespace game
