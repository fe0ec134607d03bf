// Projectiles in an offline match in play:
// - the trigger pass (the physics world's pass with its enter, stay and exit dispatch) over 60
//   unit capsules (each unit's own trigger body), 10 damage areas and two rings of three orbiting
//   spheres, the rings turning between passes so that pairs start and end; beside it the bare walk
//   that reads every collider's world bounds once;
// - the per-frame step of 20 live projectiles of mixed kinds (homing, wave, area, flame,
//   rotating, freeze); beside it the bare loop reading their positions.
// Both report heap allocations per frame.
#include <benchmark/benchmark.h>

#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/foundation/alloc_counter.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/battle/projectiles/area_projectiles.h"
#include "game/battle/projectiles/flying_projectiles.h"
#include "game/battle/projectiles/status_projectiles.h"
#include "tests/common/match_harness.h"

namespace {

using match_harness::MatchWorld;
using match_harness::TestMonster;
// The measured passes use the same time step as the harness's own frames.
constexpr float kFrame = MatchWorld::kFrame;

// Common ground of both scenes: an offline match in play with 60 units. A derived scene's
// constructor runs after this one, so it can index units right away.
struct Arena {
  Arena() {
    d = &world.AddOffline("bench");
    world.LoadAndPlay();
    d->Use();
    auto profile = match_harness::TestMonsterData("01-000")->Profile;
    for (int i = 0; i < 60; ++i) {
      auto* go = engine::GameObject::Create("Unit");
      // Rows of 12, 3 apart both ways: unit 0 is at x -18, z -12, unit 14 (column 2, row 1) at x
      // -12, z -9, and unit 59 at x 15, z 0.
      go->transform()->SetPosition({-18.0f + 3.0f * static_cast<float>(i % 12), 0.0f,
                                    -12.0f + 3.0f * static_cast<float>(i / 12)});
      auto* unit = go->AddComponent<TestMonster>();
      // Teams alternate by index. As a row holds 12 units, an even number, neighbours in a row are
      // opponents while a whole column belongs to one team.
      unit->Init(i % 2 == 0 ? game::Team::Blue : game::Team::Red, profile, nullptr,
                 d->client->AllocateViewId());
      units.push_back(unit);
    }
  }
  // A positive trigger puts one sphere trigger on the root; spheres puts three small ones under
  // Visual. With 0 and false the template has no collider and no rigidbody.
  engine::GameObject* Template(float trigger, bool spheres) {
    auto* root = engine::GameObject::Create("Template");
    auto* visual = engine::GameObject::Create("Visual", root->transform());
    auto* hit = engine::GameObject::Create("{hit}", root->transform());
    hit->AddComponent<engine::ParticleSystem>()->loop = false;
    // One kinematic body on the root covers both kinds of trigger; kinematic means that forces do
    // not move it.
    if (trigger > 0.0f || spheres) root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    if (trigger > 0.0f) {
      auto* s = root->AddComponent<engine::SphereCollider>();
      s->SetRadius(trigger);
      s->SetIsTrigger(true);
    }
    if (spheres)
      for (int i = 0; i < 3; ++i) {
        auto* ball = engine::GameObject::Create("Sphere", visual->transform());
        // The angles are 0, 120 and 240 degrees on a circle of radius 2.5. For i = 1 the sphere
        // sits at about x -1.25, z 2.17.
        const float a = glm::radians(120.0f * static_cast<float>(i));
        ball->transform()->SetLocalPosition({2.5f * std::cos(a), 0.0f, 2.5f * std::sin(a)});
        auto* c = ball->AddComponent<engine::SphereCollider>();
        c->SetRadius(0.6f);
        c->SetIsTrigger(true);
      }
    // Switched off last, so the template itself takes no part in the scene; one template serves
    // many launches.
    root->SetActive(false);
    return root;
  }
  template <class T>
  T* Launch(engine::GameObject* templ, game::BattleUnit* caster, game::BattleUnit* target,
            const game::ProjectileData& data, glm::vec3 at) {
    // Launch creates the projectile at the given place, and Init then gives it caster, target and
    // data. The target may be null for kinds that need none.
    T* p = game::Projectile::Launch<T>(templ, caster->gameObject(), at);
    p->Init(caster, target, data);
    projectiles.push_back(p);
    return p;
  }
  // Speed is the only value the callers vary. None of them passes a range, so it stays 1.0 for
  // both scenes.
  static game::ProjectileData Long(float speed, float range = 1.0f) {
    return game::ProjectileData(true, speed, 0.0f, false, 0.5f, range, 1e6f, true);
  }

  // Declared before the pointers below, which refer to objects living in this match; it has to
  // outlive their use.
  MatchWorld world;
  match_harness::Device* d = nullptr;
  std::vector<TestMonster*> units;
  std::vector<game::Projectile*> projectiles;
};

struct TriggerScene : Arena {
  TriggerScene() {
    engine::GameObject* area = Template(2.5f, false);
    // Casters are units 0, 6, up to 54, and the areas are centred on units 3, 9, up to 57. The
    // second area, for example, belongs to unit 6 and lies on unit 9 at x 9, z -12.
    for (int i = 0; i < 10; ++i)
      Launch<game::AreaDamageProjectile>(area, units[static_cast<std::size_t>(i) * 6], nullptr,
                                         Long(1e6f),
                                         units[static_cast<std::size_t>(i) * 6 + 3]->Position());
    engine::GameObject* ring = Template(0.0f, true);
    // The rings sit on units 20 (x 6, z -9) and 37 (x -15, z -3), far enough apart not to touch
    // each other. One index is even and the other odd, so their casters are of opposite teams.
    for (int i = 0; i < 2; ++i) {
      auto* r = Launch<game::RotatingProjectile>(
          ring, units[static_cast<std::size_t>(20 + i * 17)], nullptr, Long(0.0f),
          units[static_cast<std::size_t>(20 + i * 17)]->CenterPosition());
      // With speed 0 the ring gets its turning from BM_TriggerPass, which rotates this transform.
      rings.push_back(r->Sphere()->transform());
    }
    world.Run(0.5);  // growth done, pairs settled
  }
  std::vector<engine::Transform*> rings;
};

void BM_TriggerPass(benchmark::State& state) {
  TriggerScene scene;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  std::size_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    // Six degrees per pass: with spheres 120 degrees apart, the arrangement repeats every 20
    // passes. The rotation is inside the timing but before the allocation count is read.
    for (engine::Transform* r : scene.rings) r->Rotate({0.0f, 6.0f, 0.0f}, true);
    const std::size_t before = bench_support::AllocationCount();
    // Called directly and not through a whole frame, so units and projectiles do not step between
    // passes.
    physics.OnPhysics(kFrame);
    allocations += bench_support::AllocationCount() - before;
    ++frames;
  }
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  // The max keeps the divisor at 1 or more, even if no frame was run.
  state.counters["allocs/frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_TriggerPass)->Unit(benchmark::kMicrosecond);

// The floor under any pass over these colliders: each one's world bounds, read once.
void BM_BareColliderWalk(benchmark::State& state) {
  TriggerScene scene;
  std::vector<engine::Collider*> colliders;
  // The search for colliders happens once, before the loop, so that only the reading of bounds is
  // timed.
  for (auto* c : engine::FindObjectsOfType<engine::Collider>()) colliders.push_back(c);
  for (auto _ : state) {
    float sum = 0.0f;
    for (engine::Collider* c : colliders) sum += c->bounds().center.x;
    // Without a use of the sum the compiler could remove the walk.
    benchmark::DoNotOptimize(sum);
  }
  state.counters["colliders"] = static_cast<double>(colliders.size());
}
BENCHMARK(BM_BareColliderWalk)->Unit(benchmark::kMicrosecond);

// Launches 20 projectiles from units 0 to 19, going round six kinds in turn. The tiny speeds and
// large values keep them in play while they are measured.
struct MixedScene : Arena {
  MixedScene() {
    engine::GameObject* shot = Template(0.0f, false);
    engine::GameObject* area = Template(1.0f, false);
    engine::GameObject* ring = Template(0.0f, true);
    // Unit 59, in the last row, is the target of the kinds that need one; the casters stand in the
    // first two rows.
    TestMonster* far = units.back();
    for (int i = 0; i < 20; ++i) {
      game::BattleUnit* caster = units[static_cast<std::size_t>(i)];
      const glm::vec3 at = caster->CenterPosition();
      // 20 is not a multiple of 6: remainders 0 and 1 come up four times each, the other four
      // kinds three times each.
      switch (i % 6) {
        case 0:  // homing, too slow to arrive while measured
          Launch<game::SingleTargetProjectile>(shot, caster, far, Long(1e-6f), at);
          break;
        case 1:
          Launch<game::WaveProjectile>(shot, caster, nullptr, Long(1e-6f), at);
          break;
        case 2:
          Launch<game::AreaDamageProjectile>(area, caster, nullptr, Long(1e6f), at);
          break;
        case 3:
          Launch<game::FlamethrowerProjectile>(area, caster, nullptr, Long(1e6f), at);
          break;
        case 4:
          // Unlike the rings of TriggerScene, these have a speed of their own and turn as they are
          // stepped.
          Launch<game::RotatingProjectile>(ring, caster, far, Long(90.0f), at);
          break;
        default:
          // Placed at its target and not at its caster, with speed 0.
          Launch<game::FreezeProjectile>(shot, caster, far, Long(0.0f), far->Position());
          break;
      }
    }
    world.Run(0.1);
  }
};

void BM_ProjectileStep(benchmark::State& state) {
  MixedScene scene;
  std::size_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::size_t before = bench_support::AllocationCount();
    // These are raw pointers and nothing removes an entry from the list, so a change to the launch
    // data must keep all 20 projectiles alive to the end of the run.
    for (game::Projectile* p : scene.projectiles) p->Step(kFrame);
    allocations += bench_support::AllocationCount() - before;
    ++frames;
  }
  state.counters["projectiles"] = static_cast<double>(scene.projectiles.size());
  state.counters["allocs/frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_ProjectileStep)->Unit(benchmark::kMicrosecond);

void BM_BareProjectileLoop(benchmark::State& state) {
  MixedScene scene;
  for (auto _ : state) {
    // Visits the same list in the same order as BM_ProjectileStep, so the difference between the
    // two is the cost of Step.
    float sum = 0.0f;
    for (game::Projectile* p : scene.projectiles) sum += p->transform()->position().x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BareProjectileLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
