#pragma once
// 01-002: a slowing aura around the monster. The aura is the monster's "{skill}" object
// itself, so it moves with the monster: a sphere that slows every enemy inside it for the
// skill's duration. The one slow buff lives as long as the monster and is given out again at
// each cast; ending the aura takes it off every unit that holds it.
#include <memory>
#include <string_view>

#include "game/battle/skills/buff_zone.h"
#include "game/battle/units/buff.h"
#include "game/battle/units/monster.h"

namespace game {

class Monster_01_002 : public Monster {
 public:
  static constexpr std::string_view Code = "01-002";

  // The aura, a component of the "{skill}" object.
  class Skill : public skills::BuffZone<SlowBuff> {
   public:
    Skill() = default;
    Skill(const Skill& other) : BuffZone(other) {}

    // Units of `targetTeam` inside a sphere of `radius` (centred half a radius above the
    // object) are slowed by `slowFactor` while the aura is active.
    void Init(game::Team targetTeam, float radius, float duration, float slowFactor);
    // Shows the aura; it ends `duration` seconds later (a second activation while it is
    // active starts a second timer, and the first one ends it).
    void Activate();
    // Takes the buff off every holder and hides the aura; safe to repeat.
    void Dispose();

    float Duration() const { return duration_; }

   private:
    engine::Routine DelayDisable();

    float duration_ = 0.0f;
  };

  Monster_01_002() = default;
  Monster_01_002(const Monster_01_002& other) : Monster(other) {}

  Skill* Aura() const { return skill_.Get(); }

  void Init(game::Team team, const MonsterData::MonsterProfile& profile, ArenaLocator* locator,
            int syncId) override;
  void Defeat(BattleUnit* attacker) override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 protected:
  void OnDestroy() override;

 private:
  void DisposeAura();

  engine::Ref<Skill> skill_;
};

}  // namespace game
