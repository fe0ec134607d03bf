#pragma once
// A skill zone that gives its buff to the units of one team while they are inside its trigger
// (the slowing aura, the shield): a unit that enters gets the buff, one that leaves loses it.
#include <memory>

#include "engine/routine/mono_behaviour.h"
#include "game/battle/match/team_utils.h"
#include "game/battle/skills/skill_conventions.h"
#include "game/battle/units/battle_unit.h"

namespace game::skills {

template <class B>
class BuffZone : public engine::MonoBehaviour {
 public:
  BuffZone() = default;
  // A copy of the zone's object starts without a buff or a team: its owner sets them.
  BuffZone(const BuffZone& other) : MonoBehaviour(other) {}

  const std::shared_ptr<B>& Buff() const { return buff_; }
  game::Team TargetTeam() const { return targetTeam_; }

 protected:
  void OnTriggerEnter(engine::Collider* other) override {
    if (BattleUnit* unit = Affected(other); unit && buff_) unit->AddBuff(buff_);
  }
  void OnTriggerExit(engine::Collider* other) override {
    if (BattleUnit* unit = Affected(other); unit && buff_) unit->RemoveBuff(buff_);
  }

  std::shared_ptr<B> buff_;
  game::Team targetTeam_ = game::Team::Neutral;

 private:
  BattleUnit* Affected(engine::Collider* other) const {
    BattleUnit* unit = UnitOfCollider(other);
    return unit && TeamUtils::Contains(targetTeam_, unit->Team()) ? unit : nullptr;
  }
};

}  // namespace game::skills
