#include "app/arena_lanes.h"

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/arena/arena_logic.h"

namespace app {

namespace {

// Pale sand on the green ground, narrower than a unit.
constexpr glm::vec4 kLaneColor{0.93f, 0.88f, 0.68f, 1.0f};
constexpr float kLaneWidth = 0.35f;

}  // namespace

std::vector<engine::GroundLine> ArenaLanes(const game::ArenaLogic& arena, bool* walked) {
  std::vector<engine::GroundLine> lanes;
  if (walked) *walked = true;
  for (const game::SpawnLocator* spawn : arena.GetLocators<game::SpawnLocator>()) {
    const game::ArenaLocator* target = spawn->Target();
    if (!target) continue;
    const glm::vec3 from = spawn->Position(), to = target->Position();
    engine::GroundLine lane{{from, to}, kLaneColor, kLaneWidth};
    engine::NavMeshPath path;
    if (engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path) &&
        path.corners.size() >= 2)
      lane.points = path.corners;
    else if (walked)
      *walked = false;
    lanes.push_back(std::move(lane));
  }
  return lanes;
}

std::vector<engine::GroundLine> ArenaLaneCache::operator()() {
  auto* arena = engine::FindObjectOfType<game::ArenaLogic>();
  if (!arena) {
    arena_.Reset();
    lanes_.clear();
  } else if (arena_.Get() != arena || lanes_.empty() || !walked_) {
    // An arena's markers are linked and its navigation mesh made when it loads, which may be
    // after it appears: until then its lanes are asked for again.
    arena_ = engine::Ref<game::ArenaLogic>(arena);
    lanes_ = ArenaLanes(*arena, &walked_);
  }
  return lanes_;
}

}  // namespace app
