#pragma once
// 02-003, healing ground: a heal area at the monster's feet that heals its friends inside
// (never the monster itself) for `Duration` seconds. Always castable.
#include <string_view>
#include "game/battle/units/monster.h"

namespace game {

class Monster_02_003 : public Monster {
 public:
  static constexpr std::string_view Code = "02-003";

  Monster_02_003() = default;
  Monster_02_003(const Monster_02_003& other) : Monster(other) {}

  // Its own team's wounded monsters within range, itself included.
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;
};

}  // namespace game
