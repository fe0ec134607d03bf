/*
 * Strikes enemies one after another with thunderbolts from a single coroutine. DoCastSkill starts
 * AttackNextEnemy, which either hits a gem guardian target and ends, or goes through a list of
 * handles and pauses after each bolt. The length of the pause is copied from the profile by Init.
 */
#include "game/battle/skills/monster_03_003.h"

#include "game/battle/match/game_manager.h"
#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/skills/group_targets.h"

namespace game {

void Monster_03_003::Init(game::Team team, const MonsterData::MonsterProfile& profile,
                          ArenaLocator* locator, int syncId) {
  Monster::Init(team, profile, locator, syncId);
  attackDelay_ = Profile().Skill.Speed;
}

bool Monster_03_003::CanCastSkill() const {
  return skills::IsGemGuardian(TargetUnit()) || skills::HasNearEnemyMonster(*this);
}

float Monster_03_003::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this);
}

void Monster_03_003::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  StartCoroutine(AttackNextEnemy());
}

engine::Routine Monster_03_003::AttackNextEnemy() {
  if (BattleUnit* target = TargetUnit(); skills::IsGemGuardian(target)) {
    Attack(target);
    co_return;
  }
  // The members at the cast, each tested again when its turn comes.
  for (const engine::Ref<BattleUnit>& handle : skills::OpposingGroupMonsters(*this)) {
    // The handle is resolved on each turn because the enemy may have been destroyed during the
    // previous wait.
    BattleUnit* enemy = handle.Get();
    // A skipped enemy costs no pause: with a delay of 0.5 and the second of three enemies dead,
    // the bolts fall at about 0 and 0.5 seconds.
    if (!skills::StillInReach(*this, enemy)) continue;
    Attack(enemy);
    co_await engine::WaitForSeconds{attackDelay_};
  }
}

void Monster_03_003::Attack(BattleUnit* enemy) {
  if (auto* bolt = skills::LaunchSkill<ThunderboltProjectile>(*this, skills::LoweredPoint(*enemy)))
    bolt->Init(this, enemy, skills::SkillRecord(Profile().Skill));
}

}  // namespace game
