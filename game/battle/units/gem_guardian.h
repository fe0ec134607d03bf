#pragma once
// The neutral guardian of a side's gemstone: the arena puts it on that side's guardian point
// (its model is already in the arena scene) and into that side's gem-lane fight group. It
// fights every unit of the group but titans, walks back to its point when it has nothing to
// fight, never casts a skill, and regains Profile().Skill.BuffFactor hit points per second
// while no unit is engaged on it.
#include "game/battle/units/monster.h"

namespace game {

class GemGuardian : public Monster {
 public:
  GemGuardian() = default;
  GemGuardian(const GemGuardian& other) : Monster(other) {}

  bool CanCastSkill() const override { return false; }

 protected:
  const std::vector<BattleUnit*>& TargetCandidates() const override;
  void UnitStep() override;

 private:
  mutable std::vector<BattleUnit*> candidates_;
};

}  // namespace game
