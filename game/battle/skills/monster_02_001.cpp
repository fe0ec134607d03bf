/*
 * Fires a projectile when the monster attacks and launches rotating spheres from the monster's own
 * centre as its skill, which needs a target in attack range.
 */
#include "game/battle/skills/monster_02_001.h"

#include "game/battle/projectiles/area_projectiles.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

void Monster_02_001::OnAttack(int) {
  skills::FireProjectileAttack(*this, true);
}

bool Monster_02_001::CanCastSkill() const {
  return TargetUnit() && TargetInAttackRange();
}

float Monster_02_001::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this, 0.2f);
}

void Monster_02_001::DoCastSkill(const relay::ValueList& parameters) {
  // The base cast runs before the target test, so it takes place even on a device where no spheres
  // appear.
  Monster::DoCastSkill(parameters);
  BattleUnit* target = TargetUnit();
  if (!target) return;  // this device has no target for it: the spheres would face nothing
  if (auto* spheres = skills::LaunchSkill<RotatingProjectile>(*this, CenterPosition()))
    spheres->Init(this, target, skills::SkillRecord(Profile().Skill, true));
}

}  // namespace game
