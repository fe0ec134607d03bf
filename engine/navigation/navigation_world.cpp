/*
 * Checks baked tile bytes, loads them into Detour and steps a Detour crowd that moves the agents.
 * SetData replaces mesh, query object and crowd together; point and path queries first snap world
 * positions to polygons with NearestPoly. An agent's crowd_index_ is its slot in the current
 * crowd, -1 while it is not placed, so code that drops the crowd must reset the indices too.
 * UpdateAgents places waiting agents, carries along objects moved by hand, steps the crowd and
 * then lets the agents take over the result.
 */
#include "engine/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace engine {

namespace {

constexpr int kMaxQueryNodes = 4096;
// Limits both the polygons of a path and the corners made from it.
constexpr int kMaxPathPolys = 1024;
constexpr int kInitialCrowdCapacity = 64;
// Half extents: endpoints are searched in a box 2 wide, 4 high and 2 deep around the point.
const glm::vec3 kPathExtents{1.0f, 2.0f, 1.0f};

// Detour starts each section of a tile on a 4-byte boundary: 5 bytes take up 8, while 8 stay 8.
long long Align4(long long x) {
  return (x + 3) & ~3LL;
}

// Copies instead of casting, because the byte buffer promises no alignment for T. The offset is
// not checked; TileIsSound proves the ranges before it reads past the header.
template <class T>
T Read(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

bool FiniteFloats(const std::vector<unsigned char>& bytes, std::size_t offset, long long count) {
  for (long long i = 0; i < count; ++i)
    if (!std::isfinite(Read<float>(bytes, offset + std::size_t(i) * sizeof(float)))) return false;
  return true;
}

// Detour reads tile data by the counts and indices inside it without checking them, so data
// from a scene file is checked first: header, sizes, every index and every coordinate.
bool TileIsSound(const std::vector<unsigned char>& bytes, std::string* why) {
  auto bad = [&](const char* what) {
    *why = what;
    return false;
  };
  if (bytes.size() < sizeof(dtMeshHeader)) return bad("too short for a navigation mesh");
  const auto h = Read<dtMeshHeader>(bytes, 0);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
    return bad("not a navigation mesh of this version");
  // Polygons name vertices and neighbours with 16-bit numbers, hence the 65535 limits. Ground
  // polygons come first and off-mesh links last: 10 polygons with 2 links need offMeshBase 8 and
  // at least 8 detail meshes.
  if (h.vertCount < 0 || h.polyCount <= 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 ||
      h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0 ||
      h.vertCount > 65535 || h.polyCount > 65535 ||
      h.offMeshBase != h.polyCount - h.offMeshConCount || h.detailMeshCount < h.offMeshBase)
    return bad("damaged (impossible counts in its header)");
  using L = long long;
  // The sections in the order in which Detour walks them; a changed order would check the wrong
  // bytes. The products are 64-bit, so huge counts in a damaged header cannot wrap round to a
  // plausible size.
  const long long sizes[] = {Align4(L(sizeof(dtMeshHeader))),
                             Align4(L(sizeof(float)) * 3 * h.vertCount),
                             Align4(L(sizeof(dtPoly)) * h.polyCount),
                             Align4(L(sizeof(dtLink)) * h.maxLinkCount),
                             Align4(L(sizeof(dtPolyDetail)) * h.detailMeshCount),
                             Align4(L(sizeof(float)) * 3 * h.detailVertCount),
                             Align4(L(4) * h.detailTriCount),
                             Align4(L(sizeof(dtBVNode)) * h.bvNodeCount),
                             Align4(L(sizeof(dtOffMeshConnection)) * h.offMeshConCount)};
  long long offsets[9];
  long long total = 0;
  for (int i = 0; i < 9; ++i) {
    offsets[i] = total;
    total += sizes[i];
  }
  // An exact match proves that all the sections lie inside the buffer, which the reads below
  // depend on.
  if (total != static_cast<long long>(bytes.size()))
    return bad("damaged (its size does not match its header)");
  if (!FiniteFloats(bytes, offsets[1], 3LL * h.vertCount) ||
      !FiniteFloats(bytes, offsets[5], 3LL * h.detailVertCount))
    return bad("damaged (a coordinate is not a number)");
  for (int p = 0; p < h.polyCount; ++p) {
    const auto poly = Read<dtPoly>(bytes, offsets[2] + std::size_t(p) * sizeof(dtPoly));
    if (poly.vertCount < (p < h.offMeshBase ? 3 : 2) || poly.vertCount > DT_VERTS_PER_POLYGON)
      return bad("damaged (a polygon has an impossible vertex count)");
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return bad("damaged (a polygon vertex is out of range)");
      // Neighbours are stored plus one, with 0 for a border: among 10 polygons, 10 means polygon 9
      // and 11 is refused. With DT_EXT_LINK set the value is no polygon index and is let through.
      const unsigned short n = poly.neis[j];
      if (n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h.polyCount)
        return bad("damaged (a polygon neighbour is out of range)");
    }
    // Off-mesh links have no detail mesh to check.
    if (p >= h.offMeshBase) continue;
    const auto dm = Read<dtPolyDetail>(bytes, offsets[4] + std::size_t(p) * sizeof(dtPolyDetail));
    if (static_cast<long long>(dm.vertBase) + dm.vertCount > h.detailVertCount ||
        static_cast<long long>(dm.triBase) + dm.triCount > h.detailTriCount)
      return bad("damaged (a detail mesh is out of range)");
    // A detail triangle is four bytes, three corner indices and a flag byte. Indices below
    // poly.vertCount mean the polygon's own corners and the rest its detail vertices, so 4 corners
    // and 2 detail vertices allow 0 to 5.
    for (int t = 0; t < dm.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (bytes[offsets[6] + (std::size_t(dm.triBase) + t) * 4 + k] >=
            poly.vertCount + dm.vertCount)
          return bad("damaged (a detail triangle is out of range)");
  }
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const auto node = Read<dtBVNode>(bytes, offsets[7] + std::size_t(n) * sizeof(dtBVNode));
    // A leaf holds a polygon index; a negative value tells the tree walk how many nodes to skip.
    // At node 7 of 10 a skip of 3 lands exactly on the end and is allowed, while 4 would run past
    // it.
    if (node.i >= 0 ? node.i >= h.polyCount : -static_cast<long long>(node.i) > h.bvNodeCount - n)
      return bad("damaged (a bounding-volume node is out of range)");
  }
  for (int c = 0; c < h.offMeshConCount; ++c) {
    const auto con =
        Read<dtOffMeshConnection>(bytes, offsets[8] + std::size_t(c) * sizeof(dtOffMeshConnection));
    if (con.poly >= h.polyCount || con.poly < h.offMeshBase)
      return bad("damaged (an off-mesh link is out of range)");
  }
  return true;
}

}  // namespace

// Detour objects come from its own allocator and must go back through the matching free function,
// not delete.
void NavigationWorld::CrowdDeleter::operator()(dtCrowd* c) const {
  dtFreeCrowd(c);
}
void NavigationWorld::MeshDeleter::operator()(dtNavMesh* m) const {
  dtFreeNavMesh(m);
}
void NavigationWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine) {}

// Agents can outlive the world, so their back pointers and slots are cleared here.
NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->crowd_index_ = -1;
  }
}

NavigationWorld& NavigationWorld::Current() {
  return Engine::Require().Service<NavigationWorld>();
}

// [SECTION] Mesh --------------------------------------------------------------------------------

bool NavigationWorld::SetData(std::shared_ptr<const NavMeshData> data) {
  if (!data) {
    Debug::LogError("NavMesh.SetNavMeshData: no data given");
    return false;
  }
  // Everything that can refuse the data is done on local objects first. Until the swap below, a
  // failure leaves the current mesh, crowd and paths untouched.
  std::string why;
  if (!TileIsSound(data->bytes, &why)) {
    Debug::LogError("NavMesh.SetNavMeshData: the data is " + why);
    return false;
  }
  const int size = static_cast<int>(data->bytes.size());
  // Detour works in the tile memory and, with DT_TILE_FREE_DATA, frees it along with the mesh. It
  // therefore gets a dtAlloc copy of its own, and the shared bytes stay unchanged.
  auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  if (!copy) {
    Debug::LogError("NavMesh.SetNavMeshData: out of memory");
    return false;
  }
  std::memcpy(copy, data->bytes.data(), size);
  std::unique_ptr<dtNavMesh, MeshDeleter> nav(dtAllocNavMesh());
  if (!nav || dtStatusFailed(nav->init(copy, size, DT_TILE_FREE_DATA))) {
    // The mesh owns the copy only once init has succeeded, so it is freed by hand here.
    dtFree(copy);
    Debug::LogError("NavMesh.SetNavMeshData: Detour refused the data");
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(nav.get(), kMaxQueryNodes))) {
    Debug::LogError("NavMesh.SetNavMeshData: cannot make the query object");
    return false;
  }
  // The old crowd and query point into the old mesh, so they go before it. With crowd_ already
  // empty, RebuildCrowd saves no agents and cannot carry polygon references of the old mesh into
  // the new one.
  for (NavMeshAgent* a : agents_) a->crowd_index_ = -1;
  crowd_.reset();
  query_ = std::move(query);
  nav_ = std::move(nav);
  data_ = std::move(data);
  RebuildCrowd(std::max(capacity_, kInitialCrowdCapacity), max_agent_radius_);
  // Agents waiting for a mesh (or standing on the old one) are placed where they stand.
  std::vector<NavMeshAgent*> agents = agents_;
  for (NavMeshAgent* a : agents) {
    if (a->crowd_index_ >= 0) continue;
    // target_ref_ names a polygon of the old mesh, so the path cannot be taken up again.
    a->has_path_ = false;
    Place(a, a->transform()->position());
  }
  return true;
}

void NavigationWorld::RemoveData(const std::shared_ptr<const NavMeshData>& data) {
  // Compares pointers, not contents: a surface that is disabled after another one replaced its
  // mesh removes nothing.
  if (!data || data != data_) return;
  for (NavMeshAgent* a : agents_) {
    a->crowd_index_ = -1;
    a->has_path_ = false;
  }
  crowd_.reset();
  query_.reset();
  nav_.reset();
  data_.reset();
}

// A polygon passes when its flags share a bit with the low 16 bits of the mask: mask 5 lets flags
// 1 and 4 through, a mask of 0 nothing. AllAreas and -1 style masks differ only above those bits.
void NavigationWorld::FillFilter(dtQueryFilter& filter, int areaMask) const {
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
}

std::uint64_t NavigationWorld::NearestPoly(const glm::vec3& p, const glm::vec3& extents,
                                           int areaMask, glm::vec3* nearest) {
  if (!query_) return 0;
  // A NaN or infinity in one coordinate makes the whole sum non-finite, so one test covers all
  // three.
  if (!std::isfinite(p.x + p.y + p.z) || !std::isfinite(extents.x + extents.y + extents.z))
    return 0;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  dtPolyRef ref = 0;
  float pt[3] = {p.x, p.y, p.z};
  const float ext[3] = {extents.x, extents.y, extents.z};
  if (dtStatusFailed(query_->findNearestPoly(pt, ext, &filter, &ref, pt))) return 0;
  // Detour also reports success when the box holds no polygon, so ref is tested separately.
  // Without a polygon the result is 0 and *nearest is left as it was.
  if (ref && nearest) *nearest = glm::make_vec3(pt);
  return ref;
}

bool NavigationWorld::SamplePosition(const glm::vec3& p, NavMeshHit& hit, float maxDistance,
                                     int areaMask) {
  hit = NavMeshHit{};
  // The negated comparison refuses a NaN distance as well as a negative one.
  if (!query_ || !(maxDistance >= 0.0f)) return false;
  glm::vec3 nearest;
  const std::uint64_t ref = NearestPoly(p, glm::vec3(maxDistance), areaMask, &nearest);
  if (!ref) return false;
  const float distance = glm::length(nearest - p);
  // The search uses a box, whose corners lie further away than maxDistance: with 1 they are about
  // 1.73 off. The true distance decides.
  if (distance > maxDistance) return false;
  unsigned short flags = 0;
  nav_->getPolyFlags(static_cast<dtPolyRef>(ref), &flags);
  hit.position = nearest;
  hit.distance = distance;
  hit.mask = flags;
  hit.hit = true;
  return true;
}

bool NavigationWorld::Reaches(std::uint64_t fromRef, const glm::vec3& from, std::uint64_t toRef,
                              const glm::vec3& to, int areaMask) {
  if (!query_ || !fromRef || !toRef) return false;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  const float a[3] = {from.x, from.y, from.z};
  const float b[3] = {to.x, to.y, to.z};
  const dtStatus status =
      query_->findPath(static_cast<dtPolyRef>(fromRef), static_cast<dtPolyRef>(toRef), a, b,
                       &filter, polys.data(), &count, kMaxPathPolys);
  // Detour also succeeds with a path that merely gets closer, so the last polygon must be the
  // target and the partial flag must be clear. A route longer than kMaxPathPolys is cut short and
  // counts as not reached.
  return dtStatusSucceed(status) && count > 0 && polys[count - 1] == toRef &&
         !dtStatusDetail(status, DT_PARTIAL_RESULT);
}

bool NavigationWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask,
                                    NavMeshPath& path) {
  path.ClearCorners();
  if (!query_) return false;
  glm::vec3 start, end;
  const std::uint64_t startRef = NearestPoly(from, kPathExtents, areaMask, &start);
  const std::uint64_t endRef = NearestPoly(to, kPathExtents, areaMask, &end);
  if (!startRef || !endRef) return false;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  const dtStatus status =
      query_->findPath(static_cast<dtPolyRef>(startRef), static_cast<dtPolyRef>(endRef), &start.x,
                       &end.x, &filter, polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  const bool complete = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  glm::vec3 goal = end;
  // A partial path ends on the reachable polygon nearest the target. The goal is pulled onto that
  // polygon, so the corners stop at its edge and do not cut across unwalkable ground.
  if (!complete) query_->closestPointOnPoly(polys[count - 1], &end.x, &goal.x, nullptr);
  std::vector<float> corners(kMaxPathPolys * 3);
  int ncorners = 0;
  // Reduces the polygon corridor to its turning points. Corners are packed three floats apiece, so
  // corner i starts at i * 3.
  query_->findStraightPath(&start.x, &goal.x, polys.data(), count, corners.data(), nullptr, nullptr,
                           &ncorners, kMaxPathPolys);
  for (int i = 0; i < ncorners; ++i) path.corners.push_back(glm::make_vec3(&corners[i * 3]));
  path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return true;
}

// [SECTION] Crowd -------------------------------------------------------------------------------

int NavigationWorld::FilterFor(int areaMask) {
  // Slot 0 is kept for all areas, and just the low 16 bits count, so -1 lands here too.
  if ((areaMask & 0xffff) == 0xffff) return 0;
  // Masks start at slot 1: filter_masks_[0] belongs to slot 1. RebuildCrowd uses the same shift,
  // and the two must agree.
  for (std::size_t i = 0; i < filter_masks_.size(); ++i)
    if (filter_masks_[i] == areaMask) return static_cast<int>(i) + 1;
  if (filter_masks_.size() + 1 >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    Debug::LogWarning("NavMeshAgent: too many different area masks; the agent uses all areas");
    return 0;
  }
  filter_masks_.push_back(areaMask);
  const int slot = static_cast<int>(filter_masks_.size());
  // Without a crowd the mask is only remembered; RebuildCrowd fills its filter later.
  if (crowd_) FillFilter(*crowd_->getEditableFilter(slot), areaMask);
  return slot;
}

// A Detour crowd fixes its capacity and largest radius at init, so growing means making a new one.
// Agents keep their position, destination and path request but start again from standstill. Place
// calls this and is called from here, so slots held by a caller are stale afterwards.
void NavigationWorld::RebuildCrowd(int capacity, float maxRadius) {
  struct Saved {
    NavMeshAgent* agent;
    glm::vec3 position;
  };
  std::vector<Saved> saved;
  // Positions must be read before the crowd that holds them is dropped.
  if (crowd_)
    for (NavMeshAgent* a : agents_)
      if (a->crowd_index_ >= 0)
        saved.push_back({a, glm::make_vec3(crowd_->getAgent(a->crowd_index_)->npos)});
  for (NavMeshAgent* a : agents_) a->crowd_index_ = -1;
  crowd_.reset();
  capacity_ = capacity;
  max_agent_radius_ = maxRadius;
  // Without a mesh the new limits are just noted; SetData reads them when it builds the next
  // crowd.
  if (!nav_) return;
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity_, max_agent_radius_, nav_.get())) {
    Debug::LogError("Navigation: cannot make the agent crowd");
    crowd_.reset();
    return;
  }
  // Low-quality sampled avoidance: good enough for lanes of units, cheap for 200 of them.
  dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
  params.velBias = 0.5f;
  params.adaptiveDivs = 5;
  params.adaptiveRings = 1;
  params.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &params);
  // A new crowd has default filters, so the masks are restored before the agents below return to
  // their slots.
  FillFilter(*crowd_->getEditableFilter(0), NavMesh::AllAreas);
  for (std::size_t i = 0; i < filter_masks_.size(); ++i)
    FillFilter(*crowd_->getEditableFilter(static_cast<int>(i) + 1), filter_masks_[i]);
  for (const Saved& s : saved) {
    Place(s.agent, s.position);
    // A fresh slot has no target. The mesh is the same one, so target_ref_ is still valid and the
    // move can be requested again.
    if (s.agent->has_path_ && s.agent->crowd_index_ >= 0)
      crowd_->requestMoveTarget(s.agent->crowd_index_, static_cast<dtPolyRef>(s.agent->target_ref_),
                                &s.agent->destination_.x);
  }
}

bool NavigationWorld::Place(NavMeshAgent* agent, const glm::vec3& position) {
  if (!crowd_) return false;
  // The crowd's grid and search box are sized for max_agent_radius_, so a wider agent needs a new
  // crowd first.
  if (agent->radius_ > max_agent_radius_) {
    RebuildCrowd(capacity_, agent->radius_);
    if (!crowd_) return false;
  }
  // Half extents that grow with the agent: radius 0.5 and height 2 search 1 to each side and 2 up
  // and down, radius 2 searches 4 to each side.
  const float across = std::max(1.0f, agent->radius_ * 2.0f);
  glm::vec3 nearest;
  const std::uint64_t ref = NearestPoly(position, {across, std::max(2.0f, agent->height_), across},
                                        agent->area_mask_, &nearest);
  if (!ref) return false;  // an agent already placed stays where it is
  // Checked only now, because the rebuild above may have given this agent a new slot. Adding it
  // without removing that one would leave a ghost in the crowd.
  if (agent->crowd_index_ >= 0) Unplace(agent);
  dtCrowdAgentParams params{};
  params.radius = agent->radius_;
  params.height = agent->height_;
  params.maxAcceleration = agent->acceleration_;
  params.maxSpeed = agent->EffectiveSpeed();
  // For radius 0.5 this looks for neighbours within 3 units and shortens the path over 7.5.
  params.collisionQueryRange = agent->radius_ * 6.0f;
  params.pathOptimizationRange = agent->radius_ * 15.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = static_cast<unsigned char>(FilterFor(agent->area_mask_));
  params.userData = agent;
  int index = crowd_->addAgent(&nearest.x, &params);
  // A negative index means the crowd is full. Doubling, say from 64 to 128, makes room; this agent
  // has no slot at that moment, so the rebuild does not place it and addAgent follows.
  if (index < 0) {
    RebuildCrowd(capacity_ * 2, max_agent_radius_);
    if (!crowd_) return false;
    index = crowd_->addAgent(&nearest.x, &params);
    if (index < 0) return false;
  }
  agent->crowd_index_ = index;
  // Remembering the position written, base offset included, lets UpdateAgents tell a move by hand
  // from the agent's own.
  agent->written_position_ = nearest + glm::vec3(0.0f, agent->base_offset_, 0.0f);
  if (agent->update_position_) agent->transform()->SetPosition(agent->written_position_);
  return true;
}

// The agent stays in agents_ and keeps its world, so it can be placed again later.
void NavigationWorld::Unplace(NavMeshAgent* agent) {
  if (crowd_ && agent->crowd_index_ >= 0) crowd_->removeAgent(agent->crowd_index_);
  agent->crowd_index_ = -1;
}

void NavigationWorld::AddAgent(NavMeshAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
  agent->world_ = this;
  // With no mesh yet, the agent just waits in agents_ until SetData places it.
  if (!crowd_) return;
  // A first miss is not reported. The agent gets a second try at the next update, which leaves the
  // game time to move or warp it after enabling.
  if (!Place(agent, agent->transform()->position()) &&
      std::find(woken_off_mesh_.begin(), woken_off_mesh_.end(), agent) == woken_off_mesh_.end())
    woken_off_mesh_.push_back(agent);
}

void NavigationWorld::RemoveAgent(NavMeshAgent* agent) {
  Unplace(agent);
  std::erase(agents_, agent);
  // Both lists hold raw pointers, so the agent must leave both before it is destroyed.
  std::erase(woken_off_mesh_, agent);
  agent->world_ = nullptr;
}

void NavigationWorld::PlaceWokenAgents() {
  if (woken_off_mesh_.empty()) return;
  std::vector<NavMeshAgent*> woken;
  // Emptying the list first gives an agent one retry and at most one warning, not one per frame.
  woken.swap(woken_off_mesh_);
  for (NavMeshAgent* a : woken) {
    // Warped meanwhile, or the mesh went away (agents wait for the next one without a word).
    if (a->crowd_index_ >= 0 || !crowd_) continue;
    if (Place(a, a->transform()->position())) continue;
    Debug::LogWarning(fmt::format("NavMeshAgent on '{}' is not close enough to the navigation "
                                  "mesh; it waits off the mesh",
                                  a->gameObject()->name()),
                      a);
  }
}

void NavigationWorld::OnAfterUpdate() {
  UpdateAgents(engine_.time().deltaTime);
}

void NavigationWorld::UpdateAgents(float dt) {
  PlaceWokenAgents();
  // Agents are placed even while time stands still, but the crowd is not stepped; the negated test
  // also stops a NaN.
  if (!crowd_ || !(dt > 0.0f) || agents_.empty()) return;
  // Objects moved by hand since the last step take their agents with them.
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i];
    if (a->crowd_index_ < 0 || !a->update_position_) continue;
    const glm::vec3 p = a->transform()->position();
    // The small tolerance keeps rounding in the transform from passing for a move: 0.00005 is
    // ignored, 0.001 places the agent anew.
    if (glm::length(p - a->written_position_) <= 1e-4f) continue;
    if (!Place(a, p)) {
      a->written_position_ = p;  // off the mesh: the agent stays where the crowd has it
      continue;
    }
    // Place gave the agent a new slot without a target, so the kept destination is requested
    // again.
    if (a->has_path_)
      crowd_->requestMoveTarget(a->crowd_index_, static_cast<dtPolyRef>(a->target_ref_),
                                &a->destination_.x);
  }
  crowd_->update(dt, nullptr);
  // Results are read after the whole crowd has moved, and agents without a slot are skipped
  // because they have none to read.
  for (std::size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i]->crowd_index_ >= 0) agents_[i]->AfterCrowdStep(dt);
}

}  // namespace engine
