#include "game/battle/skills/skill_conventions.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/battle/arena/fight_group.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/team_utils.h"
#include "game/battle/projectiles/flying_projectiles.h"
#include "game/battle/units/minion.h"
#include "game/foundation/game_debug.h"

namespace game::skills {

Team EnemyMask(const BattleUnit& unit) {
  return TeamUtils::Enemies(unit.Team());
}

Team OppositeTeam(const BattleUnit& unit) {
  return TeamUtils::Opposite(unit.Team());
}

bool IsMonster(const BattleUnit* unit) {
  return dynamic_cast<const Monster*>(unit) != nullptr;
}

bool IsMinion(const BattleUnit* unit) {
  return dynamic_cast<const Minion*>(unit) != nullptr;
}

BattleUnit* UnitOfCollider(const engine::Collider* collider) {
  return collider ? collider->GetComponentInParent<BattleUnit>() : nullptr;
}

glm::vec3 LoweredPoint(const BattleUnit& unit) {
  glm::vec3 point = unit.CenterPosition();
  point.y -= LOWERED_POINT_FACTOR * unit.Height();
  return point;
}

void PlaySkillSound(BattleUnit& unit) {
  unit.PlayAudio(AudioManager::UnitEffectType::Skill, false, false);
}

ProjectileData SkillRecord(const MonsterData::MonsterProfile::SkillData& skill, bool shouldRotate) {
  return ProjectileData(true, skill.Speed, static_cast<float>(skill.Damage), false,
                        skill.SplashRadius, skill.Range, skill.Duration, shouldRotate);
}

bool UnitFilter::Passes(const BattleUnit& self, const BattleUnit& unit) const {
  if (!TeamUtils::Contains(mask, unit.Team())) return false;
  if (excludeSelf && &unit == &self) return false;
  if (kind == Kind::Monster && !IsMonster(&unit)) return false;
  if (kind == Kind::Minion && !IsMinion(&unit)) return false;
  const float distance = (from ? *from : self).DistanceTo(unit);
  if (inclusive ? distance > maxDistance : distance >= maxDistance) return false;
  const float hp = unit.HitPointsPercentage();
  return hp > minHitPoints && hp < maxHitPoints;
}

int CountMatchUnits(const BattleUnit& self, const UnitFilter& filter) {
  GameManager* manager = self.Manager();
  if (!manager) return 0;
  int count = 0;
  for (BattleUnit* unit : manager->GetUnits(filter.mask, true))
    if (unit && filter.Passes(self, *unit)) ++count;
  return count;
}

int CountGroupUnits(const DynamicUnitBase& self, const UnitFilter& filter) {
  FightGroup* group = self.GetFightGroup();
  if (!group) return 0;
  int count = 0;
  for (BattleUnit* unit : group->GetUnits(filter.mask, true))
    if (unit && filter.Passes(self, *unit)) ++count;
  return count;
}

float EnemyMonstersPotential(const Monster& self, float minHitPoints) {
  UnitFilter filter;
  filter.mask = EnemyMask(self);
  filter.maxDistance = self.Profile().Skill.Range;
  filter.minHitPoints = minHitPoints;
  return Potential(CountMatchUnits(self, filter));
}

engine::GameObject* SkillTemplate(const Monster& monster) {
  engine::GameObject* templ = monster.SkillObject();
  if (!templ)
    GameDebug::LogError(GameDebug::Tag::Battle,
                        "The monster " + monster.gameObject()->name() + " has no skill template");
  return templ;
}

void FireProjectileAttack(TypedUnitBase& unit, bool shouldRotate) {
  BattleUnit* target = unit.TargetUnit();
  if (!target || !unit.TargetInAttackRange()) return;
  bool critical = false;
  float damage = unit.QueryDamage(critical);
  for (const BuffPtr& buff : unit.Buffs()) damage = buff->ProcessDamage(damage);
  engine::GameObject* root = unit.ProjectileRoot();
  engine::GameObject* source = unit.ProjectileSource();
  if (root && source) {
    auto* shot =
        Projectile::Launch<SingleTargetProjectile>(source, root, root->transform()->position());
    if (shot) {
      const UnitProfile& stats = unit.Stats();
      shot->Init(&unit, target,
                 ProjectileData(false, stats.ProjectileSpeed, damage, critical, stats.SplashRadius,
                                0.0f, 0.0f, shouldRotate));
    }
  } else {
    GameDebug::LogWarning(GameDebug::Tag::Battle,
                          "The unit " + unit.gameObject()->name() + " has no projectile to fire");
  }
  unit.PlayAudio(AudioManager::UnitEffectType::Attack, false, true);
}

}  // namespace game::skills
