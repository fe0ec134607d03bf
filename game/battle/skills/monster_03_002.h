#pragma once
// 03-002, freeze: freezes a gem guardian target alone, or else every opposite-team monster of
// the fight group within `Range`, each for `Duration` seconds.
#include <string_view>
#include "game/battle/units/monster.h"

namespace game {

class Monster_03_002 : public Monster {
 public:
  static constexpr std::string_view Code = "03-002";

  Monster_03_002() = default;
  Monster_03_002(const Monster_03_002& other) : Monster(other) {}

  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 private:
  void Attack(BattleUnit* enemy);
};

}  // namespace game
