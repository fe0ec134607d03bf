/*
 * Turns the monster's full hit points against itself some time after the cast, while a trigger
 * volume hurts opposing units that enter it. Init connects the volume's event, and DoCastSkill
 * activates the volume and starts AutoDestruct. Each event then starts its own DamageEnemies
 * routine, and both kinds of routine wait Skill.Speed seconds before doing damage.
 */
#include "game/battle/skills/monster_03_001.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/battle/arena/trigger_collider.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

void Monster_03_001::Init(game::Team team, const MonsterData::MonsterProfile& profile,
                          ArenaLocator* locator, int syncId) {
  Monster::Init(team, profile, locator, syncId);
  engine::GameObject* skill = SkillObject();
  // Without a skill object no trigger is connected, and a cast then damages only the monster
  // itself.
  if (!skill) return;
  auto* trigger = skill->AddComponent<TriggerCollider>();
  triggerCollider_ = engine::Ref<TriggerCollider>(trigger);
  trigger->OnCollisionTriggered.Add(
      this, [this](engine::Collider* other) { OnCollisionTriggered(other); });
}

bool Monster_03_001::CanCastSkill() const {
  return TargetUnit() != nullptr;
}

float Monster_03_001::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this);
}

void Monster_03_001::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  StartCoroutine(AutoDestruct());
  if (engine::GameObject* skill = SkillObject()) skill->SetActive(true);
}

engine::Routine Monster_03_001::AutoDestruct() {
  co_await engine::WaitForSeconds{Profile().Skill.Speed};
  ReceiveDamage(this, TotalHitPoints(), false);
}

void Monster_03_001::OnCollisionTriggered(engine::Collider* other) {
  // The collider is passed as a Ref because it may be destroyed during the wait.
  StartCoroutine(DamageEnemies(engine::Ref<engine::Collider>(other)));
}

engine::Routine Monster_03_001::DamageEnemies(engine::Ref<engine::Collider> other) {
  // With Speed 2, a unit entering 1 second after the cast is hit at 3 seconds, if the monster's
  // object still exists then.
  co_await engine::WaitForSeconds{Profile().Skill.Speed};
  // Only a unit's own body counts: a collider below a unit (a shield, say) is not the unit.
  engine::Collider* collider = other.Get();
  BattleUnit* unit = collider ? collider->gameObject()->GetComponent<BattleUnit>() : nullptr;
  if (!unit || unit == this || IsFriendly(unit)) co_return;
  unit->ReceiveDamage(this, static_cast<float>(Profile().Skill.Damage), false);
}

bool Monster_03_001::IsFriendly(const BattleUnit* unit) const {
  GameManager* manager = Manager();
  if (!manager) return false;
  for (const BattleUnit* friendly : manager->GetUnits(Team(), false))
    if (friendly == unit) return true;
  return false;
}

void Monster_03_001::OnDestroy() {
  Monster::OnDestroy();
  // Drops the waits still pending, so that no routine resumes and touches the monster after its
  // destruction.
  StopAllCoroutines();
}

}  // namespace game
