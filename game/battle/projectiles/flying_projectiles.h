#pragma once
// The projectiles that move through the arena and end with a hit:
// - SingleTargetProjectile, the homing shot of projectile auto attacks and of some skills. It
//   steers at the target's centre each frame; once the target is defeated it flies straight
//   to the point of the target's body that faced it and explodes there.
// - ParabolaProjectile, a ballistic shot at the target's centre as it was at launch, flown by
//   the physics engine.
// - WaveProjectile, which travels straight ahead for its duration and kills each enemy minion
//   it passes (those alive at launch), each at most once.
//
// The homing and ballistic shots damage the target alone, or with a splash radius every alive
// enemy whose body is nearer than the radius to the aim point on the ground; a caster defeated
// meanwhile leaves the damage without an attacker. Both destroy themselves when the match
// unloads; a homing shot whose target vanished without a defeat (sent back to its player's
// hand) neither moves nor hits until then.
#include <vector>

#include "engine/core/ref.h"
#include "game/battle/projectiles/projectile.h"

namespace engine {
class Rigidbody;
}

namespace game {

// The hit shared by the homing and ballistic shots: the damage at `targetPos`, then the end.
class ImpactProjectile : public Projectile {
 public:
  void GameUnloaded(GameManager* sender) override;
  void CasterDefeated(BattleUnit* unit, BattleUnit* attacker) override;
  void Hit() override;

 protected:
  ImpactProjectile() = default;
  ImpactProjectile(const ImpactProjectile& other) : Projectile(other) {}

 private:
  void DealDamage();
  bool hit_ = false;
};

class SingleTargetProjectile : public ImpactProjectile {
 public:
  SingleTargetProjectile() = default;
  SingleTargetProjectile(const SingleTargetProjectile& other) : ImpactProjectile(other) {}

  void TargetDefeated(BattleUnit* unit, BattleUnit* attacker) override;
  void Step(float dt) override;
  // Flying straight to the defeated target's last point.
  bool FlyingToLastPoint() const { return lastPoint_; }

 private:
  bool lastPoint_ = false;
};

class ParabolaProjectile : public ImpactProjectile {
 public:
  // Spin given by the launch when `shouldRotate` is set (the visual's own spin is off).
  static constexpr float SPIN_TORQUE[3] = {300.0f, 100.0f, 100.0f};

  ParabolaProjectile() = default;
  ParabolaProjectile(const ParabolaProjectile& other) : ImpactProjectile(other) {}

  bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data) override;
  void Step(float dt) override;
  void Hit() override;

  engine::Rigidbody* RigidBody() const;
  float TargetCollisionRadius() const { return targetCollisionRadius_; }
  bool HasLaunched() const { return hasLaunched_; }
  // The launch velocity for a horizontal speed: (0, v, speed) in the frame looking along the
  // ground part of `d`, with v = (d.y - g t^2 / 2) / t and t = |ground part| / speed. Zero when
  // no flight time can be had (no speed, or the aim straight above or below).
  static glm::vec3 LaunchVelocity(const glm::vec3& d, float speed, float gravityY, float& time);

 private:
  void Launch();
  engine::Ref<engine::Rigidbody> rigidBody_;
  float targetCollisionRadius_ = 0.0f;
  bool hasLaunched_ = false;
  glm::vec3 lastPosition_{0.0f};
};

class WaveProjectile : public Projectile {
 public:
  WaveProjectile() = default;
  WaveProjectile(const WaveProjectile& other) : Projectile(other) {}

  bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data) override;
  void Step(float dt) override;
  void Hit() override;

  float RemainingDuration() const { return remainingDuration_; }
  std::size_t MinionsLeft() const { return minionsFound_.size(); }

 private:
  float remainingDuration_ = 0.0f;
  std::vector<engine::Ref<BattleUnit>> minionsFound_;
  bool hit_ = false;
};

}  // namespace game
