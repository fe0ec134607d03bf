#pragma once
// 03-001, self-destruction: `Speed` seconds after the cast the monster takes its own total hit
// points as damage through the ordinary damage path (its buffs apply: a friendly shield may
// let it live). From the cast its "{skill}" volume is active, and every unit entering it that
// is neither the monster nor one of its team takes `Damage` `Speed` seconds after it entered,
// for as long as the monster's object is there.
#include <string_view>
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "game/battle/units/monster.h"

namespace engine {
class Collider;
}

namespace game {

class TriggerCollider;

class Monster_03_001 : public Monster {
 public:
  static constexpr std::string_view Code = "03-001";

  Monster_03_001() = default;
  Monster_03_001(const Monster_03_001& other) : Monster(other) {}

  void Init(game::Team team, const MonsterData::MonsterProfile& profile, ArenaLocator* locator,
            int syncId) override;
  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 protected:
  void OnDestroy() override;

 private:
  void OnCollisionTriggered(engine::Collider* other);
  engine::Routine AutoDestruct();
  engine::Routine DamageEnemies(engine::Ref<engine::Collider> other);
  // Whether the unit belongs to the monster's own team (alive or not).
  bool IsFriendly(const BattleUnit* unit) const;

  engine::Ref<TriggerCollider> triggerCollider_;
};

}  // namespace game
