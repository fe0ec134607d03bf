/*
 * Exercises the static physics queries on small scenes whose answers can be worked out by hand,
 * and on a random scene checked against a plain scan. Colliders placed by the fixture can be
 * queried at once; after a later move the tests step a frame or call SyncTransforms first.
 * Rejected values are observed through the fixture's list of errors. Layer names are global state,
 * so the tests that change them reset them before they end.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Collider;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using physics_test::PhysicsTest;

using PhysicsQueries = PhysicsTest;

TEST_F(PhysicsQueries, RaycastReportsTheClosestHitWithPointNormalDistanceAndCollider) {
  // The farthest collider is created first, so creation order cannot pass for order by distance.
  auto* far = Sphere("Far", {0, 0, 20}, 1);
  auto* box = Place<engine::BoxCollider>("Box", {0, 0, 10});
  box->SetSize({2, 2, 2});
  auto* capsule = Place<engine::CapsuleCollider>("Capsule", {0, 0, 15});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider, box);
  // The box is centred at 10 and 2 deep, so its near face lies at 10 - 1 = 9.
  EXPECT_FLOAT_EQ(hit.distance, 9.0f);
  EXPECT_EQ(hit.point, glm::vec3(0, 0, 9));
  EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));
  EXPECT_EQ(hit.transform(), box->transform());

  auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, box);
  EXPECT_EQ(all[1].collider, capsule);
  EXPECT_FLOAT_EQ(all[1].distance, 14.5f);
  EXPECT_EQ(all[2].collider, far);

  // The reach ends just short of the face at 9, and the second ray points away from everything.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 8.9f));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1)));
}

TEST_F(PhysicsQueries, ShapesFollowTheirTransformAfterAPhysicsPassOrSync) {
  auto* s = Sphere("S", {0, 0, 10}, 1);
  s->gameObject()->transform()->SetLocalScale(glm::vec3(2));
  RaycastHit hit;
  // The scale changed after the collider was added, yet this first query already sees it without a
  // step or a sync.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 8.0f);  // radius scaled to 2
  s->transform()->SetPosition({0, 0, 30});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 28.0f);
  s->transform()->SetPosition({0, 0, 40});
  // The same kind of move again, this time picked up by an ordinary frame instead of an explicit
  // sync: 40 - 2 = 38.
  Step();
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 38.0f);
  // Disabling takes effect at once; no step is needed before the next query.
  s->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
}

TEST_F(PhysicsQueries, OverlapSphereHonoursLayerMaskAndTriggerInteraction) {
  LayerMask::SetLayerName(8, "Monster");
  LayerMask::SetLayerName(9, "Ground");
  auto* monster = Sphere("Monster", {1, 0, 0}, 0.5f, 8);
  auto* ground = Place<engine::BoxCollider>("Ground", {0, -1, 0}, 9);
  ground->SetSize({10, 1, 10});
  auto* zone = Sphere("Zone", {-1, 0, 0}, 0.5f, 8);
  zone->SetIsTrigger(true);
  // Its nearest point is 5 - 0.5 = 4.5 away, beyond the query radius of 2, so it shows that the
  // right layer alone is not enough.
  Sphere("FarMonster", {5, 0, 0}, 0.5f, 8);
  auto* plain = Sphere("Plain", {0, 1, 0}, 0.5f);

  using V = std::vector<Collider*>;
  const int monsters = LayerMask::GetMask("Monster");
  // Overlap results come in creation order, so the expected lists are compared without sorting.
  // Triggers count unless the call or the global setting excludes them.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, monsters), (V{monster, zone}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, monsters, QueryTriggerInteraction::Ignore),
            (V{monster}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask::GetMask("Monster", "Ground")),
            (V{monster, ground, zone}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2), (V{monster, ground, zone, plain}));
  // A mask of 0 selects no layer at all.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2, 0).empty());
  // The global setting is only the default: a call that says Collide still finds the trigger zone
  // while it is off.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, monsters), (V{monster}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, monsters, QueryTriggerInteraction::Collide),
            (V{monster, zone}));
  LayerMask::ResetLayerNames();
}

TEST_F(PhysicsQueries, ObjectsAtNonFinitePlacesMeetNothing) {
  auto* lost = Sphere("Lost", {0, 0, 0}, 1);
  // The sphere starts at the origin, inside the query below, so it would still be found if its old
  // place were kept after the move.
  lost->transform()->SetPosition({std::nanf(""), 0, 0});
  auto* ok = Sphere("Ok", {3, 0, 0}, 1);
  Step();
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5), (std::vector<Collider*>{ok}));
  // Non-finite queries are treated like non-finite objects: they find nothing.
  EXPECT_TRUE(Physics::OverlapSphere({std::nanf(""), 0, 0}, 5).empty());
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 0, -5), glm::vec3(0, 0, std::nanf(""))));
}

TEST_F(PhysicsQueries, GridQueriesFindWhatAFullScanFinds) {
  // Shapes of every kind and size scattered over the grid (some spanning many cells), checked
  // against a scan of every collider.
  std::mt19937 rng(5);
  // The generated numbers may differ between standard libraries. That does no harm, because the
  // expected results are computed from the same scene.
  std::uniform_real_distribution<float> pos(-30.0f, 30.0f), u(0.0f, 1.0f);
  std::vector<Collider*> all;
  for (int i = 0; i < 150; ++i) {
    auto* go = engine::GameObject::Create("C");
    // Heights are scaled by 0.2, so the scene is a flat slab from -6 to 6 that rays cross often.
    go->transform()->SetPosition({pos(rng), pos(rng) * 0.2f, pos(rng)});
    go->transform()->SetEulerAngles({0, 360.0f * u(rng), 0});
    // Every 25th shape is 30 units large, the others 0.2 to 2.2. The large ones are 0, 25, 50, 75,
    // 100 and 125, which modulo 3 gives two each of spheres, boxes and capsules.
    const float size = i % 25 == 0 ? 30.0f : 0.2f + 2.0f * u(rng);
    switch (i % 3) {
      case 0:
        all.push_back(go->AddComponent<engine::SphereCollider>());
        static_cast<engine::SphereCollider*>(all.back())->SetRadius(size * 0.5f);
        break;
      case 1:
        all.push_back(go->AddComponent<engine::BoxCollider>());
        static_cast<engine::BoxCollider*>(all.back())->SetSize({size, 1.0f, 0.5f + u(rng)});
        break;
      default:
        all.push_back(go->AddComponent<engine::CapsuleCollider>());
        static_cast<engine::CapsuleCollider*>(all.back())->SetHeight(size);
        static_cast<engine::CapsuleCollider*>(all.back())->SetDirection(i % 2 ? 0 : 2);
        break;
    }
  }
  Step();
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    const glm::vec3 origin(pos(rng), pos(rng) * 0.2f, pos(rng));
    const glm::vec3 dir =
        glm::normalize(glm::vec3(u(rng) - 0.5f, 0.2f * (u(rng) - 0.5f), u(rng) - 0.5f));
    // Odd rounds use an unlimited ray, even ones a reach of 3 to 23.
    const float reach = i % 2 ? Physics::kInfinity : 3.0f + 20.0f * u(rng);
    const Ray ray(origin, dir);
    std::vector<Collider*> expected;
    // Asks each collider directly, so the expected list does not depend on the grid.
    for (Collider* c : all) {
      RaycastHit h;
      if (c->Raycast(ray, h, reach)) expected.push_back(c);
    }
    std::vector<Collider*> got;
    for (const RaycastHit& h : Physics::RaycastAll(ray, reach)) got.push_back(h.collider);
    // RaycastAll orders by distance while the scan follows creation order, so both are sorted by
    // address and compared as sets.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);

    const float radius = 0.5f + 4.0f * u(rng);
    std::vector<Collider*> inside;
    for (Collider* c : all)
      if (glm::length(c->ClosestPoint(origin) - origin) <= radius) inside.push_back(c);
    // Nothing is sorted here: the scan is in creation order, and the query has to match that order
    // too.
    EXPECT_EQ(Physics::OverlapSphere(origin, radius), inside);
  }
}

TEST_F(PhysicsQueries, RaycastSkipsIgnoreRaycastLayerByDefault) {
  auto* hidden = Sphere("Hidden", {0, 0, 5}, 1, LayerMask::NameToLayer("Ignore Raycast"));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
  RaycastHit hit;
  // Naming a mask replaces the default one, which leaves this layer out.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, 100, Physics::AllLayers));
  EXPECT_EQ(hit.collider, hidden);
}

TEST_F(PhysicsQueries, SphereCastReportsTheContactPoint) {
  auto* target = Sphere("Target", {0, 0, 10}, 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Ray({0, 0.5f, 0}, {0, 0, 1}), 1.0f, hit));
  EXPECT_EQ(hit.collider, target);
  EXPECT_NEAR(glm::length(hit.point - glm::vec3(0, 0, 10)), 1.0f, 1e-4f);  // on the surface
  // Contact happens when the centres are 1 + 1 = 2 apart. With 0.5 of sideways offset, that leaves
  // sqrt(4 - 0.25) = 1.936 along the ray, so the sphere travels 10 - 1.936 = 8.064. The distance
  // is that travel, not the way to the contact point.
  EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(4.0f - 0.25f), 1e-4f);
  // An offset of 2.1 exceeds the two radii together, so the sphere passes by.
  EXPECT_FALSE(Physics::SphereCast(Ray({0, 2.1f, 0}, {0, 0, 1}), 1.0f, hit));
}

TEST_F(PhysicsQueries, DegenerateCollidersAreRejectedWithAnError) {
  auto* sphere = Sphere("Ok", {0, 0, 5}, 1);
  sphere->SetRadius(0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("radius"), std::string::npos);
  EXPECT_FLOAT_EQ(sphere->radius(), 1.0f);  // old value kept

  // A degenerate shape loaded from content is refused when it is enabled.
  auto* go = engine::GameObject::Create("Broken");
  // Inactive while it is filled in; otherwise the box would be enabled with its default size
  // before the bad one is loaded.
  go->SetActive(false);
  auto* box = go->AddComponent<engine::BoxCollider>();
  // Stands in for a content loader: it writes the "size" field directly, without going through
  // SetSize. The using-declaration keeps the base overloads visible, which the override would
  // otherwise hide.
  struct Loader : engine::NullFieldVisitor {
    Loader() : NullFieldVisitor(true) {}
    using NullFieldVisitor::Field;
    void Field(std::string_view n, glm::vec3& v) override {
      if (n == "size") v = {1, 0, 1};
    }
  } loader;
  box->Fields(loader);
  go->SetActive(true);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("Broken"), std::string::npos);
  EXPECT_NE(errors[1].find("size"), std::string::npos);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 100), (std::vector<Collider*>{sphere}));

  // Mended, it joins.
  box->SetSize({1, 1, 1});
  // The valid size is enough: the box is found without being enabled again.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 100), (std::vector<Collider*>{sphere, box}));

  auto* capsule = Place<engine::CapsuleCollider>("Capsule", {0, 0, 0});
  capsule->SetHeight(-1);
  capsule->SetRadius(-0.5f);
  // Each refused setter logs one error, 2 + 2 = 4, and the height keeps its default.
  EXPECT_EQ(errors.size(), 4u);
  EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
}

TEST_F(PhysicsQueries, LayerNamesComeFromConfiguration) {
  ASSERT_TRUE(LayerMask::LoadLayerNames(
      nlohmann::json::parse(R"({"0":"Default","8":"Egg","10":"Monster"})"), "layers.json"));
  EXPECT_EQ(LayerMask::NameToLayer("Monster"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), -1);
  EXPECT_EQ(LayerMask::GetMask("Egg", "Monster"), (1 << 8) | (1 << 10));
  // An unknown name adds no bit to the mask, although NameToLayer gives -1 for it.
  EXPECT_EQ(LayerMask::GetMask("Egg", "Nope"), 1 << 8);
  EXPECT_EQ(LayerMask::LayerToName(8), "Egg");

  // In turn: an index past the last layer, 31; a key that is no number; an entry that is no
  // string; a name used twice; and a value that is neither object nor array.
  const char* broken[] = {R"({"32":"Too far"})", R"({"x":"Egg"})", R"(["A", 3])", R"(["A", "A"])",
                          R"("Egg")"};
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    // Cleared for each text, so that the count below belongs to this case alone.
    errors.clear();
    EXPECT_FALSE(LayerMask::LoadLayerNames(nlohmann::json::parse(text), "layers.json"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("layers.json"), std::string::npos);
    EXPECT_EQ(LayerMask::NameToLayer("Monster"), 10);  // table unchanged
  }
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
}

TEST_F(PhysicsQueries, GravityFlightIsExactAcrossFrames) {
  // Launched level at 10 units/s along z towards a point 20 away, the vertical speed
  // 0.5 * |g| * t brings the body back to its height after t = 2 s.
  auto* go = engine::GameObject::Create("Shell");
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->AddForce({0, 9.81f, 10}, engine::ForceMode::VelocityChange);
  for (int i = 0; i < 120; ++i) engine_.Step(1.0f / 60.0f);
  // The tolerance is tight on purpose: adding up speed times frame time would leave the height off
  // by about 0.5 * 9.81 * 2 / 60 = 0.16 after 120 frames.
  EXPECT_NEAR(go->transform()->position().z, 20.0f, 1e-3f);
  EXPECT_NEAR(go->transform()->position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);

  // The body was still moving at this point, so an unchanged position shows that kinematic bodies
  // ignore both velocity and gravity.
  body->SetIsKinematic(true);
  const glm::vec3 before = go->transform()->position();
  Step(10);
  EXPECT_EQ(go->transform()->position(), before);

  // Flight follows scaled time: paused, nothing moves.
  body->SetIsKinematic(false);
  // The body is free to fall again, so only the zero time scale can hold it in place.
  engine_.time().timeScale = 0.0f;
  Step(10);
  EXPECT_EQ(go->transform()->position(), before);
}

}  // namespace
