#pragma once
// A team's titan: the unit whose defeat ends the match. The match controller keeps one per
// team and waits for both before play can begin.
#include "game/battle/units/typed_unit.h"
#include "game/services/unit_profile.h"

namespace game {

// Alive it stays on screen as a fog-tinted shape; defeated, visibility leaves its look alone.
class Titan : public TypedUnit<UnitProfile> {
 public:
  bool FoggyHidden() const override { return true; }
  bool FoggyDead() const override { return false; }
};

}  // namespace game
