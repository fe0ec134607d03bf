#pragma once
// A team's titan: the unit whose defeat ends the match. The match controller keeps one per
// team and waits for both before play can begin.
#include "game/battle/units/typed_unit.h"
#include "game/services/unit_profile.h"

namespace game {

class Titan : public TypedUnit<UnitProfile> {};

}  // namespace game
