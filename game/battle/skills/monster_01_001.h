#pragma once
// 01-001: shoots its attacks (spinning); its skill sends a wave at an enemy minion near it,
// killing the enemy minions the wave meets.
//
// The skill target is chosen by the cast check, which runs only on the device that casts; the
// call does not carry it. A device without a skill target launches no wave: the casting
// device's wave does the killing, which reaches the other device as damage.
#include <string_view>

#include "engine/core/ref.h"
#include "game/battle/units/monster.h"

namespace game {

class Monster_01_001 : public Monster {
 public:
  static constexpr std::string_view Code = "01-001";

  Monster_01_001() = default;
  Monster_01_001(const Monster_01_001& other) : Monster(other) {}

  // The minion chosen by the last successful cast check on this device (a handle).
  BattleUnit* SkillTargetUnit() const { return skillTargetUnit_.Get(); }

  void OnAttack(int hit) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 private:
  mutable engine::Ref<BattleUnit> skillTargetUnit_;
};

}  // namespace game
