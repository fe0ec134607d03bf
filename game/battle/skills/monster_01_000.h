#pragma once
// 01-000: shoots its attacks; its skill lobs a spinning ballistic shot at its target.
#include <string_view>

#include "game/battle/units/monster.h"

namespace game {

class Monster_01_000 : public Monster {
 public:
  static constexpr std::string_view Code = "01-000";

  Monster_01_000() = default;
  Monster_01_000(const Monster_01_000& other) : Monster(other) {}

  void OnAttack(int hit) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;
};

}  // namespace game
