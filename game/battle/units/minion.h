#pragma once
// A minion of a titan's wave: it marches from its spawn point to its lane's target, fights what
// its lane's fight group offers, and sinks and goes 10 s after its defeat. Its profile is the
// minion profile of its side's titan.
#include "game/battle/units/dynamic_unit.h"
#include "game/services/titan_data.h"

namespace engine {
class GameObject;
}

namespace game {

class SpawnLocator;

class Minion : public DynamicUnit<TitanData::MinionProfile> {
 public:
  Minion() = default;
  Minion(const Minion& other) : ProfiledUnit(other) {}

  // Clones `model` at the spawn point, adds a minion and starts it on the lane with `profile`
  // for the spawn point's team; null (an error, nothing left behind) without a model or a point.
  static Minion* Spawn(engine::GameObject* model, SpawnLocator* locator, int syncId,
                       const TitanData::MinionProfile& profile);
};

}  // namespace game
