/*
 * Damages the target at once and later heals the monster by the same figure, carried by an orb.
 * DoCastSkill starts StealHealth, which deals the damage, waits, and then moves the skill object
 * from the target to the monster. That flight is a tween sequence, and a callback at its end gives
 * the heal.
 */
#include "game/battle/skills/monster_04_000.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/tween/shortcuts.h"
#include "game/battle/skills/group_targets.h"
#include "game/foundation/game_debug.h"

namespace game {

void Monster_04_000::Init(game::Team team, const MonsterData::MonsterProfile& profile,
                          ArenaLocator* locator, int syncId) {
  Monster::Init(team, profile, locator, syncId);
  if (engine::GameObject* skill = SkillObject(); skill && skill->transform()->childCount() > 0)
    particles_ = engine::Ref<engine::ParticleSystem>(
        skill->transform()->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>());
}

bool Monster_04_000::CanCastSkill() const {
  if (skills::CountGroupUnits(
          *this, skills::AnyUnitsWithin(skills::OppositeTeam(*this), Profile().Skill.Range)) > 0)
    return true;
  return skills::IsGemGuardian(TargetUnit());
}

float Monster_04_000::GetSkillPotential() {
  const int near = skills::CountGroupUnits(
      *this, skills::AnyUnitsWithin(skills::EnemyMask(*this), Profile().Skill.Range));
  // The monster's own health counts as part of a unit: two enemies near and half the hit points
  // left give 2.5 times POTENTIAL_PER_UNIT.
  return skills::POTENTIAL_PER_UNIT * (static_cast<float>(near) + HitPointsPercentage());
}

void Monster_04_000::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  StartCoroutine(StealHealth());
}

engine::Routine Monster_04_000::StealHealth() {
  // Read once, so damage and heal use the same figure; the heal does not depend on how much the
  // target really lost.
  const int amount = Profile().Skill.Damage;
  engine::Ref<BattleUnit> target(TargetUnit());
  if (!target) {
    GameDebug::LogInfo(GameDebug::Tag::Battle,
                       "The health theft of " + gameObject()->name() + " has no target here");
    co_return;
  }
  target->ReceiveDamage(this, static_cast<float>(amount), false);
  co_await engine::WaitForSeconds{Profile().Skill.Duration};
  engine::GameObject* orb = SkillObject();
  // Either unit may be gone after the wait; the damage then stands but no heal follows.
  if (!IsAlive() || !orb || !target) co_return;
  orb->SetActive(true);
  engine::Transform* orbTransform = orb->transform();
  // The sequence below ends by shrinking the orb, so a later cast has to bring it back to full
  // size first.
  orbTransform->SetLocalScale(glm::vec3(1.0f));
  orbTransform->SetPosition(target->Position());
  if (engine::ParticleSystem* particles = particles_.Get()) particles->Play(true);
  engine::Ref<Monster_04_000> self(this);
  engine::Tweens::CreateSequence()
      .Append(engine::DOMove(orbTransform, Position(), ORB_FLIGHT_TIME))
      .Join(engine::DOPunchScale(orbTransform, glm::vec3(ORB_PUNCH), ORB_FLIGHT_TIME, 10, 1.0f))
      .AppendCallback([self, amount] {
        if (self) self->ReceiveHeal(amount);
      })
      .Append(engine::DOScale(orbTransform, ORB_SHRUNK_SCALE, ORB_SHRINK_TIME))
      .SetTarget(this);
}

void Monster_04_000::OnDestroy() {
  Monster::OnDestroy();
  // This ends a StealHealth still waiting; a flight already under way is a tween, and its callback
  // tests self before healing.
  StopAllCoroutines();
}

}  // namespace game
