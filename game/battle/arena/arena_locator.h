#pragma once
// Arena markers: scene objects tagged "Blue Team" or "Red Team" and named after their role
// ("{SpawnLeft}", "{TitanBlue}", "{Gemstone}", "{GemGuardian}"). When the arena loads, each one
// gets the locator component whose label its name contains; units are placed at locators,
// lanes lead from a spawn locator to its target, and moving units report reaching a locator.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/match/game_player.h"

namespace engine {
class GameObject;
}

namespace game {

class BattleUnit;

class ArenaLocator : public engine::Component {
 public:
  engine::Event<ArenaLocator*, BattleUnit*> OnUnitReached;

  const std::string& Name() const { return name_; }
  game::Team Team() const { return team_; }
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  // The locator the object's name asks for (its label is contained in the lower-cased name,
  // braces removed; labels are tried in the order spawn, titan, gemstone, gemguardian), added
  // to the object; null (a warning) when the name holds no label.
  static ArenaLocator* Create(engine::GameObject* object, game::Team team);
  void Init(const std::string& name, game::Team team);
  void UnitReached(BattleUnit* unit) { OnUnitReached.Raise(this, unit); }

 protected:
  virtual void Init() {}

 private:
  std::string name_;
  game::Team team_ = Team::Neutral;
};

class SpawnLocator : public ArenaLocator {
 public:
  // The lane seen from the locator's own team.
  enum class SpawnSide { Left = 0, Center = 1, Right = 2 };

  SpawnSide Side() const { return side_; }
  // False when the name held no side (the arena scene is malformed).
  bool HasSide() const { return hasSide_; }
  ArenaLocator* Target() const { return target_.Get(); }
  void SetTarget(ArenaLocator* target) { target_ = engine::Ref<ArenaLocator>(target); }
  bool CanSpawn() const { return canSpawn_; }
  // A lane that leads to a titan sends minions.
  bool CanSpawnMinion() const;
  // The lane can no longer spawn; there is no way back.
  void Disable() { canSpawn_ = false; }

 protected:
  void Init() override;

 private:
  SpawnSide side_ = SpawnSide::Center;
  bool hasSide_ = false;
  engine::Ref<ArenaLocator> target_;
  bool canSpawn_ = true;
};

class TitanLocator : public ArenaLocator {};
class GemstoneLocator : public ArenaLocator {};
class GemGuardianLocator : public ArenaLocator {};

}  // namespace game
