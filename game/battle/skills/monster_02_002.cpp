/*
 * Multiplies three speeds in the monster's profile for a while and then writes the saved values
 * back. isSkillActive_ ties the steps together: it blocks a second cast and marks the saved speeds
 * as valid. RestoreSpeeds clears it, either when the timer in StopSkill ends or when the monster
 * is destroyed.
 */
#include "game/battle/skills/monster_02_002.h"

#include "engine/core/game_object.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

void Monster_02_002::OnAttack(int) {
  skills::FireProjectileAttack(*this, true);
}

bool Monster_02_002::CanCastSkill() const {
  return !isSkillActive_;
}

float Monster_02_002::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this);
}

void Monster_02_002::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  // A second call while hasted would save the raised speeds as the ones to come back to.
  if (isSkillActive_) return;
  isSkillActive_ = true;
  if (engine::GameObject* skill = SkillObject()) skill->SetActive(true);
  MonsterData::MonsterProfile& p = MutableProfile();
  // The old values are kept instead of dividing by the factor later: a speed of 2 raised by 1.5 to
  // 3 comes back as exactly 2, and even a factor of 0 can be undone.
  tempProjectileSpeed_ = p.ProjectileSpeed;
  tempAttackSpeed_ = p.AttackSpeed;
  tempMoveSpeed_ = p.MoveSpeed;
  const float factor = p.Skill.Speed;
  p.ProjectileSpeed *= factor;
  p.AttackSpeed *= factor;
  p.MoveSpeed *= factor;
  UpdateAttackSpeed();
  UpdateMoveSpeed();
  StartCoroutine(StopSkill());
}

engine::Routine Monster_02_002::StopSkill() {
  co_await engine::WaitForSeconds{Profile().Skill.Duration};
  RestoreSpeeds();
  UpdateAttackSpeed();
  UpdateMoveSpeed();
  if (engine::GameObject* skill = SkillObject()) skill->SetActive(false);
}

void Monster_02_002::RestoreSpeeds() {
  // The saved fields start at zero, so without this test destroying a monster that never cast
  // would zero its profile speeds.
  if (!isSkillActive_) return;
  MonsterData::MonsterProfile& p = MutableProfile();
  p.ProjectileSpeed = tempProjectileSpeed_;
  p.AttackSpeed = tempAttackSpeed_;
  p.MoveSpeed = tempMoveSpeed_;
  isSkillActive_ = false;
}

void Monster_02_002::OnDestroy() {
  Monster::OnDestroy();
  RestoreSpeeds();
}

}  // namespace game
