/*
 * Finds minions by ruling out the other kinds, so null gives false and a further unit class would
 * count as a minion.
 */
#include "game/battle/projectiles/unit_kinds.h"

#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"

namespace game {

bool UnitKinds::IsMinion(const BattleUnit* unit) {
  return unit && !dynamic_cast<const Monster*>(unit) && !dynamic_cast<const Titan*>(unit);
}

}  // namespace game
