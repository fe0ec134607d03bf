#pragma once
// 02-001, spinning spheres: spheres circle the monster, facing its target, for `Duration`
// seconds and hit every enemy they come round to. Its auto attack is a spinning projectile.
#include <string_view>
#include "game/battle/units/monster.h"

namespace game {

class Monster_02_001 : public Monster {
 public:
  static constexpr std::string_view Code = "02-001";

  Monster_02_001() = default;
  Monster_02_001(const Monster_02_001& other) : Monster(other) {}

  void OnAttack(int hit) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;
};

}  // namespace game
