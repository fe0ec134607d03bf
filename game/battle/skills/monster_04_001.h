#pragma once
// 04-001, banishing portals: opens a portal under each opposite-team monster it names, `Speed`
// seconds apart; each portal sends its monster back to its player's hand `Duration` seconds
// after it opened. The walk always ends by clearing the caster's target. Never cast on a gem
// guardian target.
//
// Positions and ranges differ a little between the devices, so only the caster's owner decides
// whom the skill reaches: it names the monsters of the fight group within `Range` at the cast,
// in the group's order, and sends their ids with the cast. Every device then walks exactly those,
// skipping a named monster that is gone or defeated when its turn comes.
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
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
  // The sync ids of the near enemy monsters of the fight group, in the group's order.
  relay::ValueList GetSkillParameters() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

  // The monsters a cast names, in its order: only integers that are the ids of alive monsters
  // of the opposite team on this device, each once (a peer can send back nothing else).
  std::vector<engine::Ref<Monster>> BanishedMonsters(const relay::ValueList& parameters) const;

 private:
  engine::Routine Attack(std::vector<engine::Ref<Monster>> members);

  float attackDelay_ = 0.0f;
};

}  // namespace game
