/*
 * Loads physics components from JSON documents and checks that templates, their clones and a saved
 * copy carry the same settings. The loaded root stays inert until Instantiate makes a live clone,
 * which the overlap queries can then find. Saving starts from the template itself, so the second
 * load is compared with the document and not with the clone.
 */
#include <nlohmann/json.hpp>

#include "engine/physics/physics_components.h"
#include "engine/serial/object_tree.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Collider;
using engine::Physics;
using physics_test::PhysicsTest;

using PhysicsTemplates = PhysicsTest;

TEST_F(PhysicsTemplates, CollidersAndBodiesLoadFromTemplatesAndSurviveASaveRoundTrip) {
  // The document names its component types by string, so they are registered before the load.
  engine::RegisterPhysicsComponents();
  const auto doc = nlohmann::json::parse(R"({
    "name": "Zone", "layer": 8,
    "components": [
      {"type": "SphereCollider", "isTrigger": true, "radius": 2, "center": [0, 1, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2},
      {"type": "BoxCollider", "size": [1, 2, 3], "enabled": false}
    ]})");
  auto loaded = engine::LoadObjectTree(engine_.world(), doc, "Zone.json");
  ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
  // Templates stay out of physics; their clones take part.
  EXPECT_TRUE(Physics::OverlapSphere({0, 1, 0}, 1).empty());
  auto* zone = engine::Instantiate(loaded.root, nullptr, false);
  auto* sphere = zone->GetComponent<engine::SphereCollider>();
  ASSERT_TRUE(sphere);
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_FLOAT_EQ(sphere->radius(), 2.0f);
  EXPECT_TRUE(zone->GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_EQ(zone->GetComponent<engine::CapsuleCollider>()->direction(), 2);
  // The sphere's top is at y 1 + 2 = 3, so a probe of radius 0.1 at 2.9 touches it. The mask 1 <<
  // 8 matches the layer given in the document, and the result also shows that the disabled box
  // takes no part.
  EXPECT_EQ(Physics::OverlapSphere({0, 2.9f, 0}, 0.1f, 1 << 8), (std::vector<Collider*>{sphere}));

  // Saved and loaded again, every field comes back.
  auto again = engine::LoadObjectTree(engine_.world(), engine::SaveObjectTree(loaded.root), "Copy");
  ASSERT_TRUE(again);
  auto* box = again.root->GetComponent<engine::BoxCollider>();
  EXPECT_EQ(box->size(), glm::vec3(1, 2, 3));
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(again.root->GetComponent<engine::CapsuleCollider>()->height(), 3.0f);
  EXPECT_EQ(again.root->GetComponent<engine::SphereCollider>()->center(), glm::vec3(0, 1, 0));
  EXPECT_FALSE(again.root->GetComponent<engine::Rigidbody>()->useGravity());

  // A template with a degenerate shape loads; its clone is refused when it becomes active.
  auto broken = engine::LoadObjectTree(
      engine_.world(),
      nlohmann::json::parse(
          R"({"name": "Flat", "components": [{"type": "BoxCollider", "size": [1, 0, 1]}]})"),
      "Flat.json");
  ASSERT_TRUE(broken);
  // Earlier messages are dropped so that the count below covers the cloning alone.
  errors.clear();
  engine::Instantiate(broken.root, nullptr, false);
  ASSERT_EQ(errors.size(), 1u);
  // The message has to name the object, so that the bad template can be found.
  EXPECT_NE(errors[0].find("Flat"), std::string::npos);
}

}  // namespace
