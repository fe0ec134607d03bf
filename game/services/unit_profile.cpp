/*
 * Reads a unit's combat and growth records from JSON, scales hit points and damage to a level, and
 * draws the damage of single hits. UpdateLevel always computes from the base values, so levels
 * never compound. QueryDamage uses the scaled range, which is zero until Init or UpdateLevel has
 * run.
 */
#include "game/services/unit_profile.h"

#include <cmath>
#include <random>

namespace game {

void from_json(const Json& j, CombatData& v) {
  ReadKey(j, "hitPoints", v.BaseHitPoints);
  ReadKey(j, "minDamage", v.BaseMinDamage);
  ReadKey(j, "maxDamage", v.BaseMaxDamage);
  ReadKey(j, "hitsPerAttack", v.HitsPerAttack);
  ReadKey(j, "attackSpeed", v.AttackSpeed);
  ReadKey(j, "moveSpeed", v.MoveSpeed);
  ReadKey(j, "critical", v.CriticalChance);
  ReadKey(j, "attackRange", v.AttackRange);
  ReadKey(j, "sightRange", v.SightRange);
  ReadKey(j, "splash", v.SplashRadius);
  ReadKey(j, "piercing", v.Piercing);
  ReadKey(j, "projectile", v.Projectile);
  ReadKey(j, "projectileSpeed", v.ProjectileSpeed);
  // Checked after all the reads, so the record is already filled when this throws.
  if (v.HitsPerAttack < 1)
    throw Json::other_error::create(501, "combat \"hitsPerAttack\" must be at least 1", &j);
}

void from_json(const Json& j, LevelUpData& v) {
  ReadKey(j, "hitPoints", v.HitPointsFactor);
  ReadKey(j, "damage", v.DamageFactor);
  ReadKey(j, "skill", v.SkillFactor);
}

void ReadUnitProfile(const Json& j, UnitProfile& v) {
  ReadKey(j, "combat", v.combat);
  ReadKey(j, "levelUp", v.levelUp);
}

// For example, 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-even by default.
  return static_cast<int>(std::nearbyint(value));
}

// Returns a reference to one shared function, so assigning to it changes the draws of all
// profiles.
UnitProfile::RandomSource& UnitProfile::Random() {
  static RandomSource source = &UnitProfile::DefaultRandom;
  return source;
}

float UnitProfile::DefaultRandom() {
  static std::mt19937 generator{std::random_device{}()};
  // Both ends included: the draw is k / (2^32 - 1).
  return static_cast<float>(static_cast<double>(generator()) / 4294967295.0);
}

// Copies the combat values afresh, undoing changes made during battle; UpdateLevel alone keeps
// them.
void UnitProfile::Init(int level) {
  UpdateLevel(level);
  HitsPerAttack = combat.HitsPerAttack;
  AttackSpeed = combat.AttackSpeed;
  MoveSpeed = combat.MoveSpeed;
  CriticalChance = combat.CriticalChance;
  AttackRange = combat.AttackRange;
  SightRange = combat.SightRange;
  SplashRadius = combat.SplashRadius;
  Piercing = combat.Piercing;
  HasProjectileAttack = combat.Projectile;
  ProjectileSpeed = combat.ProjectileSpeed;
}

void UnitProfile::UpdateLevel(int level) {
  Level = level;
  // Level 1 has exponent 0 and so keeps the base values. At level 3, 100 base hit points with a
  // factor of 1.1 give 100 * 1.1^2 = 121.
  const float e = static_cast<float>(level - 1);
  HitPoints = RoundHalfEven(static_cast<float>(combat.BaseHitPoints) *
                            std::pow(levelUp.HitPointsFactor, e));
  const float g = std::pow(levelUp.DamageFactor, e);
  MinDamage = RoundHalfEven(g * static_cast<float>(combat.BaseMinDamage));
  MaxDamage = RoundHalfEven(g * static_cast<float>(combat.BaseMaxDamage));
}

float UnitProfile::QueryDamage(bool& critical) const {
  auto& random = Random();
  const float t = random ? random() : DefaultRandom();
  // Covers combat data set in code, which has not passed the check in from_json.
  const int hits = combat.HitsPerAttack < 1 ? 1 : combat.HitsPerAttack;
  float d = (static_cast<float>(MinDamage) + static_cast<float>(MaxDamage - MinDamage) * t) /
            static_cast<float>(hits);
  critical = false;
  // Drawn on every call, so each hit uses two draws. With damage 10 to 20, two hits per attack and
  // a first draw of 0.5, a hit deals 15 / 2 = 7.5, or 15 when critical.
  const float c = random ? random() : DefaultRandom();
  if (c < CriticalChance) {
    critical = true;
    d *= 2.0f;
  }
  return d;
}

}  // namespace game
