#pragma once
// An agent that walks its object over the navigation mesh.
//
// SetDestination checks the request at once: a destination far from the mesh, or one that no
// complete path reaches from where the agent stands, leaves the agent where it is with no path
// (and returns false). A good request gives hasPath at once; the crowd refines the corridor over
// the next frames (pathPending meanwhile). With autoBraking the agent slows down so that its
// acceleration stops it at stoppingDistance from the destination; there it stops and keeps its
// path until ResetPath or a new destination. Warp moves the agent
// at once without walking (positions received from the network). Everything advances on scaled
// time. Moving the object's transform by hand moves the agent there too (as a Warp that keeps
// the destination). Calls on a disabled agent or one off the mesh are logged and ignored.
#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class NavigationWorld;

class NavMeshAgent : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "NavMeshAgent";
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  bool SetDestination(const glm::vec3& target);
  const glm::vec3& destination() const { return destination_; }
  void ResetPath();
  bool Warp(const glm::vec3& position);

  float speed() const { return speed_; }
  void SetSpeed(float v);
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float v);
  float angularSpeed() const { return angular_speed_; }  // degrees per second
  void SetAngularSpeed(float v);
  float stoppingDistance() const { return stopping_distance_; }
  void SetStoppingDistance(float v);
  float radius() const { return radius_; }
  void SetRadius(float v);
  float height() const { return height_; }
  void SetHeight(float v);
  float baseOffset() const { return base_offset_; }
  void SetBaseOffset(float v) { base_offset_ = v; }
  // 0 (most important) to 99; kept for the game to read and set.
  int avoidancePriority() const { return avoidance_priority_; }
  void SetAvoidancePriority(int v);
  int areaMask() const { return area_mask_; }
  void SetAreaMask(int mask);
  bool autoBraking() const { return auto_braking_; }
  void SetAutoBraking(bool v) { auto_braking_ = v; }
  bool updatePosition() const { return update_position_; }
  void SetUpdatePosition(bool v) { update_position_ = v; }
  bool updateRotation() const { return update_rotation_; }
  void SetUpdateRotation(bool v) { update_rotation_ = v; }

  bool isStopped() const { return is_stopped_; }
  void SetIsStopped(bool stopped);

  bool isOnNavMesh() const { return crowd_index_ >= 0; }
  bool hasPath() const { return has_path_; }
  bool pathPending() const;
  // Distance left along the path to the destination (0 without a path).
  float remainingDistance() const;
  glm::vec3 velocity() const;
  glm::vec3 desiredVelocity() const;
  glm::vec3 nextPosition() const;

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationWorld;
  bool Ready(const char* operation) const;
  void PushParams();
  void AfterCrowdStep(float dt);
  float EffectiveSpeed() const;

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angular_speed_ = 120.0f;
  float stopping_distance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float base_offset_ = 0.0f;
  int avoidance_priority_ = 50;
  int area_mask_ = -1;
  bool auto_braking_ = true;
  bool update_position_ = true;
  bool update_rotation_ = true;
  bool is_stopped_ = false;

  // Runtime state, never copied.
  NavigationWorld* world_ = nullptr;
  int crowd_index_ = -1;
  bool has_path_ = false;
  bool arrived_ = false;
  float braking_cap_ = std::numeric_limits<float>::infinity();  // autoBraking's speed limit
  glm::vec3 destination_{0.0f};
  std::uint64_t target_ref_ = 0;
  glm::vec3 written_position_{0.0f};  // where the agent last put its object
};

}  // namespace engine
