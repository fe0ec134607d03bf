/*
 * Moves the monster onto its target with a tween, then damages and slows the enemies around it on
 * arrival. DoCastSkill turns the navigation agent off and starts the tween, whose completion calls
 * Impact. Impact turns the agent back on and starts one Freeze routine for each unit hit. Init
 * must run before a cast, since it creates the buff those routines share.
 */
#include "game/battle/skills/monster_03_000.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/tween/shortcuts.h"
#include "game/battle/skills/group_targets.h"
#include "game/foundation/game_debug.h"

namespace game {

void Monster_03_000::Init(game::Team team, const MonsterData::MonsterProfile& profile,
                          ArenaLocator* locator, int syncId) {
  Monster::Init(team, profile, locator, syncId);
  if (engine::GameObject* skill = SkillObject(); skill && skill->transform()->childCount() > 0)
    particles_ = engine::Ref<engine::ParticleSystem>(
        skill->transform()->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>());
  buff_ = std::make_shared<SlowBuff>(Profile().Skill.BuffFactor);
}

bool Monster_03_000::CanCastSkill() const {
  return TargetUnit() != nullptr;
}

float Monster_03_000::GetSkillPotential() {
  return skills::Potential(skills::CountGroupUnits(
      *this, skills::AnyUnitsWithin(skills::EnemyMask(*this), Profile().Skill.Range)));
}

void Monster_03_000::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  BattleUnit* target = TargetUnit();
  if (!target) {
    GameDebug::LogInfo(GameDebug::Tag::Battle,
                       "The charge of " + gameObject()->name() + " has no target here");
    return;
  }
  if (engine::GameObject* skill = SkillObject()) skill->SetActive(true);
  // The agent would steer the same transform as the tween, so it has to be off until Impact.
  if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
  if (engine::ParticleSystem* particles = particles_.Get()) particles->Play(true);
  dash_.Kill();
  engine::Ref<Monster_03_000> self(this);
  // The destination is read once here, so a target that walks away is not followed.
  dash_ = engine::DOMove(transform(), target->CenterPosition(), Profile().Skill.Duration)
              .OnComplete([self] {
                if (self) self->Impact();
              });
}

void Monster_03_000::Impact() {
  // Only a living monster gets its agent back; the strike below does not depend on that.
  if (engine::NavMeshAgent* agent = Agent(); agent && IsAlive()) agent->SetEnabled(true);
  if (engine::ParticleSystem* particles = particles_.Get()) particles->Stop(true);
  const MonsterData::MonsterProfile::SkillData& skill = Profile().Skill;
  for (BattleUnit* unit : skills::GroupUnits(
           *this, skills::AnyUnitsWithin(skills::OppositeTeam(*this), skill.Range))) {
    // With Range 10 and SplashRadius 3, an enemy 5 away is in the list but is skipped here. The
    // negated form also skips a distance that is NaN.
    if (!(DistanceTo(*unit) <= skill.SplashRadius)) continue;
    unit->ReceiveDamage(this, static_cast<float>(skill.Damage), false);
    StartCoroutine(Freeze(engine::Ref<BattleUnit>(unit)));
  }
}

engine::Routine Monster_03_000::Freeze(engine::Ref<BattleUnit> unit) {
  if (BattleUnit* u = unit.Get()) u->AddBuff(buff_);
  co_await engine::WaitForSeconds{Profile().Skill.Duration};
  buff_->Destroy();
}

}  // namespace game
