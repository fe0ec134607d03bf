#include "game/battle/skills/monster_01_005.h"

#include "game/battle/projectiles/area_projectiles.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

bool Monster_01_005::CanCastSkill() const {
  return TargetUnit() && TargetInAttackRange();
}

float Monster_01_005::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this, 0.2f);
}

void Monster_01_005::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  BattleUnit* target = TargetUnit();
  if (!target) return;  // the target is gone on this device: nowhere to place the area
  if (auto* area = skills::LaunchSkill<AreaDamageProjectile>(*this, skills::LoweredPoint(*target)))
    area->Init(this, target, skills::SkillRecord(Profile().Skill));
}

}  // namespace game
