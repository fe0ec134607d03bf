/*
 * Queries the baked mesh directly, without agents: nearest points, paths, and what becomes of the
 * mesh when its data is copied, damaged or baked again. Queries are static calls on NavMesh, so
 * they answer from whichever mesh is active, and tests switch a surface off or replace the data to
 * control that. Failures are counted through the fixture's `messages`.
 */
#include <cmath>
#include <random>

#include "tests/engine/navigation/nav_fixture.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using nav_test::NavTest;

using NavMeshQueries = NavTest;

TEST_F(NavMeshQueries, SamplePositionSnapsToTheNearestPointWithinTheRadius) {
  Floor();
  Wall();
  Bake();
  struct Case {
    const char* name;
    glm::vec3 from;
    float radius;
    bool found;
    glm::vec3 expected;  // checked on x and z; the floor is at y = 0
  };
  // The mesh ends about 0.5 short of solid edges: the floor's edge at 10 gives 9.5, and the wall's
  // face at 0.5 gives 1.0. From x = 12 the nearest point is thus 2.5 away, inside a radius of 3
  // but outside 1.
  const Case cases[] = {
      {"above the floor", {3, 5, 3}, 10, true, {3, 0, 3}},
      {"on the floor", {-4, 0, 2}, 0.5f, true, {-4, 0, 2}},
      {"beyond the edge, within reach", {12, 0, 0}, 3, true, {9.5f, 0, 0}},
      {"beyond the edge, out of reach", {12, 0, 0}, 1, false, {}},
      {"far away", {50, 0, 50}, 10, false, {}},
      {"inside the wall", {0.2f, 0, 3}, 2, true, {1.0f, 0, 3}},
      {"not a number", {std::nanf(""), 0, 0}, 10, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.from, hit, c.radius, NavMesh::AllAreas), c.found);
    // The flag in the result must agree with the return value, on failure too.
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.2f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.2f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    // The distance is measured in three dimensions: from (3, 5, 3) down to the floor it is about
    // 5, although x and z hardly change.
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.from), 1e-4f);
    // The mask holds the area as a bit, not as its index.
    EXPECT_EQ(hit.mask, 1 << NavMesh::kWalkableArea);
  }
  // An area mask without the walkable area finds nothing.
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 10, 1 << NavMesh::kJumpArea));
}

TEST_F(NavMeshQueries, CalculatePathGoesAroundObstaclesAndTellsCompleteFromPartial) {
  Floor();
  Wall();
  Box("Island", {30, -0.5f, 0}, {6, 1, 6});
  Bake();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Start, end and at least one bend between them; a straight line through the wall would have
  // only two corners.
  ASSERT_GE(path.corners.size(), 3u);  // it bends round the wall
  EXPECT_NEAR(path.corners.front().x, -5, 0.1f);
  EXPECT_NEAR(path.corners.back().x, 5, 0.1f);
  for (const glm::vec3& c : path.corners) {
    if (std::abs(c.x) < 1.0f) {
      EXPECT_GT(std::abs(c.z), 6.0f);
    }
  }

  // The island has a mesh of its own but no link to the floor. The call still returns true, so a
  // caller must read the status to know that the path stops short.
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {60, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  // `path` still held corners from the call before; a failed call must empty it rather than leave
  // an old route.
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueries, TheBakedMeshTravelsWithTheSceneData) {
  Floor();
  auto* baked = Bake();
  const std::string data = baked->data();
  ASSERT_FALSE(data.empty());
  // Switching the surface off takes its mesh out of the queries, so a later hit can come only from
  // the copy.
  baked->gameObject()->SetActive(false);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));

  // A copy of the surface (as a scene load or clone makes) brings the mesh back without baking.
  auto* copy = engine::Instantiate(baked->gameObject(), nullptr, false);
  copy->SetActive(true);
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
  // With the copy off as well, no mesh is active, and a hit in the loop below would mean that
  // damaged data was loaded.
  copy->SetActive(false);

  // Damaged data is refused with one clear error.
  struct Writer : engine::NullFieldVisitor {
    Writer() : NullFieldVisitor(true) {}
    using NullFieldVisitor::Field;
    std::string value;
    // Plays the part of a scene loader: it writes the field named "data" and leaves the other
    // strings alone. The using-declaration keeps the base's other Field overloads visible, which
    // this override would otherwise hide.
    void Field(std::string_view n, std::string& v) override {
      if (n == "data") v = value;
    }
  };
  const std::string damaged[] = {data.substr(0, data.size() / 2), "00000000:AAAA",
                                 std::string(data).replace(20, 4, "////"), "garbage"};
  for (const std::string& text : damaged) {
    messages.clear();
    auto* go = engine::GameObject::Create("Loaded");
    // The object is inactive before the surface is added, so the surface first wakes at
    // SetActive(true), when the damaged text is already in place.
    go->SetActive(false);
    auto* s = go->AddComponent<engine::NavMeshSurface>();
    Writer w;
    w.value = text;
    s->Fields(w);
    go->SetActive(true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Loaded"), std::string::npos);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
  }
}

TEST_F(NavMeshQueries, DamagedMeshBytesNeverCrashTheQueries) {
  // Data from a scene file bypassing the stored checksum: every single-byte change is either
  // refused with an error or loads into a mesh that queries survive.
  Floor();
  Wall();
  std::vector<engine::NavMeshBuildSource> sources;
  for (auto* s : engine::FindObjectsOfType<engine::NavMeshSource>()) {
    engine::NavMeshBuildSource src;
    std::string why;
    ASSERT_TRUE(s->Collect(src, &why)) << why;
    sources.push_back(src);
  }
  std::string why;
  auto good = NavMesh::Build(sources, engine::DefaultNavMeshBuildSettings(), &why);
  ASSERT_TRUE(good) << why;
  // A fixed seed makes the same 300 changes on every run, so a failure can be repeated.
  std::mt19937 rng(3);
  int refused = 0;
  for (int i = 0; i < 300; ++i) {
    // Each round damages a copy of its own, because `good` is loaded again at the end.
    auto bad = std::make_shared<engine::NavMeshData>(*good);
    if (i == 0) bad->bytes.resize(bad->bytes.size() / 2);
    const std::size_t at = rng() % bad->bytes.size();
    // The new byte may equal the old one, or the change may do no harm, so no single round has to
    // be refused; only the total is checked.
    bad->bytes[at] = static_cast<unsigned char>(rng());
    messages.clear();
    if (!NavMesh::SetNavMeshData(bad)) {
      ++refused;
      EXPECT_EQ(messages.size(), 1u);
      continue;
    }
    NavMeshHit hit;
    // The results are ignored on purpose: a damaged mesh may answer anything as long as the calls
    // return.
    NavMesh::SamplePosition({3, 0, 3}, hit, 5, NavMesh::AllAreas);
    NavMeshPath path;
    NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path);
  }
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(NavMesh::SetNavMeshData(good));
}

TEST_F(NavMeshQueries, BakingWithoutWalkableGeometryFailsAndKeepsTheOldMesh) {
  Box("Pillar", {0, 1, 0}, {1, 2, 1}, NavMesh::kNotWalkableArea);
  auto* go = engine::GameObject::Create("Navigation");
  auto* s = go->AddComponent<engine::NavMeshSurface>();
  EXPECT_FALSE(s->BuildNavMesh());
  EXPECT_FALSE(s->hasData());
  ASSERT_EQ(messages.size(), 1u);

  // The same surface must be able to bake after a failed attempt once there is a floor.
  Floor();
  ASSERT_TRUE(s->BuildNavMesh());
  const std::string good = s->data();
  // A radius of 0 makes the next bake fail by its settings while the geometry is still good. The
  // error must name the setting, and both the stored data and the active mesh must survive.
  s->settings.agentRadius = 0;
  messages.clear();
  EXPECT_FALSE(s->BuildNavMesh());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("agentRadius"), std::string::npos);
  EXPECT_EQ(s->data(), good);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
}

}  // namespace
