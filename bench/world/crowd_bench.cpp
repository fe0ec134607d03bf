// One crowd update of 200 agents marching the three lanes of an arena (goal: at most 0.5 ms).
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/debug.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/runtime/engine.h"

namespace {

engine::EngineDef BenchDef() {
  engine::EngineDef d;
  d.persistentDataPath = "/tmp/monster-world-bench";
  return d;
}

// Adds one navigation source box, given by its centre and full size: centre y -0.5 with height 1
// puts the top at 0.
void Box(glm::vec3 center, glm::vec3 size, int area = engine::NavMesh::kWalkableArea) {
  auto* go = engine::GameObject::Create("Box");
  go->transform()->SetPosition(center);
  auto* s = go->AddComponent<engine::NavMeshSource>();
  s->size = size;
  s->area = area;
}

// A 36 x 80 field with two long blocks between three lanes, bases at both ends.
void ThreeLaneArena() {
  // The blocks cover x -9 to -3 and 3 to 9, which leaves lanes of 9, 6 and 9 units. They end at z
  // -28 and 28, so 12 units stay open at each base.
  Box({0, -0.5f, 0}, {36, 1, 80});
  Box({-6, 1, 0}, {6, 2, 56}, engine::NavMesh::kNotWalkableArea);
  Box({6, 1, 0}, {6, 2, 56}, engine::NavMesh::kNotWalkableArea);
  auto* surface = engine::GameObject::Create("Navigation")->AddComponent<engine::NavMeshSurface>();
  // Runs last, once the three source boxes are in place.
  surface->BuildNavMesh();
}

void BM_CrowdUpdate200AgentsThreeLanes(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  engine::Engine engine(BenchDef());
  ThreeLaneArena();
  const float lanes[] = {-13.0f, 0.0f, 13.0f};
  std::mt19937 rng(7);
  // A shift of 2.5 keeps starts inside the narrow middle lane (-3 to 3) and, at z 31.5 to 36.5,
  // clear of the blocks.
  std::uniform_real_distribution<float> jitter(-2.5f, 2.5f);
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 200; ++i) {
    const bool blue = i % 2 == 0;
    // i / 2 puts one unit of each side in the same lane, so the two meet head on.
    const float lane = lanes[(i / 2) % 3];
    auto* go = engine::GameObject::Create("Unit");
    go->transform()->SetPosition({lane + jitter(rng), 0, (blue ? -34.0f : 34.0f) + jitter(rng)});
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(0.4f);
    agent->SetSpeed(3.5f);
    agents.push_back(agent);
  }
  auto sendAll = [&](bool forward) {
    for (int i = 0; i < 200; ++i) {
      // True for units bound for z 36: the even ones when forward, the odd ones on the way back.
      const bool blue = (i % 2 == 0) == forward;
      const float lane = lanes[(i / 2) % 3];
      agents[i]->SetDestination({lane, 0, blue ? 36.0f : -36.0f});
    }
  };
  auto& nav = engine.Service<engine::NavigationWorld>();
  sendAll(true);
  for (int i = 0; i < 60; ++i) nav.UpdateAgents(1.0f / 60.0f);  // paths settle, units meet
  int frame = 0;
  bool forward = true;
  for (auto _ : state) {
    nav.UpdateAgents(1.0f / 60.0f);
    // 900 updates are 15 seconds, at most 52.5 units at speed 3.5, less than the roughly 70
    // between the bases.
    if (++frame % 900 == 0) {  // before they bunch up at the ends, send them back
      state.PauseTiming();
      forward = !forward;
      sendAll(forward);
      state.ResumeTiming();
    }
  }
  // Counts the agents still walking after the last update, a check that the timing did not cover a
  // standing crowd.
  int moving = 0;
  for (auto* a : agents) moving += glm::length(a->velocity()) > 0.1f;
  state.counters["moving"] = moving;
}
BENCHMARK(BM_CrowdUpdate200AgentsThreeLanes)->Unit(benchmark::kMicrosecond);

}  // namespace
