/*
 * Steers one component through a Detour crowd. Enabling it joins the NavigationWorld, setters and
 * destinations become crowd parameters and requests, and AfterCrowdStep copies the simulated
 * result back to the Transform. A negative crowd_index_ or a null world_ is treated as not placed.
 * Stopping, arrival and braking all act through EffectiveSpeed, which PushParams hands to the
 * crowd, so a change to any of them takes effect only after a push.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <recastnavigation/DetourCrowd.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

namespace {
// The braking cap shrinks with the distance left, so the last stretch is covered ever more slowly;
// the slack ends it.
constexpr float kArrivalSlack = 0.01f;  // arrived this close to the stopping distance
}  // namespace

// Copies settings and the stopped state only. World, crowd slot, path and arrival belong to the
// source agent, and the copy gets its own by being enabled. A new setting must be added to this
// list too.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Behaviour(o),
      speed_(o.speed_),
      acceleration_(o.acceleration_),
      angular_speed_(o.angular_speed_),
      stopping_distance_(o.stopping_distance_),
      radius_(o.radius_),
      height_(o.height_),
      base_offset_(o.base_offset_),
      avoidance_priority_(o.avoidance_priority_),
      area_mask_(o.area_mask_),
      auto_braking_(o.auto_braking_),
      update_position_(o.update_position_),
      update_rotation_(o.update_rotation_),
      is_stopped_(o.is_stopped_) {}

// The world was given a raw pointer to this agent, so it has to let go before the memory does.
NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->RemoveAgent(this);
}

void NavMeshAgent::OnEnable() {
  if (Engine* engine = Engine::Current()) engine->Service<NavigationWorld>().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
  if (world_) world_->RemoveAgent(this);
  // A path does not survive disabling; after enabling again, SetDestination must be called anew.
  has_path_ = false;
  arrived_ = false;
}

void NavMeshAgent::OnDestroy() {
  if (world_) world_->RemoveAgent(this);
}

bool NavMeshAgent::Ready(const char* operation) const {
  if (isActiveAndEnabled() && crowd_index_ >= 0 && world_ && world_->crowd()) return true;
  Debug::LogError(fmt::format("NavMeshAgent.{} on '{}': the agent must be enabled and placed on "
                              "a navigation mesh",
                              operation, gameObject() ? gameObject()->name() : std::string("?")),
                  this);
  return false;
}

// speed_ itself is never altered by a hold, so releasing one restores it. With speed 3.5 a cap of
// 2 gives 2, and an infinite cap, meaning no braking, gives 3.5.
float NavMeshAgent::EffectiveSpeed() const {
  return (is_stopped_ || arrived_) ? 0.0f : std::min(speed_, braking_cap_);
}

// Does nothing while the agent is not placed; the setters' values simply stay in the members.
void NavMeshAgent::PushParams() {
  if (crowd_index_ < 0 || !world_ || !world_->crowd()) return;
  // A dtCrowd is initialised for a maximum agent radius, which a parameter update cannot raise.
  if (radius_ > world_->maxAgentRadius()) {
    // The crowd is remade for the larger radius (this agent is placed again with it).
    world_->Place(this, glm::make_vec3(world_->crowd()->getAgent(crowd_index_)->npos));
    return;
  }
  dtCrowd* crowd = world_->crowd();
  // Starts from the crowd's present parameters, so the fields not set below keep their values.
  dtCrowdAgentParams params = crowd->getAgent(crowd_index_)->params;
  params.radius = radius_;
  params.height = height_;
  params.maxAcceleration = acceleration_;
  params.maxSpeed = EffectiveSpeed();
  params.collisionQueryRange = radius_ * 6.0f;
  params.pathOptimizationRange = radius_ * 15.0f;
  // The crowd wants the index of one of its query filters here, not the area mask itself.
  params.queryFilterType = static_cast<unsigned char>(world_->FilterFor(area_mask_));
  crowd->updateAgentParameters(crowd_index_, &params);
}

// [SECTION] Path requests -------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!Ready("SetDestination")) return false;
  dtCrowd* crowd = world_->crowd();
  const dtCrowdAgent* ag = crowd->getAgent(crowd_index_);
  // The search reach grows with the agent but never drops below 1 sideways and 2 vertically:
  // radius 0.5 gives 1, radius 0.8 gives 1.6.
  const float across = std::max(1.0f, radius_ * 2.0f);
  glm::vec3 nearest;
  const std::uint64_t ref =
      world_->NearestPoly(target, {across, std::max(2.0f, height_), across}, area_mask_, &nearest);
  const std::uint64_t from = ag->corridor.getFirstPoly();
  if (!ref || !world_->Reaches(from, glm::make_vec3(ag->npos), ref, nearest, area_mask_)) {
    // Off the mesh or out of reach: stay put, no path.
    ResetPath();
    return false;
  }
  if (!crowd->requestMoveTarget(crowd_index_, static_cast<dtPolyRef>(ref), &nearest.x)) {
    ResetPath();
    return false;
  }
  // Keeps the point snapped to the mesh, not the caller's target; remainingDistance measures to
  // it.
  destination_ = nearest;
  target_ref_ = ref;
  has_path_ = true;
  // Must be read before the two resets below. After an arrival the crowd still holds a maximum
  // speed of 0, and without the push the agent would get its new path but not move.
  const bool wasHeld = arrived_ || braking_cap_ < speed_;
  arrived_ = false;
  braking_cap_ = std::numeric_limits<float>::infinity();
  if (wasHeld) PushParams();
  return true;
}

// Also lifts an arrival or braking hold, but leaves is_stopped_ as it is.
void NavMeshAgent::ResetPath() {
  if (crowd_index_ >= 0 && world_ && world_->crowd())
    world_->crowd()->resetMoveTarget(crowd_index_);
  has_path_ = false;
  target_ref_ = 0;
  if (arrived_ || braking_cap_ < speed_) {
    arrived_ = false;
    braking_cap_ = std::numeric_limits<float>::infinity();
    PushParams();
  }
}

// Unlike SetDestination this does not demand a crowd slot, only a world. The path is dropped
// before placing, so a failed warp loses it as well.
bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!isActiveAndEnabled() || !world_) {
    Debug::LogError("NavMeshAgent.Warp: the agent must be enabled", this);
    return false;
  }
  has_path_ = false;
  arrived_ = false;
  braking_cap_ = std::numeric_limits<float>::infinity();
  target_ref_ = 0;
  if (!world_->Place(this, position)) {
    Debug::LogWarning(fmt::format("NavMeshAgent.Warp on '{}': no navigation mesh near ({}, {}, {})",
                                  gameObject()->name(), position.x, position.y, position.z),
                      this);
    return false;
  }
  return true;
}

// [SECTION] State ---------------------------------------------------------------------------------

bool NavMeshAgent::pathPending() const {
  // Requests are worked off during crowd updates, so this is true right after a successful
  // SetDestination.
  if (!has_path_ || crowd_index_ < 0 || !world_ || !world_->crowd()) return false;
  const unsigned char s = world_->crowd()->getAgent(crowd_index_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Returns 0 without a path, so 0 alone does not mean arrival. While the route is pending or has no
// corners, the straight line stands in for it.
float NavMeshAgent::remainingDistance() const {
  if (!has_path_ || crowd_index_ < 0 || !world_ || !world_->crowd()) return 0.0f;
  const dtCrowdAgent* ag = world_->crowd()->getAgent(crowd_index_);
  glm::vec3 prev = glm::make_vec3(ag->npos);
  if (pathPending() || ag->ncorners == 0) return glm::length(destination_ - prev);
  float total = 0.0f;
  for (int i = 0; i < ag->ncorners; ++i) {
    const glm::vec3 c = glm::make_vec3(&ag->cornerVerts[i * 3]);
    total += glm::length(c - prev);
    prev = c;
  }
  // The crowd keeps only the next few corners, so the rest is added as a straight line and may be
  // too short. From (0,0,0) over (3,0,0) to (3,0,4) is 7; if that is not the end and the
  // destination is (3,0,10), the total is 13.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    total += glm::length(destination_ - prev);
  return total;
}

glm::vec3 NavMeshAgent::velocity() const {
  if (crowd_index_ < 0 || !world_ || !world_->crowd()) return glm::vec3(0.0f);
  return glm::make_vec3(world_->crowd()->getAgent(crowd_index_)->vel);
}

// This is the velocity after obstacle avoidance; velocity() gives the one reached within the
// acceleration limit.
glm::vec3 NavMeshAgent::desiredVelocity() const {
  if (crowd_index_ < 0 || !world_ || !world_->crowd()) return glm::vec3(0.0f);
  return glm::make_vec3(world_->crowd()->getAgent(crowd_index_)->nvel);
}

glm::vec3 NavMeshAgent::nextPosition() const {
  if (crowd_index_ < 0 || !world_ || !world_->crowd()) return transform()->position();
  return glm::make_vec3(world_->crowd()->getAgent(crowd_index_)->npos);
}

// Needs a placed agent: world, crowd and index are used unchecked. The transform is written before
// the path test because the crowd can move an agent that has no path.
void NavMeshAgent::AfterCrowdStep(float dt) {
  const dtCrowdAgent* ag = world_->crowd()->getAgent(crowd_index_);
  Transform* t = transform();
  written_position_ = glm::make_vec3(ag->npos) + glm::vec3(0.0f, base_offset_, 0.0f);
  if (update_position_) t->SetPosition(written_position_);
  if (update_rotation_) {
    const glm::vec3 flat(ag->vel[0], 0.0f, ag->vel[2]);
    // Near standstill the direction is unreliable and normalising could divide by zero, so the
    // facing is kept.
    if (glm::length(flat) > 0.1f) {
      const glm::quat look = math::LookRotation(glm::normalize(flat));
      t->SetRotation(math::RotateTowards(t->rotation(), look, angular_speed_ * dt));
    }
  }
  if (!has_path_) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    has_path_ = false;
    return;
  }
  // A pending path has only a straight-line distance, which could fake an arrival at a target
  // behind a wall.
  if (arrived_ || pathPending()) return;
  const float left = remainingDistance() - stopping_distance_;
  if (left <= kArrivalSlack) {
    // has_path_ stays true, and the agent is held at speed 0 until a new destination, a reset, a
    // warp or disabling clears the flag.
    arrived_ = true;
    PushParams();
    return;
  }
  // Braking: never faster than what the acceleration can stop within the distance left.
  const float cap = auto_braking_ && acceleration_ > 0.0f ? std::sqrt(2.0f * acceleration_ * left)
                                                          : std::numeric_limits<float>::infinity();
  // With acceleration 8 and 1 left the cap is sqrt(16) = 4, which does not bind a speed of 3.5;
  // with 0.25 left it is 2 and does. The second test pushes once more when an earlier cap no
  // longer binds.
  if (cap < speed_ || braking_cap_ < speed_) {
    braking_cap_ = cap;
    PushParams();
  }
}

// [SECTION] Settings ------------------------------------------------------------------------------

namespace {
bool Refuse(const Object* self, const char* field, float value, const char* rule) {
  Debug::LogError(fmt::format("NavMeshAgent: {} {} refused, it must be {}", field, value, rule),
                  self);
  return false;
}
}  // namespace

// The negated test refuses NaN as well, here and in the setters below; a refused value leaves the
// old one in place.
void NavMeshAgent::SetSpeed(float v) {
  if (!(v >= 0.0f)) return (void)Refuse(this, "speed", v, "0 or more");
  speed_ = v;
  PushParams();
}
void NavMeshAgent::SetAcceleration(float v) {
  if (!(v >= 0.0f)) return (void)Refuse(this, "acceleration", v, "0 or more");
  acceleration_ = v;
  PushParams();
}
// Turning and stopping distance are applied by AfterCrowdStep, not by the crowd, so neither setter
// pushes.
void NavMeshAgent::SetAngularSpeed(float v) {
  if (!(v >= 0.0f)) return (void)Refuse(this, "angularSpeed", v, "0 or more");
  angular_speed_ = v;
}
void NavMeshAgent::SetStoppingDistance(float v) {
  if (!(v >= 0.0f)) return (void)Refuse(this, "stoppingDistance", v, "0 or more");
  stopping_distance_ = v;
}
void NavMeshAgent::SetRadius(float v) {
  if (!(v > 0.0f)) return (void)Refuse(this, "radius", v, "above 0");
  radius_ = v;
  PushParams();
}
void NavMeshAgent::SetHeight(float v) {
  if (!(v > 0.0f)) return (void)Refuse(this, "height", v, "above 0");
  height_ = v;
  PushParams();
}
// Out-of-range values are clamped rather than refused: 120 becomes 99.
void NavMeshAgent::SetAvoidancePriority(int v) {
  avoidance_priority_ = std::clamp(v, 0, 99);
}
void NavMeshAgent::SetAreaMask(int mask) {
  area_mask_ = mask;
  PushParams();
}
// The path is kept while stopped, so clearing the flag lets the agent carry on.
void NavMeshAgent::SetIsStopped(bool stopped) {
  if (stopped == is_stopped_) return;
  is_stopped_ = stopped;
  PushParams();
}

// Lists settings only; path, arrival and is_stopped_ are runtime state and stay out.
void NavMeshAgent::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("speed", speed_);
  v.Field("acceleration", acceleration_);
  v.Field("angularSpeed", angular_speed_);
  v.Field("stoppingDistance", stopping_distance_);
  v.Field("radius", radius_);
  v.Field("height", height_);
  v.Field("baseOffset", base_offset_);
  v.Field("avoidancePriority", avoidance_priority_);
  v.Field("areaMask", area_mask_);
  v.Field("autoBraking", auto_braking_);
  v.Field("updatePosition", update_position_);
  v.Field("updateRotation", update_rotation_);
}

}  // namespace engine
