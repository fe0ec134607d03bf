/*
 * Launches one projectile from the monster's centre at its current target, and rates that cast by
 * how many enemies stand within splash distance of the target.
 */
#include "game/battle/skills/monster_01_006.h"

#include "game/battle/projectiles/flying_projectiles.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

bool Monster_01_006::CanCastSkill() const {
  return TargetUnit() && TargetInAttackRange();
}

float Monster_01_006::GetSkillPotential() {
  // Past this test there is a target, so filter.from below is not null and the distance has a unit
  // to be measured from.
  if (!CanCastSkill()) return 0.0f;
  BattleUnit* target = TargetUnit();
  skills::UnitFilter filter;
  filter.mask = skills::EnemyMask(*this);
  // Measured from the target, which counts itself when it is a monster.
  filter.from = target;
  filter.maxDistance = Profile().Skill.SplashRadius;
  return skills::Potential(skills::CountGroupUnits(*this, filter));
}

void Monster_01_006::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  BattleUnit* target = TargetUnit();
  if (!target) return;
  if (auto* shot = skills::LaunchSkill<SingleTargetProjectile>(*this, CenterPosition()))
    shot->Init(this, target, skills::SkillRecord(Profile().Skill));
}

}  // namespace game
