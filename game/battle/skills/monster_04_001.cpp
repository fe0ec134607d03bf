#include "game/battle/skills/monster_04_001.h"

#include <algorithm>
#include <string>

#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/skills/group_targets.h"
#include "game/foundation/game_debug.h"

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

relay::ValueList Monster_04_001::GetSkillParameters() {
  relay::ValueList ids;
  for (BattleUnit* enemy : skills::NearEnemyMonsters(*this)) ids.emplace_back(enemy->SyncID());
  return ids;
}

std::vector<engine::Ref<Monster>> Monster_04_001::BanishedMonsters(
    const relay::ValueList& parameters) const {
  std::vector<engine::Ref<Monster>> out;
  const game::Team opposite = skills::OppositeTeam(*this);
  for (const relay::Value& value : parameters) {
    const auto* id = value.Get<std::int32_t>();
    auto* monster = id ? dynamic_cast<Monster*>(GetUnitBySyncId(*id)) : nullptr;
    const bool named = monster && std::any_of(out.begin(), out.end(), [&](const auto& handle) {
                         return handle.Get() == monster;
                       });
    if (!monster || named || monster->Team() != opposite || !monster->IsAlive()) {
      GameDebug::LogInfo(GameDebug::Tag::Battle,
                         "A monster named by the banishing of " + gameObject()->name() +
                             " is skipped: not an alive enemy monster here, or named twice");
      continue;
    }
    out.emplace_back(monster);
  }
  return out;
}

void Monster_04_001::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  StartCoroutine(Attack(BanishedMonsters(parameters)));
}

engine::Routine Monster_04_001::Attack(std::vector<engine::Ref<Monster>> members) {
  for (const engine::Ref<Monster>& handle : members) {
    Monster* enemy = handle.Get();
    if (!enemy || !enemy->IsAlive()) continue;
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
