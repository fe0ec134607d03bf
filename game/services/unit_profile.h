#pragma once
// A unit's fighting stats: the base values at level 1 ("combat"), the growth per level
// ("levelUp"), the stats of the current level and the damage of single hits.
//
// Level scaling is done in single precision with halves rounded to even, so the same level
// always gives the same stats on every device.
#include <functional>

#include "game/services/json_record.h"

namespace game {

struct CombatData {
  int BaseHitPoints = 0;         // "hitPoints"
  int BaseMinDamage = 0;         // "minDamage"
  int BaseMaxDamage = 0;         // "maxDamage"
  int HitsPerAttack = 1;         // "hitsPerAttack": at least 1
  float AttackSpeed = 0.0f;      // "attackSpeed"
  float MoveSpeed = 0.0f;        // "moveSpeed"
  float CriticalChance = 0.0f;   // "critical": 0..1
  float AttackRange = 0.0f;      // "attackRange"
  float SightRange = 0.0f;       // "sightRange"
  float SplashRadius = 0.0f;     // "splash"
  bool Piercing = false;         // "piercing"
  bool Projectile = false;       // "projectile"
  float ProjectileSpeed = 0.0f;  // "projectileSpeed"
};

struct LevelUpData {
  float HitPointsFactor = 0.0f;  // "hitPoints"
  float DamageFactor = 0.0f;     // "damage"
  float SkillFactor = 0.0f;      // "skill"
};

// A record with "hitsPerAttack" below 1 is refused (it would divide every hit by zero).
void from_json(const Json& j, CombatData& v);
void from_json(const Json& j, LevelUpData& v);

// round(value) with halves to even, in single precision.
int RoundHalfEven(float value);

class UnitProfile {
 public:
  // The uniform source of hit draws: numbers from 0 to 1, both ends included.
  using RandomSource = std::function<float()>;
  static RandomSource& Random();
  static float DefaultRandom();

  virtual ~UnitProfile() = default;

  CombatData combat;    // "combat"
  LevelUpData levelUp;  // "levelUp"

  // UpdateLevel(level), then the level-independent stats from the combat record.
  virtual void Init(int level);
  // Level and the level-scaled stats; repeated calls with one level give the same stats.
  virtual void UpdateLevel(int level);
  // The damage of one hit: a share of a draw between min and max damage, doubled when a second
  // draw falls below the critical chance.
  float QueryDamage(bool& critical) const;

  int Level = 0;
  int HitPoints = 0;
  int MinDamage = 0;
  int MaxDamage = 0;
  int HitsPerAttack = 0;
  float AttackSpeed = 0.0f;  // may be changed by the battle
  float MoveSpeed = 0.0f;    // may be changed by the battle
  float CriticalChance = 0.0f;
  float AttackRange = 0.0f;
  float SightRange = 0.0f;
  float SplashRadius = 0.0f;
  bool Piercing = false;
  bool HasProjectileAttack = false;
  float ProjectileSpeed = 0.0f;  // may be changed by the battle
};

// Reads "combat" and "levelUp"; derived profiles read their own keys after it.
void ReadUnitProfile(const Json& j, UnitProfile& v);

}  // namespace game
