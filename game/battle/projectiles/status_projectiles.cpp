#include "game/battle/projectiles/status_projectiles.h"

#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tweens.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/battle_unit.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/monster_controller.h"
#include "game/foundation/game_debug.h"

namespace game {

// [SECTION] freeze and thunderbolt

bool FreezeProjectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                            const ProjectileData& record) {
  if (!Projectile::Init(casterUnit, targetUnit, record)) return false;
  buff_ = std::make_shared<SlowBuff>(1.0f);
  StartCoroutine(DelayDestroy());
  return true;
}

engine::Routine FreezeProjectile::DelayDestroy() {
  if (BattleUnit* unit = target.Get()) {
    unit->AddBuff(buff_);
    Frozen(unit);
  }
  co_await engine::WaitForSeconds{data.duration};
  engine::DOScale(transform(), 0.0f, SHRINK_TIME).OnComplete([this] { Destroy(); });
}

void FreezeProjectile::Step(float) {
  if (isTargetDead_) return;
  BattleUnit* unit = target.Get();
  if (unit && unit->IsAlive()) return;
  isTargetDead_ = true;
  Destroy();
}

// The end of its time and its target's end can meet in one frame: the second call finds the
// work done.
void FreezeProjectile::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  StopAllCoroutines();
  if (buff_) buff_->Destroy();
  DestroyProjectile();
}

void FreezeProjectile::Destroyed() {
  if (buff_) buff_->Destroy();
  Projectile::Destroyed();
}

void ThunderboltProjectile::Frozen(BattleUnit* unit) {
  unit->ReceiveDamage(caster.Get(), data.damage, false);
}

// [SECTION] teleportation

bool TeleportationProjectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                                   const ProjectileData& record) {
  if (!Projectile::Init(casterUnit, targetUnit, record)) return false;
  StartCoroutine(CloseTeleportal());
  return true;
}

engine::Routine TeleportationProjectile::CloseTeleportal() {
  co_await engine::WaitForSeconds{data.duration};
  // Only the monster the controller fields now goes back: a target that fell (and perhaps came
  // back as a new spawn) meanwhile is not this one any more.
  auto* monster = dynamic_cast<Monster*>(target.Get());
  MonsterController* controller = monster ? monster->Controller() : nullptr;
  if (controller && monster->IsAlive() && controller->GetMonster() == monster) controller->Return();
  ShrinkAndDestroy(SHRUNK_SCALE, SHRINK_TIME);
}

// [SECTION] minion portal

bool PortalProjectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                            const ProjectileData& record) {
  if (!Projectile::Init(casterUnit, targetUnit, record)) return false;
  spawnLocator_ = engine::Ref<SpawnLocator>(casterUnit->GetSpawnLocator());
  minionModel_ = FindMinionModel(casterUnit->Team());
  return true;
}

// The team's minions as the match's services make them (the game's from the match contents).
// The manager is looked up at each minion: the unload destroys the projectiles first, but a
// handle costs nothing and never dangles.
PortalProjectile::MinionModel PortalProjectile::FindMinionModel(Team team) const {
  GameManager* manager = GameManager::GetInstance();
  if (!manager || !manager->Services()) {
    GameDebug::LogWarning(GameDebug::Tag::Battle, "A minion portal outside a match brings none");
    return {};
  }
  engine::Ref<GameManager> match(manager);
  return [match, team](SpawnLocator* locator, int syncId) -> BattleUnit* {
    GameManager* m = match.Get();
    MatchServices* services = m ? m->Services() : nullptr;
    return services ? services->SpawnMinion(team, locator, syncId) : nullptr;
  };
}

void PortalProjectile::Execute(const std::vector<int>& ids) {
  if (!Initialized()) return;
  syncIDs_ = ids;
  StartCoroutine(SpawnMinions());
}

engine::Routine PortalProjectile::SpawnMinions() {
  const int n = Truncate(data.damage);
  for (int i = 0; i < n; ++i) {
    SpawnLocator* locator = spawnLocator_.Get();
    if (static_cast<std::size_t>(i) >= syncIDs_.size() || !locator || !minionModel_) break;
    BattleUnit* minion = minionModel_(locator, syncIDs_[static_cast<std::size_t>(i)]);
    if (!minion) break;
    minion->transform()->SetPosition(transform()->position());
    co_await engine::WaitForSeconds{data.speed};
  }
  DestroyProjectile();
}

}  // namespace game
