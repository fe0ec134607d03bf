/*
 * Narrows a guardian's targets within its fight group and heals it frame by frame while it is not
 * under attack.
 */
#include "game/battle/units/gem_guardian.h"

#include <algorithm>

#include "engine/runtime/time.h"
#include "game/battle/match/team_utils.h"
#include "game/battle/units/titan.h"

namespace game {

const std::vector<BattleUnit*>& GemGuardian::TargetCandidates() const {
  // The refilled vector is a member, so the returned reference changes with the next call.
  GroupUnits(TeamUtils::Enemies(Team()), candidates_);
  candidates_.erase(
      std::remove_if(candidates_.begin(), candidates_.end(),
                     [](BattleUnit* u) { return dynamic_cast<Titan*>(u) != nullptr; }),
      candidates_.end());
  return candidates_;
}

void GemGuardian::UnitStep() {
  Monster::UnitStep();
  const float total = TotalHitPoints();
  if (!IsPlaying() || UnderAttack() || CurrentHitPoints() >= total) return;
  // At 995 of 1000 points, a factor of 40 and a 0.25 s frame add 10, capped at 1000.
  SetCurrentHitPoints(
      std::min(CurrentHitPoints() + Profile().Skill.BuffFactor * engine::Time::deltaTime(), total));
}

}  // namespace game
