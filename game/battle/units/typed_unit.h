#pragma once
// The typed layer of a unit: its stats come from a profile (UnitProfile or a derived one),
// which the unit keeps by value for the length of its life, so a change one unit makes to its
// stats (a skill slowing it, say) never reaches another unit, the menus or a later match.
#include <memory>

#include "game/battle/units/battle_unit.h"

namespace game {

template <class T>
class TypedUnit : public BattleUnit {
 public:
  const T& Profile() const { return profile_; }
  T& MutableProfile() { return profile_; }

  void Init(game::Team team, const T& profile, ArenaLocator* locator, int syncId) {
    profile_ = profile;
    BattleUnit::Init(team, locator, syncId);
  }

  float TotalHitPoints() const override { return static_cast<float>(profile_.HitPoints); }
  float BaseSightRange() const override { return profile_.SightRange; }
  float AttackRange() const override { return profile_.AttackRange; }
  float QueryDamage(bool& critical) override { return profile_.QueryDamage(critical); }

 private:
  T profile_;
};

}  // namespace game
