#include "game/battle/skills/monster_04_001.h"

#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/skills/group_targets.h"

namespace game {

void Monster_04_001::Init(game::Team team, const MonsterData::MonsterProfile& profile,
                          ArenaLocator* locator, int syncId) {
  Monster::Init(team, profile, locator, syncId);
  attackDelay_ = Profile().Skill.Speed;
}

bool Monster_04_001::CanCastSkill() const {
  if (skills::IsGemGuardian(TargetUnit())) return false;
  return skills::HasNearEnemyMonster(*this);
}

float Monster_04_001::GetSkillPotential() {
  skills::UnitFilter filter;
  filter.mask = skills::EnemyMask(*this);
  filter.maxDistance = Profile().Skill.Range;
  filter.inclusive = true;
  return skills::Potential(skills::CountGroupUnits(*this, filter));
}

void Monster_04_001::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  StartCoroutine(Attack());
}

engine::Routine Monster_04_001::Attack() {
  // The members at the cast, each tested again when its turn comes.
  for (const engine::Ref<BattleUnit>& handle : skills::OpposingGroupMonsters(*this)) {
    BattleUnit* enemy = handle.Get();
    if (!skills::StillInReach(*this, enemy)) continue;
    if (auto* portal =
            skills::LaunchSkill<TeleportationProjectile>(*this, skills::LoweredPoint(*enemy)))
      portal->Init(this, enemy, skills::SkillRecord(Profile().Skill));
    co_await engine::WaitForSeconds{attackDelay_};
  }
  // A new target is chosen at the next step; with none in sight the monster marches on.
  ResetTargetUnit();
  NavigateToLocator();
}

}  // namespace game
