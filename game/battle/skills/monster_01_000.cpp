/*
 * Connects the monster's attack and skill to the shared launch helpers. The cast check and the
 * cast each read the current target, so the cast tests it again.
 */
#include "game/battle/skills/monster_01_000.h"

#include "game/battle/projectiles/flying_projectiles.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

void Monster_01_000::OnAttack(int) {
  skills::FireProjectileAttack(*this, false);
}

// Measures by the attack range; the skill's own Range plays no part here.
bool Monster_01_000::CanCastSkill() const {
  return TargetUnit() && TargetInAttackRange();
}

float Monster_01_000::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this, 0.2f);
}

void Monster_01_000::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  BattleUnit* target = TargetUnit();
  if (!target) return;  // the target is gone on this device: nothing to aim at
  if (auto* shot = skills::LaunchSkill<ParabolaProjectile>(*this, CenterPosition()))
    shot->Init(this, target, skills::SkillRecord(Profile().Skill, true));
}

}  // namespace game
