#include "game/battle/skills/monster_02_000.h"

#include "engine/core/game_object.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

void Monster_02_000::Init(game::Team team, const MonsterData::MonsterProfile& profile,
                          ArenaLocator* locator, int syncId) {
  Monster::Init(team, profile, locator, syncId);
  speedDelay_ = Profile().Skill.Speed;
}

bool Monster_02_000::CanCastSkill() const {
  return CurrentHitPoints() < TotalHitPoints();
}

float Monster_02_000::GetSkillPotential() {
  return HitPointsPercentage();
}

int Monster_02_000::HealAmount() const {
  return RoundHalfEven(TotalHitPoints() * Profile().Skill.BuffFactor);
}

void Monster_02_000::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  if (engine::GameObject* skill = SkillObject()) skill->SetActive(true);
  StartCoroutine(Heal());
  StartCoroutine(StopHeal());
}

engine::Routine Monster_02_000::Heal() {
  // One chain: a heal now and one every speedDelay_ seconds until StopHeal stops it. A zero
  // delay still waits a frame between two heals.
  while (true) {
    ReceiveHeal(HealAmount());
    co_await engine::WaitForSeconds{speedDelay_};
  }
}

engine::Routine Monster_02_000::StopHeal() {
  co_await engine::WaitForSeconds{Profile().Skill.Duration};
  // Every routine of the monster: both chains of two overlapping casts, and the later StopHeal.
  StopAllCoroutines();
  if (engine::GameObject* skill = SkillObject()) skill->SetActive(false);
}

}  // namespace game
