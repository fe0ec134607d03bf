/*
 * Picks an enemy minion in the cast check and aims the wave at it in the cast. The handle
 * skillTargetUnit_ carries the choice between the two, so a successful CanCastSkill has to come
 * before DoCastSkill for a wave to appear.
 */
#include "game/battle/skills/monster_01_001.h"

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/projectiles/flying_projectiles.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

void Monster_01_001::OnAttack(int) {
  skills::FireProjectileAttack(*this, true);
}

// A current attack target is required, though the wave goes to a minion that may be another unit.
// The first minion in the manager's order wins, not the nearest.
bool Monster_01_001::CanCastSkill() const {
  if (!TargetUnit()) return false;
  GameManager* manager = Manager();
  if (!manager) return false;
  const float range = Profile().Skill.Range;
  const glm::vec3 from = Position();
  for (BattleUnit* unit : manager->GetUnits(skills::EnemyMask(*this), true)) {
    if (!skills::IsMinion(unit)) continue;
    // The bound is strict: with a Range of 5, a minion at exactly 5 is refused.
    if (glm::distance(from, unit->CenterPosition()) < range) {
      skillTargetUnit_ = engine::Ref<BattleUnit>(unit);
      return true;
    }
  }
  return false;
}

// Only counts minions and leaves the chosen skill target as it is.
float Monster_01_001::GetSkillPotential() {
  skills::UnitFilter filter;
  filter.mask = skills::EnemyMask(*this);
  filter.kind = skills::UnitFilter::Kind::Minion;
  filter.maxDistance = Profile().Skill.Range;
  return skills::Potential(skills::CountMatchUnits(*this, filter));
}

void Monster_01_001::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  // Known only where the cast check ran, and perhaps gone since: checked by handle.
  BattleUnit* target = skillTargetUnit_.Get();
  if (!target) return;
  auto* wave = skills::LaunchSkill<WaveProjectile>(*this, CenterPosition());
  if (!wave) return;
  wave->transform()->LookAt(target->CenterPosition());
  wave->Init(this, target, skills::SkillRecord(Profile().Skill));
}

}  // namespace game
