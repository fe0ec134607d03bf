#pragma once
// One monster of a battle army for the length of a match: it spawns the monster at a spawn
// point after a delay, notices its defeat, counts down its revive time, and takes it back to
// Ready when the monster leaves the field without dying.
//
// The controller works on its own copy of the monster's profile at the match level, so the
// level of a match never reaches the menus or a later match. A spawn that cannot make its
// monster (no profile, no template, no class for the code) is refused with an error and the
// controller returns to Ready. Its tweens end with it.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/battle/match/game_player.h"
#include "game/services/monster_data.h"

namespace game {

class Monster;
class MonsterModel;
class SpawnLocator;
class BattleUnit;

struct MonsterControllerData {
  Team team = Team::Blue;
  std::string code;                       // the monster code, the model content's name
  engine::Ref<engine::GameObject> model;  // the model template a spawn clones
  const MonsterData* data = nullptr;      // the player's record of the monster
  int level = 1;                          // the monster's level for this match
  MonsterModel* content = nullptr;        // the model content of the match, when there is one
};

class MonsterController {
 public:
  enum class Status { Ready = 0, Spawning = 1, Alive = 2, Death = 3 };

  explicit MonsterController(MonsterControllerData data);
  ~MonsterController();
  MonsterController(const MonsterController&) = delete;
  MonsterController& operator=(const MonsterController&) = delete;

  engine::Event<MonsterController*, Status> OnStatusChanged;
  engine::Event<MonsterController*, float> OnSpawnProgress;
  engine::Event<MonsterController*, float> OnReviveProgress;
  engine::Event<Monster*> OnSpawnCompleted;

  Status CurrentStatus() const { return status_; }
  void SetCurrentStatus(Status status);
  float SpawnProgress() const { return spawnProgress_; }
  void SetSpawnProgress(float value);
  float ReviveProgress() const { return reviveProgress_; }
  void SetReviveProgress(float value);

  Monster* GetMonster() const;
  Team GetTeam() const { return data_.team; }
  const std::string& Code() const { return data_.code; }
  const MonsterData* Data() const { return data_.data; }
  // The monster's profile at the match level; null without monster data.
  const MonsterData::MonsterProfile* Profile() const { return profile_ ? &*profile_ : nullptr; }

  // In Ready only: the monster appears at `locator` with `syncId` after `delay` seconds.
  void Spawn(SpawnLocator* locator, int syncId, float delay);
  // Takes the monster off the field without a defeat; Ready at once.
  void Return();

 private:
  void Complete(SpawnLocator* locator, int syncId);
  void OnMonsterDefeated(BattleUnit* unit, BattleUnit* attacker);
  void Release();

  MonsterControllerData data_;
  std::optional<MonsterData::MonsterProfile> profile_;
  Status status_ = Status::Ready;
  float spawnProgress_ = 0.0f;
  float reviveProgress_ = 0.0f;
  engine::Ref<Monster> monster_;
  engine::EventToken defeatedToken_ = 0;
  engine::Tween tween_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
