/*
 * Runs effects that stay in an area for a time and spheres that circle their caster. A standing
 * area lists the units inside it from trigger enter and exit, and Chain hands each one to the
 * subclass's Tick until Timeout or a lost carrier calls StopProjectile. A rotating projectile
 * keeps no such list: relays on its child objects forward collisions, while Step turns it, moves
 * it and counts down its time.
 */
#include "game/battle/projectiles/area_projectiles.h"

#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tweens.h"
#include "game/battle/arena/trigger_collider.h"
#include "game/battle/units/battle_unit.h"

namespace game {

// [SECTION] standing areas

bool AreaProjectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                          const ProjectileData& record) {
  if (!Projectile::Init(casterUnit, targetUnit, record)) return false;
  chain_ = StartCoroutine(Chain());
  StartCoroutine(Timeout());
  return true;
}

engine::Routine AreaProjectile::Chain() {
  while (true) {
    // Here data.speed is the interval between ticks in seconds. The wait comes first, so with
    // speed 1 and duration 3.5 the ticks fall at about 1, 2 and 3 seconds.
    co_await engine::WaitForSeconds{data.speed};
    // By index: a tick may defeat a unit, and handlers of its defeat run inside the call.
    for (std::size_t i = 0; i < affectedUnits_.size(); ++i)
      if (BattleUnit* unit = affectedUnits_[i].Get()) Tick(unit);
  }
}

engine::Routine AreaProjectile::Timeout() {
  co_await engine::WaitForSeconds{data.duration};
  StopProjectile();
}

void AreaProjectile::StopProjectile() {
  // Timeout is not cancelled when an area ends early, so it may call this again; the flag keeps
  // the shrinking from starting twice.
  if (stopping_) return;
  stopping_ = true;
  StopCoroutine(chain_);
  affectedUnits_.clear();
  ShrinkAndDestroy(SHRUNK_SCALE, SHRINK_TIME);
}

bool AreaProjectile::Belongs(const BattleUnit* unit) const {
  return unit && unit != caster.Get() && InMatchWithin(unit, AffectedMask());
}

void AreaProjectile::OnTriggerEnter(engine::Collider* other) {
  BattleUnit* unit = UnitOf(other);
  if (!Initialized() || !Belongs(unit)) return;
  // A unit is listed once even if it enters repeatedly, since a duplicate would take two ticks per
  // interval.
  for (const auto& inside : affectedUnits_)
    if (inside.Get() == unit) return;
  affectedUnits_.emplace_back(unit);
}

void AreaProjectile::OnTriggerExit(engine::Collider* other) {
  BattleUnit* unit = UnitOf(other);
  // Also drops references to units that no longer exist.
  std::erase_if(affectedUnits_, [unit](const engine::Ref<BattleUnit>& inside) {
    return !inside || inside.Get() == unit;
  });
}

void AreaDamageProjectile::Tick(BattleUnit* unit) {
  unit->ReceiveDamage(caster.Get(), data.damage, false);
}

void FlamethrowerProjectile::Step(float dt) {
  AreaDamageProjectile::Step(dt);
  BattleUnit* carrier = caster.Get();
  // Ends both when the caster is defeated and when it no longer exists, unlike the rotating
  // spheres, which carry on without a vanished caster.
  if (!Stopping() && (!carrier || !carrier->IsAlive())) StopProjectile();
}

bool AreaHealProjectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                              const ProjectileData& record) {
  // Stored as a value before the base Init starts the routines, so it does not depend on the
  // caster still existing later.
  if (casterUnit) casterTeam_ = casterUnit->Team();
  if (!AreaProjectile::Init(casterUnit, targetUnit, record)) return false;
  engine::DOScale(transform(), data.range, SHRINK_TIME);
  return true;
}

void AreaHealProjectile::Tick(BattleUnit* unit) {
  unit->ReceiveHeal(Truncate(data.damage));
}

// [SECTION] spheres circling the caster

bool RotatingProjectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                              const ProjectileData& record) {
  if (!Projectile::Init(casterUnit, targetUnit, record)) return false;
  if (targetUnit) targetTrs_ = engine::Ref<engine::Transform>(targetUnit->transform());
  remainingTime_ = data.duration;
  sphere_ = childProjectile;
  engine::GameObject* carrier = sphere_.Get();
  for (engine::Transform* child : carrier->transform()->children()) {
    auto* trigger = child->gameObject()->AddComponent<TriggerCollider>();
    const engine::EventToken token = trigger->OnCollisionTriggered.Add(
        this, [this](engine::Collider* other) { OnCollisionTriggered(other); });
    relays_.push_back({engine::Ref<TriggerCollider>(trigger), token});
  }
  engine::DOScale(carrier->transform(), data.range, GROW_TIME);
  return true;
}

void RotatingProjectile::Step(float dt) {
  if (!isStopping_) {
    remainingTime_ -= dt;
    // Written as a negated comparison so that zero, negative and NaN times all end the skill.
    if (!(remainingTime_ > 0.0f)) StopSkill();
  }
  engine::Transform* self = transform();
  if (engine::Transform* aim = targetTrs_.Get()) {
    const glm::vec3 to = aim->position() - self->position();
    // At the same position there is no direction to look in, so the old rotation is kept.
    if (to != glm::vec3(0.0f)) self->LookAt(aim->position());
  }
  if (engine::GameObject* carrier = sphere_.Get())
    carrier->transform()->Rotate(glm::vec3(0.0f, data.speed * dt, 0.0f), true);
  // A caster sent back to its hand is gone, not defeated: the spheres turn on where they are.
  BattleUnit* owner = caster.Get();
  if (owner) self->SetPosition(owner->CenterPosition());
  if (owner && !owner->IsAlive() && !isStopping_) StopSkill();
}

void RotatingProjectile::StopSkill() {
  isStopping_ = true;
  engine::GameObject* carrier = sphere_.Get();
  if (!carrier) {
    DestroyProjectile();
    return;
  }
  // Stops the growth started in Init, which could otherwise still be changing the same scale while
  // the spheres shrink.
  engine::Tweens::Kill(static_cast<const engine::Object*>(carrier->transform()));
  engine::DOScale(carrier->transform(), SHRUNK_SCALE, SHRINK_TIME).OnComplete([this] {
    DestroyProjectile();
  });
}

void RotatingProjectile::OnCollisionTriggered(engine::Collider* other) {
  BattleUnit* unit = UnitOf(other);
  // Every reported contact deals the full damage: with data.damage at 10, contacts from two
  // spheres pass on 20 in total.
  if (InMatchWithin(unit, targetTeam)) unit->ReceiveDamage(caster.Get(), data.damage, false);
}

void RotatingProjectile::Destroyed() {
  engine::Tweens::Kill(static_cast<const engine::Object*>(transform()));
  // The handlers capture this object, so they are removed by token before it goes; a trigger that
  // is already gone is skipped.
  for (Relay& relay : relays_)
    if (TriggerCollider* trigger = relay.trigger.Get())
      trigger->OnCollisionTriggered.Remove(relay.token);
  relays_.clear();
}

}  // namespace game
