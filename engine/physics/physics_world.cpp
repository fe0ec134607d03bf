#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

constexpr int kMaxCellsPerProxy = 64;
constexpr int kCellBias = 1 << 20;

std::uint64_t CellKey(int x, int y, int z) {
  auto u = [](int v) {
    return static_cast<std::uint64_t>(std::clamp(v + kCellBias, 0, (1 << 21) - 1));
  };
  return (u(x) << 42) | (u(y) << 21) | u(z);
}

int CellOf(float v, float inv) {
  const float c = std::floor(v * inv);
  if (std::isnan(c)) return 0;
  return static_cast<int>(std::clamp(c, -float(kCellBias), float(kCellBias)));
}

// Calls `visit(key)` for each grid cell the box covers. False, visiting none, for a box over
// too many cells or at non-finite places: the grid leaves those to a plain list.
template <class Visit>
bool ForEachCell(const Bounds& box, float inv, Visit&& visit) {
  const glm::vec3 mn = box.min(), mx = box.max();
  const int x0 = CellOf(mn.x, inv), x1 = CellOf(mx.x, inv);
  const int y0 = CellOf(mn.y, inv), y1 = CellOf(mx.y, inv);
  const int z0 = CellOf(mn.z, inv), z1 = CellOf(mx.z, inv);
  const long long count =
      (long long)(x1 - x0 + 1) * (long long)(y1 - y0 + 1) * (long long)(z1 - z0 + 1);
  if (count > kMaxCellsPerProxy || !std::isfinite(mn.x + mn.y + mn.z + mx.x + mx.y + mx.z))
    return false;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      for (int z = z0; z <= z1; ++z) visit(CellKey(x, y, z));
  return true;
}

std::uint64_t PairKey(int idA, int idB) {
  const auto lo = static_cast<std::uint32_t>(std::min(idA, idB));
  const auto hi = static_cast<std::uint32_t>(std::max(idA, idB));
  return (std::uint64_t(lo) << 32) | hi;
}

// Still taking part in trigger events: switched on and not being destroyed.
bool Live(Collider* c) {
  return c && c->isActiveAndEnabled() && !c->IsDestroying();
}
// May still hear events of this pass: objects destroyed by an earlier callback of the pass do,
// until the end of the frame removes them; switched-off ones do not.
bool Reachable(Collider* c) {
  return c && c->isActiveAndEnabled();
}

// Components that hear a collider's trigger messages: those of its object and of its body's.
void CollectReceivers(Collider* self, Rigidbody* body, std::vector<Ref<Component>>& out) {
  out.clear();
  GameObject* go = self->gameObject();
  for (Component* c : go->components()) out.emplace_back(c);
  if (body && body->gameObject() != go)
    for (Component* c : body->gameObject()->components()) out.emplace_back(c);
}

}  // namespace

PhysicsDef DefaultPhysicsDef() {
  return PhysicsDef{};
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), def_(DefaultPhysicsDef()) {
  layer_matrix_.fill(~std::uint32_t(0));
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders and bodies outlive the services at shutdown: let them forget this world.
  for (Collider* c : colliders_) c->registered_in_ = nullptr;
  for (Rigidbody* b : bodies_) b->registered_in_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
  return Engine::Require().Service<PhysicsWorld>();
}

void PhysicsWorld::Configure(const PhysicsDef& def) {
  if (!(def.cellSize > 0.0f) || !std::isfinite(def.cellSize)) {
    Debug::LogError("PhysicsDef.cellSize must be a positive number; the setting is ignored");
    PhysicsDef fixed = def;
    fixed.cellSize = def_.cellSize;
    def_ = fixed;
  } else {
    def_ = def;
  }
  dirty_ = true;
}

// [SECTION] Registry ----------------------------------------------------------------------------

namespace {
// Colliders and bodies are listed once, and each knows the world that lists it. True when the
// object was not listed yet.
template <class T>
bool Enlist(std::vector<T*>& list, T* object, PhysicsWorld*& listedIn, PhysicsWorld* world) {
  if (listedIn == world) return false;
  list.push_back(object);
  listedIn = world;
  return true;
}
template <class T>
void Delist(std::vector<T*>& list, T* object, PhysicsWorld*& listedIn) {
  auto it = std::find(list.begin(), list.end(), object);
  if (it != list.end()) list.erase(it);
  listedIn = nullptr;
}
}  // namespace

void PhysicsWorld::AddCollider(Collider* collider) {
  if (Enlist(colliders_, collider, collider->registered_in_, this)) dirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
  Delist(colliders_, collider, collider->registered_in_);
  // Leaving silently: no exit now, fresh enters when it comes back.
  const int id = collider->GetInstanceID();
  std::erase_if(pairs_, [id](const Pair& p) {
    return static_cast<int>(p.key >> 32) == id || static_cast<int>(p.key & 0xffffffffu) == id;
  });
  dirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody* body) {
  if (Enlist(bodies_, body, body->registered_in_, this)) dirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
  Delist(bodies_, body, body->registered_in_);
  dirty_ = true;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
    Debug::LogError("Physics.IgnoreLayerCollision: layers must be within 0..31");
    return;
  }
  const std::uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
  if (ignore) {
    layer_matrix_[layer1] &= ~b2;
    layer_matrix_[layer2] &= ~b1;
  } else {
    layer_matrix_[layer1] |= b2;
    layer_matrix_[layer2] |= b1;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
  return (layer_matrix_[layer1] & (1u << layer2)) == 0;
}

// [SECTION] Broad phase -------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  Sync();
}

void PhysicsWorld::EnsureSynced() {
  if (dirty_ || synced_frame_ != engine_.time().frameCount) Sync();
}

// A collider's proxy: its world shape and bounds, its body, and the local state of its transform
// chain the shape was made from.
void PhysicsWorld::MakeProxy(Collider* c, Proxy& p) {
  p.collider = c;
  p.shape = c->worldShape();
  p.bounds = p.shape.bounds();
  p.body = BodyOf(c);
  p.layer = c->gameObject()->layer();
  p.instanceId = c->GetInstanceID();
  p.trigger = c->isTrigger();
  p.placements = 0;
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    if (p.placements == kPlacementDepth) {
      p.placements = -1;  // too deep to keep: made again every pass
      break;
    }
    p.placement[static_cast<std::size_t>(p.placements++)] = {t, t->localPosition(),
                                                             t->localRotation(), t->localScale()};
  }
}

// Whether the collider's transform and its ancestors are the same ones, with the same local state,
// as when its proxy was made: then its shape, bounds, body and cells are too.
bool PhysicsWorld::Unmoved(const Proxy& p) const {
  if (p.placements < 0) return false;
  const Transform* t = p.collider->transform();
  for (int k = 0; k < p.placements; ++k, t = t->parent()) {
    const Placement& was = p.placement[static_cast<std::size_t>(k)];
    if (t != was.transform || t->localPosition() != was.position ||
        t->localRotation() != was.rotation || t->localScale() != was.scale)
      return false;
  }
  return t == nullptr;
}

// Each collider's body is the nearest listed one on its object or up its hierarchy (the same as
// attachedRigidbody for bodies that are switched on, without a type search per object).
Rigidbody* PhysicsWorld::BodyOf(const Collider* c) const {
  if (body_objects_.empty()) return nullptr;
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (const auto& [object, body] : body_objects_)
      if (object == t->gameObject()) return body;
  return nullptr;
}

// Files a proxy in the grid's cells, or in the plain list when it is huge (or broken, at
// non-finite places, and then meets nothing).
void PhysicsWorld::File(int index, std::vector<std::pair<std::uint64_t, int>>& cells) {
  const float inv = 1.0f / def_.cellSize;
  if (!ForEachCell(proxies_[static_cast<std::size_t>(index)].bounds, inv,
                   [&](std::uint64_t key) { cells.emplace_back(key, index); }))
    large_.push_back(index);
}

void PhysicsWorld::Sync() {
  if (dirty_ || proxies_.size() != colliders_.size()) {
    Rebuild();
  } else {
    Refile();
  }
  dirty_ = false;
  synced_frame_ = engine_.time().frameCount;
}

void PhysicsWorld::Rebuild() {
  proxies_.clear();
  cells_.clear();
  large_.clear();
  proxies_.resize(colliders_.size());
  body_objects_.clear();
  for (Rigidbody* b : bodies_) body_objects_.emplace_back(b->gameObject(), b);
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    MakeProxy(colliders_[i], proxies_[i]);
    File(static_cast<int>(i), cells_);
  }
  std::sort(cells_.begin(), cells_.end());
  UpdateWorldBounds();
  stamps_.assign(proxies_.size(), 0);
  stamp_ = 0;
}

// Between structural changes the list of colliders and bodies stays the same: still colliders
// keep their proxy and cells, the moved ones are made and filed again.
void PhysicsWorld::Refile() {
  moved_.assign(proxies_.size(), 0);
  bool anyMoved = false;
  for (std::size_t i = 0; i < proxies_.size(); ++i) {
    Proxy& p = proxies_[i];
    p.layer = p.collider->gameObject()->layer();  // may change without telling anyone
    if (Unmoved(p)) continue;
    MakeProxy(p.collider, p);
    moved_[i] = 1;
    anyMoved = true;
  }
  if (!anyMoved) return;
  const auto moved = [this](int index) { return moved_[static_cast<std::size_t>(index)] != 0; };
  std::erase_if(cells_, [&](const auto& cell) { return moved(cell.second); });
  std::erase_if(large_, moved);
  refiled_.clear();
  for (std::size_t i = 0; i < proxies_.size(); ++i)
    if (moved_[i]) File(static_cast<int>(i), refiled_);
  std::sort(refiled_.begin(), refiled_.end());
  merged_.clear();
  std::merge(cells_.begin(), cells_.end(), refiled_.begin(), refiled_.end(),
             std::back_inserter(merged_));
  std::swap(cells_, merged_);
  UpdateWorldBounds();
}

void PhysicsWorld::UpdateWorldBounds() {
  world_bounds_ = Bounds();
  bool first = true;
  for (const Proxy& p : proxies_) {
    const glm::vec3 mn = p.bounds.min(), mx = p.bounds.max();
    if (!std::isfinite(mn.x + mn.y + mn.z + mx.x + mx.y + mx.z)) continue;
    if (first) {
      world_bounds_ = p.bounds;
      first = false;
    } else {
      world_bounds_.Encapsulate(p.bounds);
    }
  }
}

// Indices of proxies whose cells meet `bounds`, each once, in registration order.
void PhysicsWorld::ForCells(const Bounds& bounds, std::vector<int>& out) {
  out.clear();
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  const bool gridded = ForEachCell(bounds, 1.0f / def_.cellSize, [&](std::uint64_t key) {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(key, -1));
    for (; it != cells_.end() && it->first == key; ++it) {
      if (stamps_[it->second] == stamp_) continue;
      stamps_[it->second] = stamp_;
      out.push_back(it->second);
    }
  });
  if (!gridded) {
    for (int i = 0; i < static_cast<int>(proxies_.size()); ++i) out.push_back(i);
    return;
  }
  for (int i : large_) out.push_back(i);
  std::sort(out.begin(), out.end());
}

bool PhysicsWorld::Accepts(const Proxy& p, int layerMask, QueryTriggerInteraction q) const {
  if ((static_cast<std::uint32_t>(layerMask) & (1u << (p.layer & 31))) == 0) return false;
  if (!p.trigger) return true;
  switch (q) {
    case QueryTriggerInteraction::Ignore:
      return false;
    case QueryTriggerInteraction::Collide:
      return true;
    case QueryTriggerInteraction::UseGlobal:
      break;
  }
  return def_.queriesHitTriggers;
}

// [SECTION] Queries -----------------------------------------------------------------------------

// Proxies a ray (or a sphere of `inflate` swept along it) may meet: the grid cells around the
// part of the ray inside the occupied space, or every proxy when that part is long.
void PhysicsWorld::RayCandidates(const Ray& ray, float maxDistance, float inflate,
                                 std::vector<int>& out) {
  Bounds space = world_bounds_;
  space.extents += glm::vec3(inflate);
  float enter = 0.0f;
  if (proxies_.empty() || !space.IntersectRay(ray, enter) || enter > maxDistance) {
    out.clear();
    return;
  }
  // The far end: where the ray leaves the occupied space, or maxDistance.
  float leave = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = ray.direction[axis];
    if (std::abs(d) < 1e-12f) continue;
    const float bound = d > 0.0f ? space.max()[axis] : space.min()[axis];
    leave = std::min(leave, (bound - ray.origin[axis]) / d);
  }
  Bounds swept;
  swept.SetMinMax(glm::min(ray.GetPoint(enter), ray.GetPoint(leave)),
                  glm::max(ray.GetPoint(enter), ray.GetPoint(leave)));
  swept.extents += glm::vec3(inflate);
  ForCells(swept, out);
}

void PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
  out.clear();
  if (glm::dot(ray.direction, ray.direction) == 0.0f || !(maxDistance >= 0.0f)) return;
  EnsureSynced();
  RayCandidates(ray, maxDistance, 0.0f, scratch_);
  for (int i : scratch_) {
    const Proxy& p = proxies_[i];
    if (!Accepts(p, layerMask, q)) continue;
    float enter = 0.0f;
    if (!p.bounds.IntersectRay(ray, enter) || enter > maxDistance) continue;
    physics::ShapeHit h;
    if (!physics::RaycastShape(p.shape, ray, maxDistance, h)) continue;
    out.push_back({p.collider, ray.GetPoint(h.distance), h.normal, h.distance});
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                           QueryTriggerInteraction q, RaycastHit& hit) {
  std::vector<RaycastHit> hits;
  RaycastAll(ray, maxDistance, layerMask, q, hits);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

void PhysicsWorld::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                 QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
  out.clear();
  if (!(radius >= 0.0f)) {
    Debug::LogError("Physics.SphereCast: the radius must not be negative");
    return;
  }
  if (glm::dot(ray.direction, ray.direction) == 0.0f || !(maxDistance >= 0.0f)) return;
  EnsureSynced();
  RayCandidates(ray, maxDistance, radius, scratch_);
  for (int i : scratch_) {
    const Proxy& p = proxies_[i];
    if (!Accepts(p, layerMask, q)) continue;
    Bounds grown = p.bounds;
    grown.extents += glm::vec3(radius);
    float enter = 0.0f;
    if (!grown.IntersectRay(ray, enter) || enter > maxDistance) continue;
    physics::ShapeHit h;
    if (!physics::SphereCastShape(p.shape, ray, radius, maxDistance, h)) continue;
    const glm::vec3 centre = ray.GetPoint(h.distance);
    out.push_back({p.collider, centre - h.normal * radius, h.normal, h.distance});
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, RaycastHit& hit) {
  std::vector<RaycastHit> hits;
  SphereCastAll(ray, radius, maxDistance, layerMask, q, hits);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                QueryTriggerInteraction q, std::vector<Collider*>& out) {
  out.clear();
  if (!(radius >= 0.0f)) {
    Debug::LogError("Physics.OverlapSphere: the radius must not be negative");
    return 0;
  }
  EnsureSynced();
  Bounds query(center, glm::vec3(radius * 2.0f));
  ForCells(query, scratch_);
  for (int i : scratch_) {
    const Proxy& p = proxies_[i];
    if (!Accepts(p, layerMask, q) || !p.bounds.Intersects(query)) continue;
    if (physics::OverlapSphere(p.shape, center, radius)) out.push_back(p.collider);
  }
  return static_cast<int>(out.size());
}

// [SECTION] Physics pass and triggers -----------------------------------------------------------

// Pairs start from the proxies that have a body (every pair needs one, and there are few: the
// moving triggers), so the many bodiless trigger volumes of units cost no grid search of their
// own. A pair of two bodies is found from the lower index.
void PhysicsWorld::FindPairs(std::vector<Pair>& out) {
  out.clear();
  std::vector<int>& candidates = pair_candidates_;
  for (int i = 0; i < static_cast<int>(proxies_.size()); ++i) {
    const Proxy& pi = proxies_[i];
    if (!pi.body || pi.collider->IsDestroying()) continue;
    ForCells(pi.bounds, candidates);
    for (int j : candidates) {
      if (j == i) continue;
      const Proxy& pj = proxies_[j];
      if (pj.body && j < i) continue;  // found from j already
      if (!pi.trigger && !pj.trigger) continue;
      if (pj.collider->IsDestroying()) continue;
      if (pi.body == pj.body) continue;
      if ((layer_matrix_[pi.layer & 31] & (1u << (pj.layer & 31))) == 0) continue;
      if (!pi.bounds.Intersects(pj.bounds)) continue;
      if (!physics::Overlap(pi.shape, pj.shape)) continue;
      Collider* a = pi.instanceId < pj.instanceId ? pi.collider : pj.collider;
      Collider* b = a == pi.collider ? pj.collider : pi.collider;
      Rigidbody* bodyA = a == pi.collider ? pi.body : pj.body;
      Rigidbody* bodyB = a == pi.collider ? pj.body : pi.body;
      out.push_back({PairKey(pi.instanceId, pj.instanceId), Ref<Collider>(a), Ref<Collider>(b),
                     Ref<Rigidbody>(bodyA), Ref<Rigidbody>(bodyB)});
    }
  }
  std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsWorld::OnPhysics(float scaledDt) {
  // 1. Bodies move.
  if (scaledDt > 0.0f) {
    // A copy: a body's move may not change the list under the walk.
    std::vector<Rigidbody*>& bodies = moving_;
    bodies = bodies_;
    for (Rigidbody* b : bodies)
      if (!b->isKinematic() && b->isActiveAndEnabled()) b->Integrate(scaledDt, def_.gravity);
  }
  // 2. Shapes into the grid, pairs of this pass.
  Sync();
  // The pass's lists keep their capacity from one pass to the next.
  std::vector<Pair>& current = current_;
  FindPairs(current);
  // 3. Compare with the last pass.
  std::vector<Pair>&enters = enters_, &stays = stays_, &exits = exits_;
  enters.clear();
  stays.clear();
  exits.clear();
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current.size()) {
    if (j == current.size() || (i < pairs_.size() && pairs_[i].key < current[j].key)) {
      // Pairs of colliders switched off were removed already; those still here stopped touching.
      if (Live(pairs_[i].a.Get()) && Live(pairs_[i].b.Get())) exits.push_back(pairs_[i]);
      ++i;
    } else if (i == pairs_.size() || current[j].key < pairs_[i].key) {
      enters.push_back(current[j++]);
    } else {
      stays.push_back(current[j++]);
      ++i;
    }
  }
  std::swap(pairs_, current);
  // 4. Events, after the whole pass.
  for (const Pair& p : enters) Dispatch(EventKind::Enter, p);
  for (const Pair& p : stays) Dispatch(EventKind::Stay, p);
  for (const Pair& p : exits) Dispatch(EventKind::Exit, p);
}

void PhysicsWorld::Dispatch(EventKind kind, const Pair& pair) {
  std::vector<Ref<Component>>& receivers = receivers_;
  auto side = [&](Collider* self, Rigidbody* body, Collider* other) {
    CollectReceivers(self, body, receivers);
    for (auto& ref : receivers) {
      if (!Reachable(pair.a.Get()) || !Reachable(pair.b.Get())) return;
      Component* c = ref.Get();
      if (!c) continue;
      switch (kind) {
        case EventKind::Enter:
          c->OnTriggerEnter(other);
          break;
        case EventKind::Stay:
          c->OnTriggerStay(other);
          break;
        case EventKind::Exit:
          c->OnTriggerExit(other);
          break;
      }
    }
  };
  Collider* a = pair.a.Get();
  Collider* b = pair.b.Get();
  if (!Reachable(a) || !Reachable(b)) return;
  side(a, pair.bodyA.Get(), b);
  a = pair.a.Get();
  b = pair.b.Get();
  if (!Reachable(a) || !Reachable(b)) return;
  side(b, pair.bodyB.Get(), a);
}

}  // namespace engine
