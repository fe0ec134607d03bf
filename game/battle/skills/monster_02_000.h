#pragma once
// 02-000, regeneration: heals itself by a share of its total hit points at once and every
// `Speed` seconds while `Duration` lasts, with the "{skill}" glow shown meanwhile.
#include <string_view>
#include "engine/routine/routine.h"
#include "game/battle/units/monster.h"

namespace game {

class Monster_02_000 : public Monster {
 public:
  static constexpr std::string_view Code = "02-000";

  Monster_02_000() = default;
  Monster_02_000(const Monster_02_000& other) : Monster(other) {}

  void Init(game::Team team, const MonsterData::MonsterProfile& profile, ArenaLocator* locator,
            int syncId) override;
  bool CanCastSkill() const override;
  // Its own hit-point fraction (no count, no factor).
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

  // The amount of one heal: the total hit points times the skill's factor, halves to even.
  int HealAmount() const;

 private:
  engine::Routine Heal();
  engine::Routine StopHeal();

  float speedDelay_ = 0.0f;
};

}  // namespace game
