#pragma once
// Which kind of unit a projectile has in front of it, for the kinds that treat some units
// apart (the wave hits minions only).
namespace game {

class BattleUnit;

struct UnitKinds {
  // Minions: the units that are neither monsters (gem guardians are monsters) nor titans.
  static bool IsMinion(const BattleUnit* unit);
};

}  // namespace game
