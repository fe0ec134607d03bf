#pragma once
// The physics of one engine: colliders and bodies, the uniform-grid broad phase, the physics pass
// and trigger events.
//
// The pass (Engine phase OnPhysics, scaled time): bodies move, shapes are synced into the grid,
// the trigger pairs of this pass are found and compared with the last pass, then the events are
// dispatched: enters, stays, exits, each in the order of the pair's collider instance ids.
// A pair reports when at least one collider is a trigger, at least one side has a rigidbody (not
// the same body), and the layer matrix lets the two layers meet. A collider's body is the nearest
// body switched on, on its object or an ancestor. A collider that is disabled,
// deactivated or destroyed leaves its pairs silently (no exit); enabled again, it reports fresh
// enters. Callbacks may create, destroy or deactivate anything; events to colliders gone or
// switched off meanwhile are dropped.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "engine/physics/shapes.h"
#include "engine/runtime/engine.h"

namespace engine {

class Component;
class GameObject;
class Transform;

struct PhysicsDef {
  float cellSize = 4.0f;  // broad-phase grid cell edge, in world units
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
};
PhysicsDef DefaultPhysicsDef();

class PhysicsWorld : public EngineService {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The physics of the current engine (made on first use).
  static PhysicsWorld& Current();

  void Configure(const PhysicsDef& def);
  const PhysicsDef& def() const { return def_; }

  void OnPhysics(float scaledDt) override;

  // Queries (see physics.h).
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q,
               RaycastHit& hit);
  void RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q,
                  std::vector<RaycastHit>& out);
  bool SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                  QueryTriggerInteraction q, RaycastHit& hit);
  void SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                     QueryTriggerInteraction q, std::vector<RaycastHit>& out);
  int OverlapSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggerInteraction q,
                    std::vector<Collider*>& out);

  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  void SyncTransforms();

  // Called by colliders and bodies.
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void MarkDirty() { dirty_ = true; }

  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  // The local state of one transform of a collider's chain, as its proxy was made from it.
  struct Placement {
    const Transform* transform = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  static constexpr int kPlacementDepth = 6;
  struct Proxy {
    Collider* collider = nullptr;
    physics::WorldShape shape;
    Bounds bounds;
    Rigidbody* body = nullptr;
    int layer = 0;
    int instanceId = 0;
    bool trigger = false;
    // The collider's transform and its ancestors, nearest first; -1 when the chain is too deep
    // to keep (the proxy is then made again every pass).
    int placements = 0;
    std::array<Placement, kPlacementDepth> placement;
  };
  struct Pair {
    std::uint64_t key;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;  // as found by the pass
  };
  enum class EventKind { Enter, Stay, Exit };

  void EnsureSynced();
  // The grid from the colliders: made anew after a structural change (colliders or bodies
  // listed or delisted, a shape or the cell size changed), else only the moved colliders.
  void Sync();
  void Rebuild();
  void Refile();
  void MakeProxy(Collider* c, Proxy& p);
  bool Unmoved(const Proxy& p) const;
  Rigidbody* BodyOf(const Collider* c) const;
  void File(int index, std::vector<std::pair<std::uint64_t, int>>& cells);
  void UpdateWorldBounds();
  void ForCells(const Bounds& bounds, std::vector<int>& out);
  void RayCandidates(const Ray& ray, float maxDistance, float inflate, std::vector<int>& out);
  bool Accepts(const Proxy& p, int layerMask, QueryTriggerInteraction q) const;
  void FindPairs(std::vector<Pair>& out);
  void Dispatch(EventKind kind, const Pair& pair);

  Engine& engine_;
  PhysicsDef def_;
  std::array<std::uint32_t, 32> layer_matrix_{};  // bit j of row i: layers i and j meet
  std::vector<Collider*> colliders_;              // registration order
  std::vector<Rigidbody*> bodies_;
  bool dirty_ = true;
  std::uint64_t synced_frame_ = ~std::uint64_t(0);

  // Grid: entries sorted by cell key; proxies covering too many cells go to `large_`.
  std::vector<Proxy> proxies_;
  std::vector<std::pair<std::uint64_t, int>> cells_;
  std::vector<int> large_;
  Bounds world_bounds_;  // of every proxy with a finite place
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 0;
  std::vector<int> scratch_;

  std::vector<Pair> pairs_;  // trigger pairs touching at the last pass, sorted by key
  // Scratch of the pass, kept for its capacity.
  std::vector<Pair> current_, enters_, stays_, exits_;
  std::vector<Rigidbody*> moving_;
  std::vector<int> pair_candidates_;
  std::vector<Ref<Component>> receivers_;
  std::vector<std::pair<const GameObject*, Rigidbody*>> body_objects_;  // as of the last rebuild
  std::vector<std::uint8_t> moved_;
  std::vector<std::pair<std::uint64_t, int>> refiled_, merged_;
};

}  // namespace engine
