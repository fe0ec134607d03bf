#pragma once
// Watches the moving units of a match for one that stands still for good: alive, in play, not
// fighting a target within its attack range, no ally pressed against it (a unit queued behind
// others at a titan is waiting, not stuck), and not moved for `patience` seconds of game time.
// Feed it once per step; Stuck() names each such unit with what its agent was doing.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/dynamic_unit.h"

namespace test_support {

// One line on a moving unit: where it is, its target and its agent's way.
inline std::string DescribeUnit(const game::DynamicUnitBase& u) {
  const glm::vec3 p = u.Position();
  const game::BattleUnit* target = u.TargetUnit();
  const engine::NavMeshAgent* a = u.Agent();
  char line[512];
  std::snprintf(line, sizeof line,
                "%s (team %d) at (%.2f, %.2f, %.2f) hp %.0f target %s in range %d to locator %d "
                "agent enabled %d on mesh %d path %d destination (%.2f, %.2f) remaining %.2f",
                u.gameObject()->name().c_str(), static_cast<int>(u.Team()), p.x, p.y, p.z,
                u.CurrentHitPoints(), target ? target->gameObject()->name().c_str() : "none",
                u.TargetInAttackRange(), u.ToLocator(), a && a->isActiveAndEnabled(),
                a && a->isOnNavMesh(), a && a->hasPath(), a ? a->destination().x : 0.0f,
                a ? a->destination().z : 0.0f, a ? a->remainingDistance() : 0.0f);
  return line;
}

class UnitWatch {
 public:
  explicit UnitWatch(float patience = 8.0f) : patience_(patience) {}

  void Step(const game::GameManager& match, float dt) {
    for (game::BattleUnit* unit : match.GetUnits(true)) {
      auto* moving = dynamic_cast<game::DynamicUnitBase*>(unit);
      // The gem guardians stand at their gems by design.
      if (!moving || unit->Team() == game::Team::Neutral || !unit->IsPlaying()) continue;
      Seen& seen = seen_[unit];
      const glm::vec3 p = unit->Position();
      const bool fighting = unit->TargetUnit() && unit->TargetInAttackRange();
      if (!seen.unit || glm::distance(p, seen.at) > 0.05f || fighting || Pressed(match, *unit)) {
        seen = Seen{engine::Ref<game::BattleUnit>(unit), p, 0.0f};
        continue;
      }
      seen.still += dt;
      if (seen.still >= patience_ && !seen.reported) {
        seen.reported = true;
        stuck_.push_back(DescribeUnit(*moving));
      }
    }
  }
  const std::vector<std::string>& Stuck() const { return stuck_; }
  std::string Report() const {
    std::string all;
    for (const std::string& s : stuck_) all += s + "\n";
    return all;
  }

 private:
  struct Seen {
    engine::Ref<game::BattleUnit> unit;
    glm::vec3 at{0.0f};
    float still = 0.0f;
    bool reported = false;
  };
  static bool Pressed(const game::GameManager& match, const game::BattleUnit& unit) {
    for (game::BattleUnit* other : match.GetUnits(unit.Team(), true))
      if (other != &unit && unit.DistanceTo(*other) < 0.3f) return true;
    return false;
  }

  float patience_;
  std::map<const game::BattleUnit*, Seen> seen_;
  std::vector<std::string> stuck_;
};

}  // namespace test_support
