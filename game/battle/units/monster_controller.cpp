/*
 * Drives a monster through Ready, Spawning, Alive, Death and back to Ready. Spawn starts a linear
 * tween whose completion builds the unit; the unit's defeat starts a second tween that counts the
 * revive time, and Return goes straight from the field to Ready. One tween handle serves both
 * phases, because a spawn starts only from Ready and the defeat handler is attached only once the
 * spawn tween has run out.
 */
#include "game/battle/units/monster_controller.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tweens.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/units/monster.h"
#include "game/foundation/game_debug.h"

namespace game {

MonsterController::MonsterController(MonsterControllerData data) : data_(std::move(data)) {
  if (data_.data) {
    profile_ = data_.data->Profile;
    profile_->UpdateLevel(data_.level);
  }
}

MonsterController::~MonsterController() {
  *alive_ = false;
  // The tween and the defeat handler both hold a raw pointer to this object, so both are cut here;
  // a monster that outlives its controller would otherwise call into freed memory.
  tween_.Kill();
  Release();
}

Monster* MonsterController::GetMonster() const {
  return monster_.Get();
}

void MonsterController::SetCurrentStatus(Status status) {
  status_ = status;
  OnStatusChanged.Raise(this, status);
}

void MonsterController::SetSpawnProgress(float value) {
  spawnProgress_ = value;
  OnSpawnProgress.Raise(this, value);
}

void MonsterController::SetReviveProgress(float value) {
  reviveProgress_ = value;
  OnReviveProgress.Raise(this, value);
}

void MonsterController::Spawn(SpawnLocator* locator, int syncId, float delay) {
  if (status_ != Status::Ready) return;
  SetCurrentStatus(Status::Spawning);
  // The point may vanish during the delay; the reference then yields null and Complete refuses the
  // spawn.
  engine::Ref<SpawnLocator> where(locator);
  std::weak_ptr<bool> alive = alive_;
  tween_ = engine::Tweens::To<float>([this] { return spawnProgress_; },
                                     [this, alive](float v) {
                                       if (!alive.expired()) SetSpawnProgress(v);
                                     },
                                     1.0f, std::max(delay, 0.0f))
               .SetEase(engine::Ease::Linear)
               .SetTarget(this, [alive] { return !alive.expired(); })
               .OnComplete([this, alive, where, syncId] {
                 if (!alive.expired()) Complete(where.Get(), syncId);
               });
}

void MonsterController::Complete(SpawnLocator* locator, int syncId) {
  auto refuse = [this](const std::string& why) {
    GameDebug::LogError(GameDebug::Tag::Battle,
                        "Cannot spawn the monster " + data_.code + ": " + why);
    // Cleared before Ready is announced, so a listener that spawns again at once starts from zero.
    // Written directly, it raises no progress event.
    spawnProgress_ = 0.0f;
    SetCurrentStatus(Status::Ready);
  };
  if (!profile_) return refuse("no monster profile");
  if (!data_.model) return refuse("no model template");
  if (!locator) return refuse("no spawn point");
  engine::GameObject* clone = engine::Engine::Require().world().Instantiate(data_.model.Get());
  if (!clone) return refuse("the model could not be cloned");
  clone->transform()->SetPositionAndRotation(locator->Position(), locator->Rotation());
  if (!clone->activeSelf()) clone->SetActive(true);
  // A template that already carries a monster keeps it; otherwise the code picks the class.
  Monster* monster = clone->GetComponent<Monster>();
  if (!monster) monster = Monster::AddClass(data_.code, clone);
  if (!monster) {
    engine::Object::Destroy(clone);
    return refuse("no monster class for the code");
  }
  monster->SetSpawnLocator(locator);
  monster->SetController(this);
  monster->Init(data_.team, *profile_, locator, syncId);
  // The reference and the defeat handler are in place before Alive is announced, so listeners can
  // already reach the monster.
  monster_ = engine::Ref<Monster>(monster);
  defeatedToken_ = monster->OnDefeated.Add(
      [this](BattleUnit* unit, BattleUnit* attacker) { OnMonsterDefeated(unit, attacker); });
  SetCurrentStatus(Status::Alive);
  spawnProgress_ = 0.0f;
  OnSpawnCompleted.Raise(monster);
}

// Lets go of the monster on the field (its events, its link back here).
void MonsterController::Release() {
  if (Monster* m = monster_.Get()) {
    m->OnDefeated.Remove(defeatedToken_);
    // A link that meanwhile points to another controller is left alone.
    if (m->Controller() == this) m->SetController(nullptr);
  }
  defeatedToken_ = 0;
  monster_ = nullptr;
}

void MonsterController::OnMonsterDefeated(BattleUnit*, BattleUnit*) {
  // GetMonster returns null by the time Death is announced. With a revive time of 20 s, progress
  // then reads 0.25 after 5 s.
  Release();
  SetCurrentStatus(Status::Death);
  const float revive = profile_ ? profile_->Properties.ReviveTime : 0.0f;
  std::weak_ptr<bool> alive = alive_;
  tween_ = engine::Tweens::To<float>([this] { return reviveProgress_; },
                                     [this, alive](float v) {
                                       if (!alive.expired()) SetReviveProgress(v);
                                     },
                                     1.0f, std::max(revive, 0.0f))
               .SetEase(engine::Ease::Linear)
               .SetTarget(this, [alive] { return !alive.expired(); })
               .OnComplete([this, alive] {
                 if (alive.expired()) return;
                 SetCurrentStatus(Status::Ready);
                 reviveProgress_ = 0.0f;
               });
}

void MonsterController::Return() {
  // Taken before Release clears the reference. During Spawning or Death there is no monster, so
  // the call does nothing and the running tween goes on.
  Monster* m = monster_.Get();
  if (!m) return;
  Release();
  engine::Object::Destroy(m->gameObject());
  SetCurrentStatus(Status::Ready);
}

}  // namespace game
