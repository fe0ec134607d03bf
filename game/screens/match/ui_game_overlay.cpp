/*
 * Keeps one pooled bar for each living unit of its world. Init binds unit types to bar pools and
 * listens for created units; OnUnitCreated takes a bar and hooks the unit's defeat and disposal,
 * and RemoveUnit undoes both. Clear sends the remaining bars through the same path.
 */
#include "game/screens/match/ui_game_overlay.h"

#include <algorithm>

#include "engine/core/same_world.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/screens/match/ui_unit_info_bar.h"

namespace game {

void UIGameOverlay::Init() {
  // The handler is added once even if Init runs again, while the pools are mapped afresh.
  if (!created_)
    created_ = BattleUnit::OnCreated().Add(this, [this](BattleUnit* unit) {
      if (engine::SameWorld(unit, this)) OnUnitCreated(unit);
    });
  poolMapper_.emplace(gameObject()->GetComponentsInChildren<PooleableBehaviour>(true));
  poolMapper_->BindDefault<UISimpleInfoBar>();
  poolMapper_->Bind<Monster, UIMonsterInfoBar>();
  poolMapper_->Bind<Titan, UITitanInfoBar>();
}

void UIGameOverlay::OnDestroy() {
  BattleUnit::OnCreated().Remove(created_);
  MonoBehaviour::OnDestroy();
}

void UIGameOverlay::OnUnitCreated(BattleUnit* unit) {
  PooleableBehaviour* pool = poolMapper_ ? poolMapper_->Resolve(unit) : nullptr;
  if (!pool) return;
  // A unit announced twice gives back its first bar before it gets another.
  RemoveUnit(unit);
  UIUnitInfoBar* bar = pool->Get<UIUnitInfoBar>();
  if (!bar) return;
  bar->Init(unit);
  Entry entry{engine::RefBase(unit), unit, bar, pool};
  entry.defeated =
      unit->OnDefeated.Add(this, [this](BattleUnit* u, BattleUnit*) { RemoveUnit(u); });
  entry.dispose = unit->OnDispose.Add(this, [this](BattleUnit* u) { RemoveUnit(u); });
  bars_.push_back(entry);
}

void UIGameOverlay::RemoveUnit(BattleUnit* unit) {
  // The stored address is compared but not followed, so an entry can be found even after its unit
  // is gone.
  auto it = std::find_if(bars_.begin(), bars_.end(),
                         [unit](const Entry& e) { return e.address == unit; });
  if (it == bars_.end()) return;
  // The entry is copied because erasing it invalidates the iterator.
  const Entry entry = *it;
  bars_.erase(it);
  if (auto* live = static_cast<BattleUnit*>(entry.unit.GetObject())) {
    live->OnDefeated.Remove(entry.defeated);
    live->OnDispose.Remove(entry.dispose);
  }
  entry.bar->Release();
  entry.pool->Return(entry.bar);
}

UIUnitInfoBar* UIGameOverlay::BarOf(const BattleUnit* unit) const {
  auto it = std::find_if(bars_.begin(), bars_.end(),
                         [unit](const Entry& e) { return e.address == unit; });
  return it != bars_.end() ? it->bar : nullptr;
}

void UIGameOverlay::Clear() {
  // RemoveUnit erases from bars_, so the addresses are collected first.
  std::vector<const BattleUnit*> units;
  for (const Entry& e : bars_) units.push_back(e.address);
  for (const BattleUnit* u : units) RemoveUnit(const_cast<BattleUnit*>(u));
}

}  // namespace game
