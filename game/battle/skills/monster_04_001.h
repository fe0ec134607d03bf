#pragma once
// 04-001, banishing portals: walks the opposite-team monsters its fight group had at the
// cast, in the group's order, opening a portal under each one still alive and within `Range`
// when its turn comes, `Speed` seconds apart; each portal sends its monster back to its
// player's hand `Duration` seconds after it opened. The walk always ends by clearing the
// caster's target. Never cast on a gem guardian target.
#include <string_view>
#include "engine/routine/routine.h"
#include "game/battle/units/monster.h"

namespace game {

class Monster_04_001 : public Monster {
 public:
  static constexpr std::string_view Code = "04-001";

  Monster_04_001() = default;
  Monster_04_001(const Monster_04_001& other) : Monster(other) {}

  void Init(game::Team team, const MonsterData::MonsterProfile& profile, ArenaLocator* locator,
            int syncId) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 private:
  engine::Routine Attack();

  float attackDelay_ = 0.0f;
};

}  // namespace game
