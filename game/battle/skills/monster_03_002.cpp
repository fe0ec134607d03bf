/*
 * Launches one freeze projectile at a gem guardian target, or one at each near enemy monster when
 * the target is not a guardian.
 */
#include "game/battle/skills/monster_03_002.h"

#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/skills/group_targets.h"

namespace game {

bool Monster_03_002::CanCastSkill() const {
  // These are the same two cases as in DoCastSkill, so an allowed cast has someone to freeze as
  // long as nothing changes in between.
  return skills::IsGemGuardian(TargetUnit()) || skills::HasNearEnemyMonster(*this);
}

float Monster_03_002::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this);
}

void Monster_03_002::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  BattleUnit* target = TargetUnit();
  if (skills::IsGemGuardian(target)) {
    Attack(target);
    return;
  }
  for (BattleUnit* enemy : skills::NearEnemyMonsters(*this)) Attack(enemy);
}

void Monster_03_002::Attack(BattleUnit* enemy) {
  if (auto* freeze = skills::LaunchSkill<FreezeProjectile>(*this, skills::LoweredPoint(*enemy)))
    freeze->Init(this, enemy, skills::SkillRecord(Profile().Skill));
}

}  // namespace game
