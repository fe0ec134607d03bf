#pragma once
// The moving layer of a unit: it walks the unit along its lane with its navigation agent,
// chases its target, fights it standing, keeps the unit in its lane's fight group (whose enemies
// are its only candidates) and speeds or slows the agent with buffs.
//
// A moving unit is marching (heading for its target locator), chasing (heading for its target),
// fighting (path cleared, turning to the target) or stopped (defeated or match over: the agent
// disabled). Selection and deselection switch march and chase, attack range switches chase and
// fight, the target's defeat returns it to the march. At its target locator it reports the
// arrival every frame (ArenaLocator::UnitReached); the locator's owner decides what follows.
//
// A destination the unit cannot reach (a titan standing beyond the end of the lane) sends it
// as far towards it as the walkable surface goes; one off the surface (a unit left in the air
// by a dash) is walked to through the surface's nearest point. A unit never stands for good:
// a chase follows its target as it moves, a march whose path was lost asks for it again, and
// a unit off the walkable surface is put back on it.
//
// On the device that does not own the unit, positions from the stream warp the agent: the agent
// would otherwise walk its own path against the stream. Only the owner's device keeps a unit
// going (new paths, the way back to the surface); the other one goes where the stream puts it.
#include <vector>

#include "engine/core/ref.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/units/animated_unit.h"

namespace game {

class FightGroup;

class DynamicUnitBase : public AnimatedUnitBase {
 public:
  static constexpr float SMOOTH_FACTOR = 0.25f;
  static constexpr float MOVING_SPEED = 0.01f;

  DynamicUnitBase() = default;
  DynamicUnitBase(const DynamicUnitBase& other) : AnimatedUnitBase(other) {}

  engine::NavMeshAgent* Agent() const { return agent_.Get(); }
  // The smoothed speed is above MOVING_SPEED.
  bool IsMoving() const { return isMoving_; }
  // The smoothed speed shown to the animator.
  float SmoothedSpeed() const { return velocity_; }
  ArenaLocator* TargetLocator() const { return targetLocator_.Get(); }
  // Heading for the target locator (not for a target).
  bool ToLocator() const { return toLocator_; }
  FightGroup* GetFightGroup() const;
  // Stores the group and joins it.
  void SetFightGroup(FightGroup* group);
  // The profile's move speed folded through the unit's buffs.
  float CurrentMoveSpeed() const;
  // Hands the current move speed to the agent (after the profile's speed changed).
  void UpdateMoveSpeed();

  void NavigateToTarget();
  void NavigateToLocator();

  float CollisionRadius() const override;
  void AddBuff(const BuffPtr& buff) override;
  void RemoveBuff(const BuffPtr& buff) override;
  void Defeat(BattleUnit* attacker) override;
  void OnGameResult(GameManager* sender, const EndGameInfo& info) override;

 protected:
  void InitLayers(game::Team team, ArenaLocator* locator, int syncId) override;
  void UnitStep() override;
  // The enemies in the unit's fight group (none without a group).
  const std::vector<BattleUnit*>& TargetCandidates() const override;
  void OnTargetSelected() override;
  void OnTargetDeselected() override;
  void OnTargetInAttackRange() override;
  void OnTargetOutAttackRange() override;
  void OnTargetDefeated(BattleUnit* unit, BattleUnit* attacker) override;
  float CalculateHeight() const override;
  void ApplyStreamedPosition(const glm::vec3& position) override;

  // The agent, when it may take requests (enabled, on an active object).
  engine::NavMeshAgent* ActiveAgent() const;
  // Fills `out` with the group's units of `mask` that are alive (reusing its storage).
  void GroupUnits(game::Team mask, std::vector<BattleUnit*>& out) const;

 private:
  // Sets the agent's destination; a point out of the agent's reach gives the nearest reachable
  // point towards it.
  bool HeadFor(engine::NavMeshAgent& agent, const glm::vec3& point);
  // Puts an agent that is off the walkable surface back on its nearest point and goes on.
  void ReturnToSurface(engine::NavMeshAgent& agent);
  // Every kRepathInterval: a chase follows its moved target, a march that lost its path asks
  // for it again.
  void KeepGoing(engine::NavMeshAgent& agent, BattleUnit* target);
  void StopAgent();

  float velocity_ = 0.0f;
  float targetVelocity_ = 0.0f;
  bool toLocator_ = false;
  bool isMoving_ = false;
  float repathWait_ = 0.0f;
  glm::vec3 chasedFrom_{0.0f};  // where the chased target stood when its path was asked for
  engine::Ref<ArenaLocator> targetLocator_;
  FightGroup* fightGroup_ = nullptr;  // owned by the arena: read only while the arena lives
  engine::Ref<engine::NavMeshAgent> agent_;
  mutable std::vector<BattleUnit*> candidates_;
};

template <class T>
using DynamicUnit = ProfiledUnit<T, DynamicUnitBase>;

}  // namespace game
