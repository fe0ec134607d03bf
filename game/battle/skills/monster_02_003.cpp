/*
 * Places a healing area at the monster's own position and rates the cast by counting units of its
 * own team that match a range and hit-point filter.
 */
#include "game/battle/skills/monster_02_003.h"

#include "game/battle/projectiles/area_projectiles.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

float Monster_02_003::GetSkillPotential() {
  skills::UnitFilter filter;
  filter.mask = Team();
  filter.maxDistance = Profile().Skill.Range;
  filter.maxHitPoints = 0.5f;
  return skills::Potential(skills::CountMatchUnits(*this, filter));
}

void Monster_02_003::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  // The area is placed without needing a target: TargetUnit() is handed on untested and may be
  // null.
  if (auto* area = skills::LaunchSkill<AreaHealProjectile>(*this, skills::LoweredPoint(*this)))
    area->Init(this, TargetUnit(), skills::SkillRecord(Profile().Skill));
}

}  // namespace game
