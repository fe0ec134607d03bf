/*
 * Builds a minion on a clone of the model and starts it only when that succeeded, so a null
 * locator is never read.
 */
#include "game/battle/units/minion.h"

#include "game/battle/arena/arena_locator.h"
#include "game/battle/units/unit_spawn.h"

namespace game {

Minion* Minion::Spawn(engine::GameObject* model, SpawnLocator* locator, int syncId,
                      const TitanData::MinionProfile& profile) {
  Minion* minion = InstantiateUnit<Minion>(model, locator, "minion");
  if (minion) minion->Init(locator->Team(), profile, locator, syncId);
  return minion;
}

}  // namespace game
