#pragma once
// The layer of the match window that holds the units' bars: every unit of this engine gets a
// bar from the pool of its kind when it is created, and the bar goes back when the unit is
// defeated or disposed, or when the match ends.
#include <optional>
#include <vector>

#include "engine/routine/mono_behaviour.h"
#include "game/battle/units/battle_unit.h"
#include "game/foundation/pools/pool_mapper.h"

namespace game {

class UIUnitInfoBar;

class UIGameOverlay : public engine::MonoBehaviour {
 public:
  void Init();
  void Clear();
  void RemoveUnit(BattleUnit* unit);
  // The bar following `unit`, or null.
  UIUnitInfoBar* BarOf(const BattleUnit* unit) const;
  std::size_t BarCount() const { return bars_.size(); }

 protected:
  void OnDestroy() override;

 private:
  void OnUnitCreated(BattleUnit* unit);
  struct Entry {
    engine::RefBase unit;
    const BattleUnit* address = nullptr;
    UIUnitInfoBar* bar = nullptr;
    PooleableBehaviour* pool = nullptr;
    engine::EventToken defeated = 0, dispose = 0;
  };
  std::optional<PoolMapper<BattleUnit>> poolMapper_;
  std::vector<Entry> bars_;
  engine::EventToken created_ = 0;
};

}  // namespace game
