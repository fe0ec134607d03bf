#pragma once
// 03-000, charge: the monster dashes to its target's centre over `Duration` seconds with its
// navigation agent off and the "{skill}" trail playing, then strikes every enemy of its fight
// group within both `Range` and `SplashRadius` for `Damage` and slows them for `Duration`
// seconds. One slow buff serves every cast: the first slow to end releases every unit.
#include <memory>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "game/battle/units/buff.h"
#include "game/battle/units/monster.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Monster_03_000 : public Monster {
 public:
  static constexpr std::string_view Code = "03-000";

  Monster_03_000() = default;
  Monster_03_000(const Monster_03_000& other) : Monster(other) {}

  void Init(game::Team team, const MonsterData::MonsterProfile& profile, ArenaLocator* locator,
            int syncId) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

  const std::shared_ptr<SlowBuff>& ChargeBuff() const { return buff_; }
  bool Dashing() const { return dash_.IsActive(); }

 private:
  void Impact();
  engine::Routine Freeze(engine::Ref<BattleUnit> unit);

  engine::Ref<engine::ParticleSystem> particles_;
  std::shared_ptr<SlowBuff> buff_;
  engine::Tween dash_;
};

}  // namespace game
