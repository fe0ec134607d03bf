#pragma once
// The units fighting on one lane: those spawned on its spawn locators, the titans and the
// arena's own units on it, per team in order of addition. A unit leaves its group when it is
// disposed.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/match/game_player.h"

namespace game {

class BattleUnit;
class SpawnLocator;

class FightGroup {
 public:
  explicit FightGroup(std::vector<SpawnLocator*> locators);
  ~FightGroup();
  FightGroup(const FightGroup&) = delete;
  FightGroup& operator=(const FightGroup&) = delete;

  bool Contains(const SpawnLocator* locator) const;
  void AddUnit(BattleUnit* unit);
  // The first of the group's locators of exactly that team, or null.
  SpawnLocator* GetSpawn(Team team) const;
  // The units of every team inside the mask, each once; only living ones when `alive`.
  std::vector<BattleUnit*> GetUnits(Team mask, bool alive) const;
  // The same into `out` (cleared first), which keeps its storage: the units' target search
  // reads it every frame.
  void GetUnits(Team mask, bool alive, std::vector<BattleUnit*>& out) const;
  const std::vector<engine::Ref<SpawnLocator>>& Locators() const { return locators_; }

 private:
  struct Member {
    engine::Ref<BattleUnit> unit;
    engine::EventToken disposeToken = 0;
  };
  struct TeamUnits {
    Team team;
    std::vector<Member> units;
  };
  void Remove(BattleUnit* unit);

  std::vector<engine::Ref<SpawnLocator>> locators_;
  std::vector<TeamUnits> units_;  // in the order the teams were first added
};

}  // namespace game
