#pragma once
// What a unit's buffs make of its speeds, read the way the unit itself reads them.
#include "game/battle/units/battle_unit.h"

namespace test_support {

// The move speed factor the unit's buffs give (1: unchanged, 0: frozen).
inline float MoveFactor(const game::BattleUnit* u) {
  float speed = 1.0f;
  for (const game::BuffPtr& b : u->Buffs()) speed = b->ProcessMoveSpeed(speed);
  return speed;
}

}  // namespace test_support
