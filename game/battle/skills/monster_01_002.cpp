/*
 * Sets up the aura once, when the monster is initialised, then switches its object on and off for
 * each cast. Activate starts a timer that ends in Dispose; defeat and destruction reach the same
 * Dispose early. The inherited zone hands buff_ to units that enter, so Init has to fill it and
 * the team first.
 */
#include "game/battle/skills/monster_01_002.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "game/battle/skills/skill_conventions.h"
#include "game/foundation/game_debug.h"

namespace game {

void Monster_01_002::Skill::Init(game::Team targetTeam, float radius, float duration,
                                 float slowFactor) {
  targetTeam_ = targetTeam;
  duration_ = duration;
  buff_ = std::make_shared<SlowBuff>(slowFactor);
  auto* sphere = gameObject()->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(radius);
  // A radius of 4 puts the centre 2 above the object, so the sphere reaches from 2 below it to 6
  // above.
  sphere->SetCenter(glm::vec3(0.0f, radius * 0.5f, 0.0f));
  auto* body = gameObject()->AddComponent<engine::Rigidbody>();
  // Kinematic and without gravity, so the body does not fall away from the monster that carries
  // it.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
}

void Monster_01_002::Skill::Activate() {
  gameObject()->SetActive(true);
  StartCoroutine(DelayDisable());
}

engine::Routine Monster_01_002::Skill::DelayDisable() {
  co_await engine::WaitForSeconds{duration_};
  Dispose();
}

void Monster_01_002::Skill::Dispose() {
  // Ending the buff itself frees the units still inside, without waiting for them to leave the
  // trigger.
  if (buff_) buff_->Destroy();
  gameObject()->SetActive(false);
}

void Monster_01_002::Init(game::Team team, const MonsterData::MonsterProfile& profile,
                          ArenaLocator* locator, int syncId) {
  Monster::Init(team, profile, locator, syncId);
  engine::GameObject* aura = skills::SkillTemplate(*this);
  // Without a template skill_ stays empty, and later casts and disposals skip the aura.
  if (!aura) return;
  Skill* skill = aura->AddComponent<Skill>();
  const auto& data = Profile().Skill;
  skill->Init(skills::EnemyMask(*this), data.Range, data.Duration, data.BuffFactor);
  skill_ = engine::Ref<Skill>(skill);
}

void Monster_01_002::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  if (Skill* skill = skill_.Get()) skill->Activate();
}

void Monster_01_002::DisposeAura() {
  if (Skill* skill = skill_.Get()) skill->Dispose();
}

void Monster_01_002::Defeat(BattleUnit* attacker) {
  Monster::Defeat(attacker);
  DisposeAura();
}

void Monster_01_002::OnDestroy() {
  Monster::OnDestroy();
  DisposeAura();
}

float Monster_01_002::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this, 0.35f);
}

}  // namespace game
