#pragma once
// What every skill class shares: the team masks a skill aims at, the unit filters of the skill
// potentials, the lowered point, the skill sound, the projectile record built from the skill's
// values and the launch of a clone of the monster's "{skill}" template.
//
// A skill's effect runs on both devices from the same inputs (the profile, the streamed target
// and position, the call's parameters); the filters here run only on the device that owns the
// monster, where the computer opponent and the cast checks read them.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "game/battle/match/game_player.h"
#include "game/battle/projectiles/projectile.h"
#include "game/battle/projectiles/projectile_data.h"
#include "game/battle/units/monster.h"

namespace engine {
class Collider;
}

namespace game::skills {

// The potential of a count of units: each counts half.
constexpr float POTENTIAL_PER_UNIT = 0.5f;
// How far below its centre the lowered point of a unit lies, in unit heights.
constexpr float LOWERED_POINT_FACTOR = 0.4f;

// Every team but the monster's own (the neutral gem guardians belong to it).
Team EnemyMask(const BattleUnit& unit);
// The other player's team only.
Team OppositeTeam(const BattleUnit& unit);
// A monster (gem guardians included) or a minion.
bool IsMonster(const BattleUnit* unit);
bool IsMinion(const BattleUnit* unit);
// The unit whose body `collider` is (on the unit's object or below it), or null.
BattleUnit* UnitOfCollider(const engine::Collider* collider);
// The unit's centre lowered by 0.4 of its height.
glm::vec3 LoweredPoint(const BattleUnit& unit);
// The skill sound: not looping, no pitch variation.
void PlaySkillSound(BattleUnit& unit);
// The launch record of a skill projectile from the monster's skill values.
ProjectileData SkillRecord(const MonsterData::MonsterProfile::SkillData& skill,
                           bool shouldRotate = false);

// Which units a potential counts, relative to the monster.
struct UnitFilter {
  enum class Kind { Any, Monster, Minion };
  Team mask = Team::Neutral;
  Kind kind = Kind::Monster;
  bool excludeSelf = false;
  // Distances are measured from this unit (null: from the monster itself).
  const BattleUnit* from = nullptr;
  float maxDistance = 0.0f;    // counted when DistanceTo < maxDistance
  bool inclusive = false;      // counted when DistanceTo <= maxDistance instead
  float minHitPoints = -1.0f;  // counted when HP fraction > minHitPoints
  float maxHitPoints = 2.0f;   // counted when HP fraction < maxHitPoints
  bool Passes(const BattleUnit& self, const BattleUnit& unit) const;
};
// The alive units of the whole match that pass the filter.
int CountMatchUnits(const BattleUnit& self, const UnitFilter& filter);
// The alive units of the monster's fight group that pass the filter (none without a group).
int CountGroupUnits(const DynamicUnitBase& self, const UnitFilter& filter);
inline float Potential(int count) {
  return static_cast<float>(count) * POTENTIAL_PER_UNIT;
}
// The common potential: alive enemy-mask monsters nearer than the skill's range with an HP
// fraction above `minHitPoints`.
float EnemyMonstersPotential(const Monster& self, float minHitPoints = -1.0f);

// The monster's "{skill}" template; null (logged) when its model has none.
engine::GameObject* SkillTemplate(const Monster& monster);
// Clones the monster's "{skill}" template under the monster, adds the kind T and places the
// clone; null without a template. Init comes next.
template <class T>
T* LaunchSkill(Monster& monster, const glm::vec3& position,
               const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
  engine::GameObject* templ = SkillTemplate(monster);
  return templ ? Projectile::Launch<T>(templ, monster.gameObject(), position, rotation) : nullptr;
}

// The auto attack of the monsters that always shoot: a homing projectile from the
// "{projectile}" template at the target, with the profile's projectile speed and splash.
void FireProjectileAttack(TypedUnitBase& unit, bool shouldRotate);

}  // namespace game::skills
