/*
 * Moves three kinds of shot through the arena, decides when each has arrived and turns arrival
 * into damage. The homing and ballistic kinds keep their aim in `targetPos` and end in
 * ImpactProjectile::Hit, which deals the damage before calling Finish, because Finish clears the
 * caster and target handles the damage reads. The wave deals its damage while travelling, so its
 * Hit only ends it. All three need the base Init to have succeeded first, since it fills `data`,
 * `targetTeam` and the match handle they work from.
 */
#include "game/battle/projectiles/flying_projectiles.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tweens.h"
#include "game/battle/arena/hit_particles.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/projectiles/unit_kinds.h"
#include "game/battle/units/battle_unit.h"

namespace game {

namespace {

// Squared distance from `p` to the segment a-b.
float SegmentDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  // Projects p on the line and clamps to the segment: a = (0,0,0), b = (10,0,0), p = (4,3,0) gives
  // t = 0.4 and a result of 9. A segment of no length, as in a frame without movement, takes t = 0
  // and measures from a, avoiding a division by zero.
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const glm::vec3 q = a + ab * t - p;
  return glm::dot(q, q);
}

}  // namespace

// [SECTION] the hit of the homing and ballistic shots

void ImpactProjectile::GameUnloaded(GameManager* sender) {
  Projectile::GameUnloaded(sender);
  DestroyProjectile();
}

// The base only drops the subscription and keeps the handle; clearing the handle as well is what
// makes DealDamage pass a null attacker later.
void ImpactProjectile::CasterDefeated(BattleUnit* unit, BattleUnit* attacker) {
  Projectile::CasterDefeated(unit, attacker);
  ForgetCaster();
}

void ImpactProjectile::Hit() {
  if (hit_) return;
  // Set before the damage: if a defeat caused by it leads back into Hit, that call returns at once
  // instead of dealing the damage twice.
  hit_ = true;
  DealDamage();
  Finish(true);
}

void ImpactProjectile::DealDamage() {
  BattleUnit* attacker = caster.Get();
  if (data.splashRadius > 0.0f) {
    GameManager* manager = Manager();
    // Without a match there are no units to search, so no splash is dealt, but Hit still goes on
    // to Finish.
    if (!manager) return;
    // The victims are chosen first: a defeat on the way must not change who else is hit.
    std::vector<engine::Ref<BattleUnit>> victims;
    for (BattleUnit* unit : manager->GetUnits(targetTeam, true))
      if (unit->DistanceTo(targetPos) < data.splashRadius) victims.emplace_back(unit);
    for (auto& victim : victims)
      if (BattleUnit* unit = victim.Get())
        unit->ReceiveDamage(attacker, data.damage, data.critical);
    return;
  }
  // Without splash the target takes the damage wherever it stands now; a target that was forgotten
  // or destroyed leaves only the explosion.
  if (BattleUnit* unit = target.Get()) unit->ReceiveDamage(attacker, data.damage, data.critical);
}

// [SECTION] homing shot

void SingleTargetProjectile::Step(float dt) {
  Projectile::Step(dt);
  BattleUnit* unit = target.Get();
  // After a defeat the tween started in TargetDefeated owns the movement, so steering here as well
  // would pull against it.
  if (!unit || lastPoint_) return;
  targetPos = unit->CenterPosition();
  engine::Transform* self = transform();
  const glm::vec3 to = targetPos - self->position();
  const float distance = glm::length(to);
  if (distance > 0.0f) self->LookAt(targetPos);
  // The step is clamped to the distance left: a shot faster than its target's body is wide
  // lands on the centre instead of jumping past it and turning back every frame.
  const float step = std::min(data.speed * dt, distance);
  if (step > 0.0f) self->SetPosition(self->position() + self->forward() * step);
  if (glm::length(targetPos - self->position()) < unit->CollisionRadius()) Hit();
}

// Forgetting the target means a shot without splash explodes without damage, while one with splash
// still hits around the new `targetPos`. For a body at the origin with its centre at (0,1,0) and
// radius 0.5, a shot at (4,0,0) gives away = (1,0,0) and an aim point of (0.5,1,0).
void SingleTargetProjectile::TargetDefeated(BattleUnit* unit, BattleUnit* attacker) {
  Projectile::TargetDefeated(unit, attacker);
  ForgetTarget();
  if (!unit) return;
  // The point of the defeated body that faces the shot.
  glm::vec3 away = transform()->position() - unit->Position();
  const float len = glm::length(away);
  away = len > 0.0f ? away / len : glm::vec3(0.0f);
  targetPos = unit->CenterPosition() + unit->CollisionRadius() * away;
  lastPoint_ = true;
  // Speed based, so `data.speed` is read as units per second and not as a duration. The callback
  // captures this; Finish and OnDestroy kill the transform's tweens, so it cannot fire on a
  // projectile that is gone.
  engine::DOMove(transform(), targetPos, data.speed)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { Hit(); });
}

// [SECTION] ballistic shot

engine::Rigidbody* ParabolaProjectile::RigidBody() const {
  return rigidBody_.Get();
}

glm::vec3 ParabolaProjectile::LaunchVelocity(const glm::vec3& d, float speed, float gravityY,
                                             float& time) {
  const glm::vec3 h(d.x, 0.0f, d.z);
  const float ground = glm::length(h);
  time = speed > 0.0f ? ground / speed : 0.0f;
  // Written as a negation so that NaN is caught too; it also keeps h / ground below from dividing
  // by zero.
  if (!(time > 0.0f) || !std::isfinite(time)) {
    time = 0.0f;
    return glm::vec3(0.0f);
  }
  // Solves d.y = v t + g t^2 / 2 for v. With d = (6,0,8), speed 5 and gravity -10, ground is 10, t
  // is 2 and v is 10; turned to the heading, the velocity is (3,10,4), which is back at the launch
  // height after 2 s.
  const float v = (d.y - 0.5f * gravityY * time * time) / time;
  const glm::quat look = engine::math::LookRotation(h / ground);
  return look * glm::vec3(0.0f, v, speed);
}

bool ParabolaProjectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                              const ProjectileData& record) {
  if (!Projectile::Init(casterUnit, targetUnit, record)) return false;
  auto* body = gameObject()->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(true);
  // LaunchVelocity accounts for gravity alone, so any drag would make the shot fall short of the
  // aim.
  body->SetDrag(0.0f);
  body->SetAngularDrag(0.0f);
  rigidBody_ = engine::Ref<engine::Rigidbody>(body);
  if (!targetUnit) return true;  // nothing to aim at: it stays until the match unloads
  targetPos = targetUnit->CenterPosition();
  targetCollisionRadius_ = targetUnit->CollisionRadius();
  Launch();
  return true;
}

void ParabolaProjectile::Launch() {
  engine::Rigidbody* body = rigidBody_.Get();
  float time = 0.0f;
  // The path is computed from where the object stands now, so it must be placed before Init is
  // called.
  const glm::vec3 velocity = LaunchVelocity(targetPos - transform()->position(), data.speed,
                                            engine::Physics::gravity().y, time);
  body->AddForce(velocity, engine::ForceMode::VelocityChange);
  if (data.shouldRotate) body->AddTorque(glm::vec3(SPIN_TORQUE[0], SPIN_TORQUE[1], SPIN_TORQUE[2]));
  lastPosition_ = transform()->position();
  hasLaunched_ = true;
}

// The arrival test sweeps the segment flown since the last frame: a fast shot that crosses the
// aim sphere between two frames still arrives.
void ParabolaProjectile::Step(float) {
  // False until Launch has run, and again after Hit, so a shot without a target never tests for
  // arrival.
  if (!hasLaunched_) return;
  const glm::vec3 now = transform()->position();
  const float r = targetCollisionRadius_;
  const bool arrived = SegmentDistance2(lastPosition_, now, targetPos) < r * r;
  lastPosition_ = now;
  if (arrived) Hit();
}

void ParabolaProjectile::Hit() {
  hasLaunched_ = false;
  ImpactProjectile::Hit();
}

// [SECTION] wave

bool WaveProjectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                          const ProjectileData& record) {
  if (!Projectile::Init(casterUnit, targetUnit, record)) return false;
  // The base Init must come first: the search below uses the `targetTeam` and match it stores.
  // Minions that appear after this point are not in the list and are passed unharmed.
  remainingDuration_ = data.duration;
  minionsFound_.clear();
  if (GameManager* manager = Manager())
    for (BattleUnit* unit : manager->GetUnits(targetTeam, true))
      if (UnitKinds::IsMinion(unit)) minionsFound_.emplace_back(unit);
  return true;
}

void WaveProjectile::Step(float dt) {
  Projectile::Step(dt);
  if (hit_) return;
  remainingDuration_ -= dt;
  // Time is taken off before moving, so the frame that uses it up does not move: a duration of 1
  // with frames of 0.4 s gives two moves, then the end.
  if (!(remainingDuration_ > 0.0f)) {
    Hit();
    return;
  }
  engine::Transform* self = transform();
  self->SetPosition(self->position() + self->forward() * (data.speed * dt));
  const glm::vec3 here = self->position();
  // Runs from the back so that erasing entry i leaves the indices still to be visited unchanged.
  for (std::size_t i = minionsFound_.size(); i-- > 0;) {
    BattleUnit* minion = minionsFound_[i].Get();
    if (!minion || !minion->IsAlive()) {
      minionsFound_.erase(minionsFound_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!(glm::length(minion->CenterPosition() - here) < data.splashRadius)) continue;
    // Taken off the list before the damage, so a minion that survives it is still not hit again.
    minionsFound_.erase(minionsFound_.begin() + static_cast<std::ptrdiff_t>(i));
    // The damage equals the hit points the minion has left; `data.damage` plays no part in the
    // wave.
    minion->ReceiveDamage(caster.Get(), minion->CurrentHitPoints(), false);
    if (HitParticles* effect = hitParticles.Get()) effect->Explode();
  }
}

void WaveProjectile::Hit() {
  if (hit_) return;
  hit_ = true;
  // No particles at the end, since the burst is played for each minion struck; Explode is still
  // raised.
  Finish(false);
}

}  // namespace game
