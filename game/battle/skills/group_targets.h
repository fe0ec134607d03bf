#pragma once
// The units of a monster's fight group that a skill acts on, as lists: the near enemy monsters
// that the freeze, thunderbolt, theft and banishing skills test and strike, and the handles of
// the walks that strike them one after another over several frames.
#include <vector>

#include "engine/core/ref.h"
#include "game/battle/skills/skill_conventions.h"

namespace game::skills {

// The alive units of the monster's fight group that pass the filter, in the group's order
// (none without a group).
std::vector<BattleUnit*> GroupUnits(const DynamicUnitBase& self, const UnitFilter& filter);
// The near enemy monsters: alive opposite-team monsters of the fight group at distance <= the
// skill's `Range`. Gem guardians are neutral, so never among them.
std::vector<BattleUnit*> NearEnemyMonsters(const Monster& self);
bool HasNearEnemyMonster(const Monster& self);
// The alive opposite-team monsters of the fight group at any distance, as handles: the members
// a walk visits, each tested again when its turn comes.
std::vector<engine::Ref<BattleUnit>> OpposingGroupMonsters(const Monster& self);
// Whether a walk's member may still be struck: it exists, is alive and is within the skill's
// `Range` of the monster.
bool StillInReach(const Monster& self, const BattleUnit* unit);

bool IsGemGuardian(const BattleUnit* unit);

// Units of any kind within the mask at distance <= `range`.
UnitFilter AnyUnitsWithin(Team mask, float range);

}  // namespace game::skills
