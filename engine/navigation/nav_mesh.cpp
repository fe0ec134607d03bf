/*
 * Bakes triangles into Detour mesh bytes and forwards runtime queries to the current
 * NavigationWorld. Build runs one way: checked sources become a single triangle soup, then a voxel
 * height field, regions, contours, polygons and a detail mesh, and the first failure ends it with
 * a reason. Area numbers travel through Recast shifted up by one and are shifted back before the
 * bytes are made. No state is kept here between calls.
 */
#include "engine/navigation/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/navigation/navigation_world.h"

namespace engine {

namespace {

// One deleter for the Recast types, picked by overload, so that an early return from Build
// releases whatever intermediates exist by then.
struct RcFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcFree>;

// Area n becomes bit n of a 16-bit polygon flag in Build. Area 15 gives 1 << 15 = 32768, the last
// bit that fits; a higher limit would lose bits in the cast.
constexpr int kMaxAreas = 16;

}  // namespace

void NavMeshBuildSettings::Fields(FieldVisitor& v) {
  v.Field("agentRadius", agentRadius);
  v.Field("agentHeight", agentHeight);
  v.Field("agentSlope", agentSlope);
  v.Field("agentClimb", agentClimb);
  v.Field("cellSize", cellSize);
  v.Field("cellHeight", cellHeight);
  v.Field("minRegionArea", minRegionArea);
}

// Reports the first problem only. The tests are negated comparisons so that NaN, which fails every
// comparison, is refused too; a plain `agentRadius <= 0` would let it through.
std::string NavMeshBuildSettings::Problem() const {
  if (!(agentRadius > 0.0f)) return fmt::format("agentRadius {} must be above 0", agentRadius);
  if (!(agentHeight > 0.0f)) return fmt::format("agentHeight {} must be above 0", agentHeight);
  if (!(agentSlope >= 0.0f && agentSlope < 90.0f))
    return fmt::format("agentSlope {} must be within 0..90 degrees", agentSlope);
  if (!(agentClimb >= 0.0f)) return fmt::format("agentClimb {} must not be negative", agentClimb);
  if (!(cellSize >= 0.0f)) return fmt::format("cellSize {} must not be negative", cellSize);
  // Build divides by cellHeight, so zero is refused here, while a cellSize of 0 passes because
  // Build replaces it.
  if (!(cellHeight > 0.0f)) return fmt::format("cellHeight {} must be above 0", cellHeight);
  if (!(minRegionArea >= 0.0f))
    return fmt::format("minRegionArea {} must not be negative", minRegionArea);
  return {};
}

NavMeshBuildSettings DefaultNavMeshBuildSettings() {
  return NavMeshBuildSettings{};
}

std::shared_ptr<const NavMeshData> NavMesh::Build(const std::vector<NavMeshBuildSource>& sources,
                                                  const NavMeshBuildSettings& settings,
                                                  std::string* error) {
  // Writes the reason only if the caller gave a string; a successful bake leaves `error`
  // untouched.
  auto fail = [&](std::string why) -> std::shared_ptr<const NavMeshData> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (std::string p = settings.Problem(); !p.empty()) return fail("settings: " + p);

  // Geometry into one triangle soup with an area per triangle.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  for (std::size_t s = 0; s < sources.size(); ++s) {
    const NavMeshBuildSource& src = sources[s];
    if (src.area < 0 || src.area >= kMaxAreas)
      return fail(fmt::format("source {}: area {} is outside 0..{}", s, src.area, kMaxAreas - 1));
    if (src.triangles.size() % 3 != 0)
      return fail(fmt::format("source {}: the triangle list is not a multiple of three", s));
    // Source indices count from that source's own first vertex. With 4 vertices already in the
    // soup, index 2 of the next source becomes 6.
    const int base = static_cast<int>(verts.size() / 3);
    for (const glm::vec3& v : src.vertices) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return fail(fmt::format("source {}: a vertex is not a finite number", s));
      verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    const int first = static_cast<int>(tris.size() / 3);
    for (int index : src.triangles) {
      if (index < 0 || index >= static_cast<int>(src.vertices.size()))
        return fail(fmt::format("source {}: vertex index {} out of range", s, index));
      tris.push_back(base + index);
    }
    const int count = static_cast<int>(src.triangles.size() / 3);
    // New triangles start as the null area. Those of a "Not Walkable" source skip the marking and
    // stay so, yet they are still rasterised and therefore still act as solid geometry.
    areas.resize(areas.size() + count, RC_NULL_AREA);
    if (src.area != kNotWalkableArea) {
      rcContext scratch(false);
      rcMarkWalkableTriangles(&scratch, settings.agentSlope, verts.data(),
                              static_cast<int>(verts.size() / 3), tris.data() + first * 3, count,
                              areas.data() + first);
      // Only triangles less steep than agentSlope were marked. They get area + 1 because Recast
      // reserves 0 for unwalkable: area 0 is stored as 1, area 2 as 3. The range starts at
      // `first`, so earlier sources keep their areas.
      for (int t = first; t < first + count; ++t)
        if (areas[t] == RC_WALKABLE_AREA) areas[t] = static_cast<unsigned char>(src.area + 1);
    }
  }
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  if (ntris == 0) return fail("no geometry to bake");

  rcConfig cfg{};
  // With cellSize 0 and a radius of 0.5 a cell is about 0.167 wide, and the radius covers three
  // cells.
  cfg.cs = settings.cellSize > 0.0f ? settings.cellSize : settings.agentRadius / 3.0f;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentSlope;
  // Height and radius round up and climb rounds down, so voxel rounding never grants the agent
  // more than its settings allow. At a cellHeight of 0.1, a height of 2.0 is 20 cells and a climb
  // of 0.4 is 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Recast counts region areas in cells. With cells 0.5 wide, a minRegionArea of 2 becomes 2 /
  // 0.25 = 8 cells, and the merge limit becomes 80.
  cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  // rcCalcBounds ends at the topmost vertex; this adds room for an agent standing there.
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits, since two large int sizes could overflow. A grid of 4000 x
  // 4000 cells still passes, 4001 x 4000 does not.
  if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000)
    return fail(fmt::format("the geometry spans {} x {} cells; use a larger cell size", cfg.width,
                            cfg.height));

  rcContext ctx(false);
  RcPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the height field");
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb))
    return fail("rasterising the geometry failed");
  // The filters change span areas, so they must run before the compact field is built from the
  // walkable spans. The low-hanging pass goes first because it makes small steps walkable, which
  // the ledge and clearance passes may then take back.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("building the compact height field failed");
  // Later stages read only the compact field, so this memory is returned before they allocate
  // theirs.
  solid.reset();
  // Pulls the walkable area back from walls and edges by the agent's radius, so the mesh describes
  // where its centre may go. Regions grow from the distance field, so erosion, distance field and
  // regions must keep this order.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion failed");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field failed");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("building regions failed");

  RcPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("building contours failed");
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return fail("building polygons failed");
  // Slope, clearance and erosion can remove every surface; that gets its own reason instead of an
  // empty mesh.
  if (pmesh->npolys == 0) return fail("nothing walkable is left after baking");
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return fail("building the detail mesh failed");

  // Undoes the + 1 given to the soup and derives the flag that area masks are tested against: a
  // stored 3 becomes area 2 with flag 1 << 2 = 4. The max keeps a stored 0 from producing a
  // negative shift.
  std::vector<unsigned short> flags(pmesh->npolys);
  for (int i = 0; i < pmesh->npolys; ++i) {
    const int area = std::max(0, int(pmesh->areas[i]) - 1);
    pmesh->areas[i] = static_cast<unsigned char>(area);
    flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = flags.data();
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes agent sizes in world units, unlike the cell counts handed to Recast above.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* raw = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &raw, &size)) return fail("creating the mesh data failed");
  auto data = std::make_shared<NavMeshData>();
  // The buffer comes from Detour's allocator and must go back through dtFree; the result owns its
  // own copy.
  data->bytes.assign(raw, raw + size);
  dtFree(raw);
  data->bounds.SetMinMax({pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]},
                         {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]});
  return data;
}

bool NavMesh::SetNavMeshData(std::shared_ptr<const NavMeshData> data) {
  return NavigationWorld::Current().SetData(std::move(data));
}

void NavMesh::RemoveNavMeshData(const std::shared_ptr<const NavMeshData>& data) {
  NavigationWorld::Current().RemoveData(data);
}

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  return NavigationWorld::Current().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition,
                            int areaMask, NavMeshPath& path) {
  return NavigationWorld::Current().CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

// Matches exactly, including case. The result is an index, not a mask: "Jump" gives 2, whose mask
// is 1 << 2 = 4. Test for -1 before shifting; used directly as a mask it would equal AllAreas.
int NavMesh::GetAreaFromName(std::string_view name) {
  if (name == "Walkable") return kWalkableArea;
  if (name == "Not Walkable") return kNotWalkableArea;
  if (name == "Jump") return kJumpArea;
  return -1;
}

}  // namespace engine
