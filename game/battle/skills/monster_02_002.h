#pragma once
// 02-002, haste: for `Duration` seconds the monster's projectile, attack and move speeds are
// its profile's times `Speed`, with the "{skill}" glow shown. Buffs apply on top. Its auto
// attack is a spinning projectile.
//
// The speeds are the monster's own profile (each spawn has its copy); they are back to the
// saved values whenever the skill is not active, also when the monster goes while hasted.
#include <string_view>
#include "engine/routine/routine.h"
#include "game/battle/units/monster.h"

namespace game {

class Monster_02_002 : public Monster {
 public:
  static constexpr std::string_view Code = "02-002";

  Monster_02_002() = default;
  Monster_02_002(const Monster_02_002& other) : Monster(other) {}

  void OnAttack(int hit) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

  bool IsSkillActive() const { return isSkillActive_; }

 protected:
  void OnDestroy() override;

 private:
  engine::Routine StopSkill();
  void RestoreSpeeds();

  float tempProjectileSpeed_ = 0.0f;
  float tempAttackSpeed_ = 0.0f;
  float tempMoveSpeed_ = 0.0f;
  bool isSkillActive_ = false;
};

}  // namespace game
