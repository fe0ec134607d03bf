// 1,000 sphere overlap queries among 300 colliders (goal: at most 1 ms for the batch).
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace {

engine::EngineDef BenchDef() {
  engine::EngineDef def;
  def.persistentDataPath = "/tmp/monster-world-bench";
  return def;
}

// Takes the generator by reference, so the caller's later draws continue the sequence. Both
// benchmarks seed it with 11 and get the same colliders.
void PlaceUnits(std::mt19937& rng) {
  std::uniform_real_distribution<float> x(-18.0f, 18.0f), z(-40.0f, 40.0f), u(0.0f, 1.0f);
  // Units on an arena: a mix of the three shapes, a third of them triggers, on two layers.
  for (int i = 0; i < 300; ++i) {
    auto* go = engine::GameObject::Create("Unit");
    // Odd units go on layer 8 and even ones on layer 9, 150 each.
    go->SetLayer(i % 2 ? 8 : 9);
    go->transform()->SetPosition({x(rng), 0.5f, z(rng)});
    switch (i % 3) {
      case 0:
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f + u(rng));
        break;
      case 1:
        go->AddComponent<engine::BoxCollider>()->SetSize({0.5f + u(rng), 1.0f, 0.5f + u(rng)});
        break;
      default:
        go->AddComponent<engine::CapsuleCollider>()->SetRadius(0.3f + 0.5f * u(rng));
        break;
    }
    // The same test as case 0 above, so the triggers are exactly the spheres.
    if (i % 3 == 0) go->GetComponent<engine::Collider>()->SetIsTrigger(true);
    if (i % 5 == 0) go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  }
}

void BM_OverlapSphere1000Among300Colliders(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  std::mt19937 rng(11);
  PlaceUnits(rng);
  // One untimed frame comes first, so the queries start with a world that has already run its
  // physics pass.
  engine.Step(1.0f / 60.0f);
  std::uniform_real_distribution<float> x(-18.0f, 18.0f), z(-40.0f, 40.0f);
  std::vector<glm::vec3> centres;
  // Centres are drawn before the loop to keep random numbers out of the timing.
  for (int i = 0; i < 1000; ++i) centres.push_back({x(rng), 0.0f, z(rng)});
  std::vector<engine::Collider*> found;
  // One vector serves all the queries, with its first storage allocated before timing starts.
  found.reserve(64);
  std::size_t total = 0;
  for (auto _ : state) {
    // The mask 1 << 8 selects layer 8, so half the colliders can match.
    for (const glm::vec3& c : centres)
      total += engine::Physics::OverlapSphereNonAlloc(c, 2.0f, found, 1 << 8);
    // Keeps the compiler from dropping queries whose result would otherwise look unused.
    benchmark::DoNotOptimize(total);
  }
  // The average number of hits for one batch of 1,000 queries.
  state.counters["hits/batch"] =
      static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere1000Among300Colliders)->Unit(benchmark::kMicrosecond);

// The physics pass of a frame with the same 300 colliders: sync, trigger pairs, events.
void BM_PhysicsPass300Colliders(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  std::mt19937 rng(11);
  PlaceUnits(rng);
  auto& physics = engine.Service<engine::PhysicsWorld>();
  // Calls the physics service directly, which leaves the other phases of a frame out of the time.
  for (auto _ : state) physics.OnPhysics(1.0f / 60.0f);
}
BENCHMARK(BM_PhysicsPass300Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
