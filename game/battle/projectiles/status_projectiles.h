#pragma once
// The projectiles that stand at one place and act on one unit for a while:
// - FreezeProjectile holds its target still (a stopping buff of its own) for `duration`
//   seconds, then shrinks for 0.3 s and goes; a target that is no longer alive ends it at once.
// - ThunderboltProjectile does the same after striking the target once for `damage`.
// - TeleportationProjectile sends its target monster back to its player's hand after
//   `duration` seconds (only the monster its controller still fields: one that was defeated,
//   or defeated and launched again meanwhile, stays), then shrinks for 0.5 s and goes.
//
// - PortalProjectile brings out `damage` (truncated) minions of the caster's side one by one,
//   `speed` seconds apart, at the portal, each with the next of the view ids given to Execute,
//   and closes `speed` seconds after the last. The minions come from the spawn point the
//   caster came from, recorded at Init (the caster may be gone meanwhile); a spawn that cannot
//   be made (no id left for it, no minion model, no spawn point) ends the spawning and the
//   portal closes at once.
//
// Each freeze holds its own buff, so a unit frozen twice moves again only when both have
// ended; however the projectile goes (its time, its target's end, the match's unload) its
// buff goes with it.
#include <functional>
#include <memory>
#include <vector>

#include "game/battle/projectiles/projectile.h"
#include "game/battle/units/buff.h"

namespace game {

class SpawnLocator;

class FreezeProjectile : public Projectile {
 public:
  static constexpr float SHRINK_TIME = 0.3f;

  FreezeProjectile() = default;
  FreezeProjectile(const FreezeProjectile& other) : Projectile(other) {}

  bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data) override;
  void Step(float dt) override;
  // Stops the routines, takes the buff off the target and destroys the object (once).
  void Destroy();

  const std::shared_ptr<SlowBuff>& FreezeBuff() const { return buff_; }
  bool IsTargetDead() const { return isTargetDead_; }

 protected:
  void Destroyed() override;
  // Right after the target took the buff.
  virtual void Frozen(BattleUnit*) {}

 private:
  engine::Routine DelayDestroy();

  std::shared_ptr<SlowBuff> buff_;
  bool isTargetDead_ = false;
  bool destroyed_ = false;
};

class ThunderboltProjectile : public FreezeProjectile {
 public:
  ThunderboltProjectile() = default;
  ThunderboltProjectile(const ThunderboltProjectile& other) : FreezeProjectile(other) {}

 protected:
  void Frozen(BattleUnit* unit) override;
};

class TeleportationProjectile : public Projectile {
 public:
  static constexpr float SHRINK_TIME = 0.5f;
  static constexpr float SHRUNK_SCALE = 0.01f;

  TeleportationProjectile() = default;
  TeleportationProjectile(const TeleportationProjectile& other) : Projectile(other) {}

  bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data) override;

 private:
  engine::Routine CloseTeleportal();
};

class PortalProjectile : public Projectile {
 public:
  // Makes one minion at the spawn point with the sync id (the minion model of the caster's
  // player); null when it cannot.
  using MinionModel = std::function<BattleUnit*(SpawnLocator* locator, int syncId)>;

  PortalProjectile() = default;
  PortalProjectile(const PortalProjectile& other) : Projectile(other) {}

  bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data) override;
  // Stores the view ids of the minions and starts bringing them out.
  void Execute(const std::vector<int>& ids);

  const std::vector<int>& SyncIDs() const { return syncIDs_; }

 protected:
  // The minion model of the team's player; empty when the match has none for it.
  virtual MinionModel FindMinionModel(Team team) const;

 private:
  engine::Routine SpawnMinions();

  MinionModel minionModel_;
  engine::Ref<SpawnLocator> spawnLocator_;
  std::vector<int> syncIDs_;
};

}  // namespace game
