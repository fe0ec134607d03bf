#pragma once
// 01-005: sets the ground under its target burning; the area stays where it was placed.
#include <string_view>

#include "game/battle/units/monster.h"

namespace game {

class Monster_01_005 : public Monster {
 public:
  static constexpr std::string_view Code = "01-005";

  Monster_01_005() = default;
  Monster_01_005(const Monster_01_005& other) : Monster(other) {}

  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;
};

}  // namespace game
