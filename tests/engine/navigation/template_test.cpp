/*
 * Takes navigation components through a JSON document and back: a baked surface is saved,
 * destroyed, loaded and instantiated, then an agent described in JSON walks on the mesh that came
 * back. The order matters, since the agent part relies on the restored mesh.
 */
#include <nlohmann/json.hpp>

#include "engine/navigation/navigation_components.h"
#include "engine/serial/object_tree.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace {

using engine::NavMesh;
using nav_test::NavTest;

using NavigationTemplates = NavTest;

TEST_F(NavigationTemplates, ABakedSurfaceAndItsAgentsComeBackFromTheSavedDocument) {
  engine::RegisterNavigationComponents();
  Floor();
  Wall();
  auto* baked = Bake();
  const nlohmann::json saved = engine::SaveObjectTree(baked->gameObject());
  // The start of the mesh data must appear in the document itself, so loading needs no bake.
  ASSERT_TRUE(saved.dump().find(baked->data().substr(0, 40)) != std::string::npos);
  engine::Object::DestroyImmediate(baked->gameObject());
  engine::NavMeshHit hit;
  // The wide radius of 20 shows that no mesh is left, so the hit after loading must come from the
  // document.
  ASSERT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 20, NavMesh::AllAreas));

  auto surface = engine::LoadObjectTree(engine_.world(), saved, "Arena.json");
  ASSERT_TRUE(surface) << (surface.errors.empty() ? "" : surface.errors[0]);
  engine::Instantiate(surface.root, nullptr, false);
  ASSERT_TRUE(NavMesh::SamplePosition({5, 3, 5}, hit, 5, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);

  const auto unit = nlohmann::json::parse(R"({
    "name": "Unit",
    "components": [{"type": "NavMeshAgent", "speed": 5, "radius": 0.4, "height": 1.5,
                    "stoppingDistance": 0.5, "avoidancePriority": 30, "angularSpeed": 360}]})");
  auto loaded = engine::LoadObjectTree(engine_.world(), unit, "Unit.json");
  ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
  auto* go = engine::Instantiate(loaded.root, nullptr, false);
  auto* agent = go->GetComponent<engine::NavMeshAgent>();
  EXPECT_FLOAT_EQ(agent->speed(), 5.0f);
  EXPECT_FLOAT_EQ(agent->radius(), 0.4f);
  EXPECT_EQ(agent->avoidancePriority(), 30);
  ASSERT_TRUE(agent->isOnNavMesh());
  // Puts the agent left of the wall. The way round it is about 16.4 units, some 3.3 s at speed 5,
  // well within the six seconds.
  ASSERT_TRUE(agent->Warp({-5, 0, 0}));
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Step(60 * 6);
  // It brakes in time to stop within its stopping distance.
  EXPECT_LE(agent->remainingDistance(), 0.5f);
  // Catches an agent that ignores the stopping distance and walks right up to its destination.
  EXPECT_GT(agent->remainingDistance(), 0.3f);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
}

}  // namespace
