#pragma once
// 03-003, chain of thunderbolts: strikes a gem guardian target alone, or else walks the
// opposite-team monsters its fight group had at the cast, in the group's order, striking each
// one that is still alive and within `Range` when its turn comes, `Speed` seconds apart.
// Each bolt does `Damage` at once and holds the enemy still for `Duration` seconds.
#include <string_view>
#include "engine/routine/routine.h"
#include "game/battle/units/monster.h"

namespace game {

class Monster_03_003 : public Monster {
 public:
  static constexpr std::string_view Code = "03-003";

  Monster_03_003() = default;
  Monster_03_003(const Monster_03_003& other) : Monster(other) {}

  void Init(game::Team team, const MonsterData::MonsterProfile& profile, ArenaLocator* locator,
            int syncId) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 private:
  engine::Routine AttackNextEnemy();
  void Attack(BattleUnit* enemy);

  float attackDelay_ = 0.0f;
};

}  // namespace game
