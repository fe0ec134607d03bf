/*
 * Keeps the roster of one lane: units are filed per team when added, and each entry subscribes to
 * its unit's OnDispose to take itself out again. Queries walk the same lists, filtering by team
 * mask and life. The locators are fixed at construction.
 */
#include "game/battle/arena/fight_group.h"

#include <algorithm>

#include "game/battle/arena/arena_locator.h"
#include "game/battle/match/team_utils.h"
#include "game/battle/units/battle_unit.h"

namespace game {

FightGroup::FightGroup(std::vector<SpawnLocator*> locators) {
  for (SpawnLocator* l : locators) locators_.emplace_back(l);
}

FightGroup::~FightGroup() {
  // The handlers capture this, so they must be detached before the group goes; an expired unit is
  // skipped.
  for (TeamUnits& t : units_)
    for (Member& m : t.units)
      if (m.unit) m.unit->OnDispose.Remove(m.disposeToken);
}

bool FightGroup::Contains(const SpawnLocator* locator) const {
  return std::any_of(locators_.begin(), locators_.end(),
                     [&](const engine::Ref<SpawnLocator>& l) { return l.Get() == locator; });
}

// A unit added twice gets two entries, each with its own handler; GetUnits still lists it once.
void FightGroup::AddUnit(BattleUnit* unit) {
  if (!unit) return;
  auto it = std::find_if(units_.begin(), units_.end(),
                         [&](const TeamUnits& t) { return t.team == unit->Team(); });
  if (it == units_.end()) it = units_.insert(units_.end(), TeamUnits{unit->Team(), {}});
  Member m;
  m.unit = engine::Ref<BattleUnit>(unit);
  m.disposeToken = unit->OnDispose.Add([this](BattleUnit* gone) { Remove(gone); });
  it->units.push_back(std::move(m));
}

void FightGroup::Remove(BattleUnit* unit) {
  for (TeamUnits& t : units_) {
    auto it = std::find_if(t.units.begin(), t.units.end(),
                           [&](const Member& m) { return m.unit.Get() == unit; });
    if (it == t.units.end()) continue;
    // The token is read before the erase destroys the entry holding it.
    unit->OnDispose.Remove(it->disposeToken);
    t.units.erase(it);
    return;
  }
}

SpawnLocator* FightGroup::GetSpawn(Team team) const {
  for (const auto& l : locators_)
    if (l && l->Team() == team) return l.Get();
  return nullptr;
}

std::vector<BattleUnit*> FightGroup::GetUnits(Team mask, bool alive) const {
  std::vector<BattleUnit*> out;
  GetUnits(mask, alive, out);
  return out;
}

// Order is by team, then by addition: adding Red r1, Blue b1, Red r2 yields r1, r2, b1 for a mask
// covering both.
void FightGroup::GetUnits(Team mask, bool alive, std::vector<BattleUnit*>& out) const {
  out.clear();
  for (const TeamUnits& t : units_) {
    if (!TeamUtils::Contains(mask, t.team)) continue;
    for (const Member& m : t.units) {
      BattleUnit* u = m.unit.Get();
      if (!u || (alive && !u->IsAlive())) continue;
      if (std::find(out.begin(), out.end(), u) == out.end()) out.push_back(u);
    }
  }
}

}  // namespace game
