#include "game/battle/units/dynamic_unit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/time.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/arena/fight_group.h"
#include "game/battle/match/team_utils.h"

namespace game {

namespace {

const int kMoveSpeed = engine::Animator::StringToHash("MoveSpeed");
const int kMove = engine::Animator::StringToHash("Move");

// The agent stops at its stopping distance (give or take the crowd's last step): an arrival is
// counted this close to it, or the unit could stand at its locator without ever arriving.
constexpr float kArrivalSlack = 0.1f;

// How far from the walkable surface a unit (left in the air by a dash, dropped beside a lane)
// looks for its way back, and how far a destination may lie from it and still be walked to.
constexpr float kSurfaceReach = ArenaLogic::NAVIGATION_SAMPLE_POS_RADIUS;

// How often a unit without a way on (a chase whose target moved, a march whose path was lost)
// asks for a new one, and how far a chased target may move before the chase follows it.
constexpr float kRepathInterval = 0.25f;
constexpr float kChaseSlack = 0.5f;

}  // namespace

// [SECTION] initialisation

void DynamicUnitBase::InitLayers(game::Team team, ArenaLocator* locator, int syncId) {
  agent_ = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
  auto* spawn = dynamic_cast<SpawnLocator*>(locator);
  if (spawn) SetSpawnLocator(spawn);
  AnimatedUnitBase::InitLayers(team, locator, syncId);
  if (engine::NavMeshAgent* agent = agent_.Get()) {
    // A clone may have come to life (and placed its agent) before it was put at its spawn
    // point: the agent starts where the unit stands.
    if (agent->isActiveAndEnabled()) agent->Warp(Position());
    agent->SetStoppingDistance(CollisionRadius());
    agent->SetSpeed(CurrentMoveSpeed());
  }
  if (spawn) {
    targetLocator_ = engine::Ref<ArenaLocator>(spawn->Target());
    if (ArenaLogic* arena = Arena()) SetFightGroup(arena->GetFightGroup(spawn));
    NavigateToLocator();
  } else {
    targetLocator_ = engine::Ref<ArenaLocator>(locator);
  }
  RaiseInitCompleted();
}

FightGroup* DynamicUnitBase::GetFightGroup() const {
  // The groups belong to the arena and go with it.
  return Arena() ? fightGroup_ : nullptr;
}

void DynamicUnitBase::SetFightGroup(FightGroup* group) {
  fightGroup_ = group;
  if (group) group->AddUnit(this);
}

// [SECTION] body and candidates

float DynamicUnitBase::CalculateHeight() const {
  if (const engine::NavMeshAgent* agent = agent_.Get()) return agent->height();
  return AnimatedUnitBase::CalculateHeight();
}

float DynamicUnitBase::CollisionRadius() const {
  if (const engine::NavMeshAgent* agent = agent_.Get()) return agent->radius();
  return AnimatedUnitBase::CollisionRadius();
}

void DynamicUnitBase::GroupUnits(game::Team mask, std::vector<BattleUnit*>& out) const {
  if (FightGroup* group = GetFightGroup())
    group->GetUnits(mask, true, out);
  else
    out.clear();
}

const std::vector<BattleUnit*>& DynamicUnitBase::TargetCandidates() const {
  GroupUnits(TeamUtils::Enemies(Team()), candidates_);
  return candidates_;
}

// [SECTION] navigation

engine::NavMeshAgent* DynamicUnitBase::ActiveAgent() const {
  engine::NavMeshAgent* agent = agent_.Get();
  return agent && agent->isActiveAndEnabled() && agent->isOnNavMesh() ? agent : nullptr;
}

bool DynamicUnitBase::HeadFor(engine::NavMeshAgent& agent, const glm::vec3& point) {
  repathWait_ = kRepathInterval;
  // A point off the surface (a unit in the air above its titan, a marker beside the mesh) is
  // walked to through the surface's nearest point.
  glm::vec3 goal = point;
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(point, hit, kSurfaceReach, agent.areaMask()))
    goal = hit.position;
  if (agent.SetDestination(goal)) return true;
  // Out of reach (a titan stands off the lanes' ends): as far towards it as the mesh goes.
  engine::NavMeshPath path;
  if (!engine::NavMesh::CalculatePath(Position(), goal, agent.areaMask(), path) ||
      path.corners.empty())
    return false;
  return agent.SetDestination(path.corners.back());
}

void DynamicUnitBase::NavigateToTarget() {
  engine::NavMeshAgent* agent = ActiveAgent();
  BattleUnit* target = TargetUnit();
  if (!IsPlaying() || !agent || !target) return;
  chasedFrom_ = target->Position();
  HeadFor(*agent, chasedFrom_);
  toLocator_ = false;
}

void DynamicUnitBase::NavigateToLocator() {
  engine::NavMeshAgent* agent = ActiveAgent();
  ArenaLocator* locator = targetLocator_.Get();
  if (!IsPlaying() || !agent || !locator) return;
  HeadFor(*agent, locator->Position());
  toLocator_ = true;
}

void DynamicUnitBase::ReturnToSurface(engine::NavMeshAgent& agent) {
  engine::NavMeshHit hit;
  if (!engine::NavMesh::SamplePosition(Position(), hit, kSurfaceReach, agent.areaMask()) ||
      !agent.Warp(hit.position))
    return;
  if (TargetUnit() && !TargetInAttackRange())
    NavigateToTarget();
  else if (!TargetUnit())
    NavigateToLocator();
}

void DynamicUnitBase::KeepGoing(engine::NavMeshAgent& agent, BattleUnit* target) {
  repathWait_ -= engine::Time::deltaTime();
  if (repathWait_ > 0.0f) return;
  repathWait_ = kRepathInterval;
  if (target) {
    // A chase goes where the target is now, not where it was when the chase began.
    if (TargetInAttackRange()) return;
    const glm::vec3 moved = target->Position() - chasedFrom_;
    if (!agent.hasPath() || glm::dot(moved, moved) > kChaseSlack * kChaseSlack) NavigateToTarget();
  } else if (toLocator_ && !agent.hasPath()) {
    NavigateToLocator();
  }
}

void DynamicUnitBase::OnTargetSelected() {
  AnimatedUnitBase::OnTargetSelected();
  NavigateToTarget();
}

void DynamicUnitBase::OnTargetDeselected() {
  NavigateToLocator();
}

void DynamicUnitBase::OnTargetInAttackRange() {
  if (engine::NavMeshAgent* agent = ActiveAgent()) agent->ResetPath();
}

void DynamicUnitBase::OnTargetOutAttackRange() {
  NavigateToTarget();
}

void DynamicUnitBase::OnTargetDefeated(BattleUnit* unit, BattleUnit* attacker) {
  AnimatedUnitBase::OnTargetDefeated(unit, attacker);
  NavigateToLocator();
}

void DynamicUnitBase::ApplyStreamedPosition(const glm::vec3& position) {
  if (engine::NavMeshAgent* agent = ActiveAgent())
    if (agent->Warp(position)) return;
  AnimatedUnitBase::ApplyStreamedPosition(position);
}

// [SECTION] per-frame step

void DynamicUnitBase::UnitStep() {
  AnimatedUnitBase::UnitStep();
  if (!IsPlaying()) return;
  const float t = std::min(1.0f, engine::Time::deltaTime() / SMOOTH_FACTOR);

  BattleUnit* target = TargetUnit();
  if (target && TargetInAttackRange()) {
    glm::vec3 to = target->Position() - Position();
    to.y = 0.0f;
    if (glm::dot(to, to) > 1e-8f) {
      engine::Transform* tr = transform();
      tr->SetRotation(
          glm::slerp(tr->rotation(), engine::math::LookRotation(glm::normalize(to)), t));
    }
  }

  // A target that went without a defeat (destroyed, taken off the field) leaves no hook
  // behind: the unit goes back to its march instead of standing where the chase ended.
  if (!target && !toLocator_) NavigateToLocator();

  // A unit never stands for good: one off the walkable surface is put back on it, one whose
  // way ended or was lost (its target moved, its path failed) asks for a new one. A unit this
  // device does not own goes where the stream puts it.
  if (IsOwnedLocally()) {
    if (engine::NavMeshAgent* own = agent_.Get(); own && own->isActiveAndEnabled()) {
      if (!own->isOnNavMesh())
        ReturnToSurface(*own);
      else
        KeepGoing(*own, target);
    }
  }

  const engine::NavMeshAgent* agent = ActiveAgent();
  targetVelocity_ = agent ? glm::length(agent->velocity()) : 0.0f;
  velocity_ += (targetVelocity_ - velocity_) * t;
  const bool move = velocity_ > MOVING_SPEED;
  SetAnimatorFloat(kMoveSpeed, velocity_);
  SetAnimatorBool(kMove, move);
  if (move != isMoving_) {
    isMoving_ = move;
    if (move)
      PlayAudio(AudioManager::UnitEffectType::Move, true, false);
    else
      StopAudio(AudioManager::UnitEffectType::Move);
  }

  if (toLocator_ && agent && agent->hasPath())
    if (ArenaLocator* locator = targetLocator_.Get())
      if (agent->remainingDistance() < agent->stoppingDistance() + kArrivalSlack)
        locator->UnitReached(this);
}

// [SECTION] buffs, defeat and result

float DynamicUnitBase::CurrentMoveSpeed() const {
  float speed = Stats().MoveSpeed;
  for (const BuffPtr& buff : Buffs()) speed = buff->ProcessMoveSpeed(speed);
  return speed;
}

void DynamicUnitBase::UpdateMoveSpeed() {
  if (IsPlaying())
    if (engine::NavMeshAgent* agent = agent_.Get()) agent->SetSpeed(CurrentMoveSpeed());
}

void DynamicUnitBase::AddBuff(const BuffPtr& buff) {
  AnimatedUnitBase::AddBuff(buff);
  UpdateMoveSpeed();
}

void DynamicUnitBase::RemoveBuff(const BuffPtr& buff) {
  AnimatedUnitBase::RemoveBuff(buff);
  UpdateMoveSpeed();
}

void DynamicUnitBase::StopAgent() {
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->SetEnabled(false);
  if (isMoving_) StopAudio(AudioManager::UnitEffectType::Move);
  isMoving_ = false;
}

void DynamicUnitBase::Defeat(BattleUnit* attacker) {
  AnimatedUnitBase::Defeat(attacker);
  StopAgent();
}

void DynamicUnitBase::OnGameResult(GameManager* sender, const EndGameInfo& info) {
  AnimatedUnitBase::OnGameResult(sender, info);
  StopAgent();
}

}  // namespace game
