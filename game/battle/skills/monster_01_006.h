#pragma once
// 01-006: a homing skill shot at its target; with a splash radius it hurts every enemy near
// the point hit.
#include <string_view>

#include "game/battle/units/monster.h"

namespace game {

class Monster_01_006 : public Monster {
 public:
  static constexpr std::string_view Code = "01-006";

  Monster_01_006() = default;
  Monster_01_006(const Monster_01_006& other) : Monster(other) {}

  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;
};

}  // namespace game
