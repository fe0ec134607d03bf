#pragma once
// The navigation of one engine: the loaded mesh, its query object and the crowd of agents.
//
// Agents advance once per frame after Update (Engine phase OnAfterUpdate) by the scaled frame
// time, on Detour's crowd: path following, steering, local avoidance between agents. After the
// crowd step each agent writes its object's position (and, when it turns, its rotation).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/runtime/engine.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;

class NavigationWorld : public EngineService {
 public:
  explicit NavigationWorld(Engine& engine);
  ~NavigationWorld() override;

  static NavigationWorld& Current();

  bool SetData(std::shared_ptr<const NavMeshData> data);
  void RemoveData(const std::shared_ptr<const NavMeshData>& data);
  bool hasMesh() const { return nav_ != nullptr; }
  // Expires when this navigation goes (at engine shutdown, before the objects).
  std::weak_ptr<int> lifetime() const { return lifetime_; }

  bool SamplePosition(const glm::vec3& p, NavMeshHit& hit, float maxDistance, int areaMask);
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path);
  // Nearest polygon within a box of half size `extents`; 0 when none.
  std::uint64_t NearestPoly(const glm::vec3& p, const glm::vec3& extents, int areaMask,
                            glm::vec3* nearest);
  // Whether a path from the polygon `fromRef` reaches `toRef` completely.
  bool Reaches(std::uint64_t fromRef, const glm::vec3& from, std::uint64_t toRef,
               const glm::vec3& to, int areaMask);

  void OnAfterUpdate() override;
  // One crowd step of `dt` seconds (the frame hook calls it with the scaled frame time).
  void UpdateAgents(float dt);

  // Called by agents. An agent that wakes away from the mesh is placed where it stands at the
  // next step instead (a clone wakes where its template stood and is put at its own place right
  // after); only one still off the mesh then is reported.
  void AddAgent(NavMeshAgent* agent);
  void RemoveAgent(NavMeshAgent* agent);
  dtCrowd* crowd() { return crowd_.get(); }
  // Crowd filter slot for an area mask (slot 0 is every area).
  int FilterFor(int areaMask);
  float maxAgentRadius() const { return max_agent_radius_; }
  // Places the agent in the crowd (again); false when it is not near the mesh.
  bool Place(NavMeshAgent* agent, const glm::vec3& position);
  void Unplace(NavMeshAgent* agent);

 private:
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  void RebuildCrowd(int capacity, float maxRadius);
  // Places the agents that woke off the mesh where they stand now; reports those still off it.
  void PlaceWokenAgents();
  void FillFilter(dtQueryFilter& filter, int areaMask) const;

  Engine& engine_;
  std::shared_ptr<const NavMeshData> data_;
  std::unique_ptr<dtNavMesh, MeshDeleter> nav_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int capacity_ = 0;
  float max_agent_radius_ = 1.0f;  // grows with the largest agent; keeps neighbour grids small
  std::vector<int> filter_masks_;  // area mask of each crowd filter slot in use
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshAgent*> woken_off_mesh_;  // since the last step
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
