#pragma once
// A team's titan: the stationary giant on its titan point whose defeat ends the match. It
// fights every enemy in sight (gem guardians included) without moving, blends its attack clips
// by "AttackSide" (the sine of the signed yaw from its forward direction to the target, within
// -0.99..0.99: negative to its left, positive to its right), and its collision radius is 1 whatever
// its model's size. Alive it stays on screen as a fog-tinted shape; defeated, it stays where it
// fell and visibility leaves its look alone.
#include "game/battle/units/animated_unit.h"
#include "game/services/titan_data.h"

namespace engine {
class GameObject;
}

namespace game {

class TitanLocator;

class Titan : public AnimatedUnit<TitanData::TitanProfile> {
 public:
  static constexpr float MAX_ATTACK_SIDE = 0.99f;

  Titan() = default;
  Titan(const Titan& other) : ProfiledUnit(other) {}

  // Clones `model` at the titan point, adds a titan and starts it with `profile`; null (an
  // error, nothing left behind) without a model or a point.
  static Titan* Spawn(engine::GameObject* model, TitanLocator* locator, int syncId,
                      const TitanData::TitanProfile& profile);

  // The "AttackSide" of a target at `targetPosition`, seen from this titan.
  float AttackSideTo(const glm::vec3& targetPosition) const;

  float CollisionRadius() const override { return 1.0f; }
  bool DisappearOnDead() const override { return false; }
  bool FoggyHidden() const override { return true; }
  bool FoggyDead() const override { return false; }

 protected:
  void UnitStep() override;
};

}  // namespace game
