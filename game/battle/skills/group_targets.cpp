/*
 * Builds filters and applies them to the units of a monster's fight group. The freshly gathered
 * lists hold raw pointers for use at once, while walks over several frames take handles and test
 * each member again with StillInReach.
 */
#include "game/battle/skills/group_targets.h"

#include <limits>

#include "game/battle/arena/fight_group.h"
#include "game/battle/units/gem_guardian.h"

namespace game::skills {

namespace {

// The kind stays at the filter's default, unlike in AnyUnitsWithin, which sets it.
UnitFilter NearEnemyFilter(const Monster& self, float range) {
  UnitFilter filter;
  filter.mask = OppositeTeam(self);
  filter.maxDistance = range;
  filter.inclusive = true;
  return filter;
}

}  // namespace

std::vector<BattleUnit*> GroupUnits(const DynamicUnitBase& self, const UnitFilter& filter) {
  std::vector<BattleUnit*> out;
  if (FightGroup* group = self.GetFightGroup()) group->GetUnits(filter.mask, true, out);
  // The null test must come first, because Passes takes the unit by reference.
  std::erase_if(out, [&](BattleUnit* unit) { return !unit || !filter.Passes(self, *unit); });
  return out;
}

std::vector<BattleUnit*> NearEnemyMonsters(const Monster& self) {
  return GroupUnits(self, NearEnemyFilter(self, self.Profile().Skill.Range));
}

bool HasNearEnemyMonster(const Monster& self) {
  return CountGroupUnits(self, NearEnemyFilter(self, self.Profile().Skill.Range)) > 0;
}

std::vector<engine::Ref<BattleUnit>> OpposingGroupMonsters(const Monster& self) {
  std::vector<engine::Ref<BattleUnit>> out;
  for (BattleUnit* unit :
       GroupUnits(self, NearEnemyFilter(self, std::numeric_limits<float>::infinity())))
    out.emplace_back(unit);
  return out;
}

// A distance equal to Range still counts, as in the inclusive filter. Team is not tested again
// here.
bool StillInReach(const Monster& self, const BattleUnit* unit) {
  return unit && unit->IsAlive() && self.DistanceTo(*unit) <= self.Profile().Skill.Range;
}

UnitFilter AnyUnitsWithin(Team mask, float range) {
  UnitFilter filter;
  filter.mask = mask;
  filter.kind = UnitFilter::Kind::Any;
  filter.maxDistance = range;
  filter.inclusive = true;
  return filter;
}

bool IsGemGuardian(const BattleUnit* unit) {
  return dynamic_cast<const GemGuardian*>(unit) != nullptr;
}

}  // namespace game::skills
