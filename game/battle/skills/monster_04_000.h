#pragma once
// 04-000, health theft: damages the target for `Damage`; `Duration` seconds later, while the
// monster is alive and its target still exists, the "{skill}" orb rises at the target, flies
// back to the monster over 1 s and gives it the same amount as health.
#include <string_view>
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "game/battle/units/monster.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Monster_04_000 : public Monster {
 public:
  static constexpr std::string_view Code = "04-000";
  static constexpr float ORB_FLIGHT_TIME = 1.0f;
  static constexpr float ORB_PUNCH = 0.1f;
  static constexpr float ORB_SHRINK_TIME = 0.2f;
  static constexpr float ORB_SHRUNK_SCALE = 0.01f;

  Monster_04_000() = default;
  Monster_04_000(const Monster_04_000& other) : Monster(other) {}

  void Init(game::Team team, const MonsterData::MonsterProfile& profile, ArenaLocator* locator,
            int syncId) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 protected:
  void OnDestroy() override;

 private:
  engine::Routine StealHealth();

  engine::Ref<engine::ParticleSystem> particles_;
};

}  // namespace game
