#pragma once
// Buffs: small stat modifiers that any number of units carry at once. A unit folds every buff
// it carries, in the order they were added, into the damage it deals and receives, its move
// and attack speeds and its hit points. Buffs are shared (std::shared_ptr): the creator and
// every carrier hold them, so a carrier never reads a freed buff.
//
// Destroy() takes the buff off every carrier in the same call (each carrier subscribed
// OnDestroy when it took the buff). It may run more than once, and the buff stays usable:
// it can be added again afterwards.
#include <memory>

#include "engine/core/event.h"

namespace game {

class Buff {
 public:
  using DestroyDelegate = std::function<void(Buff* buff)>;

  Buff();
  virtual ~Buff() = default;
  Buff(const Buff&) = delete;
  Buff& operator=(const Buff&) = delete;

  // The buff's identity: each new buff takes the next number.
  int Id() const { return id_; }
  bool Equals(const Buff* other) const { return other != nullptr && other->Id() == Id(); }

  engine::Event<Buff*> OnDestroy;
  void Destroy() { OnDestroy.Raise(this); }

  virtual float ProcessDamage(float damage) { return damage; }
  virtual float ProcessReceivedDamage(float damage) { return damage; }
  virtual float ProcessMoveSpeed(float moveSpeed) { return moveSpeed; }
  virtual float ProcessAttackSpeed(float attackSpeed) { return attackSpeed; }
  virtual float ProcessHitPoints(float hitPoints) { return hitPoints; }

 private:
  int id_;
};

using BuffPtr = std::shared_ptr<Buff>;

class DamageBuff : public Buff {
 public:
  explicit DamageBuff(float damageFactor) : damageFactor(damageFactor) {}
  float ProcessDamage(float damage) override { return damage * damageFactor; }
  float damageFactor;
};

class ShieldBuff : public Buff {
 public:
  explicit ShieldBuff(float damageReduction) : damageReduction(damageReduction) {}
  float ProcessReceivedDamage(float damage) override { return damage * (1.0f - damageReduction); }
  float damageReduction;
};

class SlowBuff : public Buff {
 public:
  explicit SlowBuff(float slowFactor) : slowFactor(slowFactor) {}
  float ProcessMoveSpeed(float moveSpeed) override { return moveSpeed * (1.0f - slowFactor); }
  float ProcessAttackSpeed(float attackSpeed) override { return attackSpeed * (1.0f - slowFactor); }
  float slowFactor;
};

// Hit points per second, added over the frame's (scaled) duration.
class RegenerationBuff : public Buff {
 public:
  explicit RegenerationBuff(float regenerationRate) : regeneration(regenerationRate) {}
  float ProcessHitPoints(float hitPoints) override;
  float regeneration;
};

}  // namespace game
