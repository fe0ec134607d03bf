// The window lays the loaded arena's lanes on its ground: one line per spawn marker, from the
// marker along its units' way to its target.
#include "app/arena_lanes.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/arena/arena_logic.h"
#include "tests/common/match_harness.h"

namespace {

using game::SpawnLocator;
using game::Team;
using Side = SpawnLocator::SpawnSide;

glm::vec2 Flat(glm::vec3 p) {
  return {p.x, p.z};
}

TEST(ArenaLanes, TheForestArenaDrawsEachSpawnMarkersLaneFromItsMarkerToItsTarget) {
  match_harness::MatchWorld world;
  match_harness::Device& device = world.AddOffline();
  device.services->arena = "forest";
  ASSERT_TRUE(world.LoadAndPlay()) << device.services->arenaError;
  game::ArenaLogic* arena = device.manager->Arena();
  ASSERT_NE(arena, nullptr);

  engine::GameObject* eye = engine::GameObject::Create("Eye");
  eye->transform()->SetPosition({0, 30, -30});
  auto* camera = eye->AddComponent<engine::Camera>();
  engine::SceneDrawer drawer(device.engine);
  drawer.groundLines = app::ArenaLaneCache{};
  engine::SceneDrawList list;
  drawer.Build(*camera, list);

  // Three lanes a team; a titan stands on an island beyond its lanes' ends, so a lane ends
  // where a melee unit reaches it from (its reach plus the two radii, as the march uses).
  constexpr float kReach = 1.5f + 1.0f;
  ASSERT_EQ(list.groundLines.size(), 6u);
  std::size_t i = 0;
  for (const SpawnLocator* spawn : arena->GetLocators<SpawnLocator>()) {
    SCOPED_TRACE(spawn->gameObject()->name());
    ASSERT_LT(i, list.groundLines.size());
    const engine::GroundLine& lane = list.groundLines[i++];
    ASSERT_GE(lane.points.size(), 2u);
    EXPECT_LT(glm::distance(Flat(lane.points.front()), Flat(spawn->Position())), 0.1f);
    EXPECT_LT(glm::distance(Flat(lane.points.back()), Flat(spawn->Target()->Position())), kReach);
    for (glm::vec3 p : lane.points) EXPECT_NEAR(p.y, 0.0f, 0.2f) << "lies on the ground";
  }
  // The gem lanes run straight up their own strip; a titan lane bends to its titan.
  const SpawnLocator* gemLane = arena->GetSpawnLocator(Side::Left, Team::Blue);
  const SpawnLocator* titanLane = arena->GetSpawnLocator(Side::Center, Team::Blue);
  for (const engine::GroundLine& lane : list.groundLines) {
    const glm::vec2 start = Flat(lane.points.front());
    if (glm::distance(start, Flat(gemLane->Position())) < 0.1f) {
      for (glm::vec3 p : lane.points) EXPECT_NEAR(p.x, gemLane->Position().x, 1.0f);
    }
    if (glm::distance(start, Flat(titanLane->Position())) < 0.1f) {
      EXPECT_GT(lane.points.size(), 2u);
    }
  }
  EXPECT_GE(list.ribbons.size(), 6u * 6u) << "each lane is drawn";
}

}  // namespace
