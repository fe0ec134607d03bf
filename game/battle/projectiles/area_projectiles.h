#pragma once
// The projectiles that act on the units inside a volume for a while:
// - AreaDamageProjectile, standing ground that damages the enemies inside every `speed`
//   seconds for `duration` seconds;
// - FlamethrowerProjectile, the same carried by its caster (who places it each frame), which
//   also dies in the first frame its caster is no longer alive;
// - AreaHealProjectile, standing ground that grows to `range` and heals the caster's friends
//   inside (never the caster) every `speed` seconds for `duration` seconds;
// - RotatingProjectile, spheres circling the caster for `duration` seconds that damage every
//   enemy each time a sphere comes round to it.
//
// The templates of the area, flame and heal kinds carry a kinematic body and the trigger
// volume whose enter and exit the kind handles; the spheres of the rotating kind are the
// children of its first child, each with a trigger volume relayed through a TriggerCollider.
// Ticks come `speed`, 2 x `speed` ... seconds after Init, never at 0; when the time is up the
// ticks stop at once and the area shrinks for 0.2 s before it goes, listing units that enter
// meanwhile but touching none. Units inside are held by handle: one destroyed inside is skipped.
#include <vector>

#include "engine/core/ref.h"
#include "game/battle/projectiles/projectile.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class TriggerCollider;

// What the standing areas share: the units inside, the tick chain and the end.
class AreaProjectile : public Projectile {
 public:
  static constexpr float SHRINK_TIME = 0.2f;
  static constexpr float SHRUNK_SCALE = 0.01f;

  bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  // The units inside now, in order of entry (entries of units destroyed since read as none).
  const std::vector<engine::Ref<BattleUnit>>& AffectedUnits() const { return affectedUnits_; }
  bool Stopping() const { return stopping_; }

 protected:
  AreaProjectile() = default;
  AreaProjectile(const AreaProjectile& other) : Projectile(other) {}
  // The team mask of the units the area acts on.
  virtual Team AffectedMask() const = 0;
  // One tick on one unit inside.
  virtual void Tick(BattleUnit* unit) = 0;
  // Ends the ticks, forgets the units inside, shrinks and destroys the object.
  void StopProjectile();

 private:
  engine::Routine Chain();
  engine::Routine Timeout();
  bool Belongs(const BattleUnit* unit) const;

  std::vector<engine::Ref<BattleUnit>> affectedUnits_;
  engine::RoutineHandle chain_;
  bool stopping_ = false;
};

class AreaDamageProjectile : public AreaProjectile {
 public:
  AreaDamageProjectile() = default;
  AreaDamageProjectile(const AreaDamageProjectile& other) : AreaProjectile(other) {}

 protected:
  Team AffectedMask() const override { return targetTeam; }
  void Tick(BattleUnit* unit) override;
};

class FlamethrowerProjectile : public AreaDamageProjectile {
 public:
  FlamethrowerProjectile() = default;
  FlamethrowerProjectile(const FlamethrowerProjectile& other) : AreaDamageProjectile(other) {}
  void Step(float dt) override;
};

class AreaHealProjectile : public AreaProjectile {
 public:
  AreaHealProjectile() = default;
  AreaHealProjectile(const AreaHealProjectile& other) : AreaProjectile(other) {}
  bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data) override;

 protected:
  Team AffectedMask() const override { return casterTeam_; }
  void Tick(BattleUnit* unit) override;

 private:
  Team casterTeam_ = Team::Neutral;
};

class RotatingProjectile : public Projectile {
 public:
  static constexpr float GROW_TIME = 2.0f;
  static constexpr float SHRINK_TIME = 3.0f;
  static constexpr float SHRUNK_SCALE = 0.01f;

  RotatingProjectile() = default;
  RotatingProjectile(const RotatingProjectile& other) : Projectile(other) {}

  bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data) override;
  void Step(float dt) override;
  // A sphere touched another body: one hit on an enemy unit.
  void OnCollisionTriggered(engine::Collider* other);

  float RemainingTime() const { return remainingTime_; }
  bool IsStopping() const { return isStopping_; }
  engine::GameObject* Sphere() const { return sphere_.Get(); }

 protected:
  // Takes the place of the base step: no OnDestroyed.
  void Destroyed() override;

 private:
  void StopSkill();

  engine::Ref<engine::Transform> targetTrs_;
  engine::Ref<engine::GameObject> sphere_;
  float remainingTime_ = 0.0f;
  bool isStopping_ = false;
  struct Relay {
    engine::Ref<TriggerCollider> trigger;
    engine::EventToken token = 0;
  };
  std::vector<Relay> relays_;
};

}  // namespace game
