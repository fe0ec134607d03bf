#pragma once
// An offline match in play with units placed by hand (they do not move or attack on their
// own), projectile templates made in code, and launches as every launcher does them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_manager.h"
#include "game/battle/arena/hit_particles.h"
#include "game/battle/projectiles/projectile.h"
#include "game/battle/units/typed_unit.h"
#include "game/services/unit_profile.h"
#include "tests/common/match_harness.h"

namespace projectile_test {

using game::Team;
using Side = game::SpawnLocator::SpawnSide;

// A minion stand-in: a unit that is neither a monster nor a titan.
class TestMinion : public game::TypedUnit<game::UnitProfile> {
 public:
  TestMinion() = default;
  TestMinion(const TestMinion& o) : ProfiledUnit(o) {}
  float CalculateHeight() const override { return 1.0f; }
};

class ProjectileTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = match_harness::MatchWorld::kFrame;

  void SetUp() override {
    d_ = &world_.AddOffline();
    ASSERT_TRUE(world_.LoadAndPlay());
  }

  // A monster of the team at `at` (its body: a trigger capsule of radius 1, height 2).
  game::Monster* Spawn(Team team, const std::string& code, glm::vec3 at) {
    game::MonsterController* c = d_->manager->GetMonsterController(team, code);
    c->Spawn(d_->Arena()->GetSpawnLocator(Side::Center, team), d_->client->AllocateViewId(), 0.0f);
    world_.Frame();
    game::Monster* m = c->GetMonster();
    if (!m) return nullptr;
    m->transform()->SetPosition(at);
    return m;
  }
  TestMinion* SpawnMinion(Team team, glm::vec3 at, int hitPoints = 50) {
    auto* go = engine::GameObject::Create("Minion");
    go->transform()->SetPosition(at);
    game::UnitProfile p;
    p.combat.BaseHitPoints = hitPoints;
    p.combat.SightRange = 1.0f;
    p.Init(1);
    auto* minion = go->AddComponent<TestMinion>();
    minion->Init(team, p, nullptr, d_->client->AllocateViewId());
    return minion;
  }

  // A template: the visual first, then "{hit}" with a burst of `burst` seconds (none: no
  // particle system). Area kinds get a kinematic body and a trigger sphere of `trigger` radius.
  engine::GameObject* Template(float burst = 0.5f, float trigger = 0.0f, bool hit = true) {
    auto* root = engine::GameObject::Create("Projectile Template");
    engine::GameObject::Create("Visual", root->transform());
    if (hit) {
      auto* h = engine::GameObject::Create("{hit}", root->transform());
      if (burst > 0.0f) {
        auto* ps = h->AddComponent<engine::ParticleSystem>();
        ps->loop = false;
        ps->playOnAwake = false;
        ps->duration = burst * 0.5f;
        ps->startLifetime = burst * 0.5f;
      }
    }
    if (trigger > 0.0f) {
      auto* body = root->AddComponent<engine::Rigidbody>();
      body->SetIsKinematic(true);
      auto* sphere = root->AddComponent<engine::SphereCollider>();
      sphere->SetRadius(trigger);
      sphere->SetIsTrigger(true);
    }
    root->SetActive(false);
    templates_.emplace_back(root);
    return root;
  }

  // Cloned under `parent` (the caster when null), placed, then Init.
  template <class T>
  T* Launch(engine::GameObject* templ, game::BattleUnit* caster, game::BattleUnit* target,
            const game::ProjectileData& data, glm::vec3 at, engine::GameObject* parent = nullptr) {
    T* p = game::Projectile::Launch<T>(templ, parent ? parent : caster->gameObject(), at);
    if (p) p->Init(caster, target, data);
    return p;
  }

  static game::ProjectileData Shot(float speed, float damage, float splash = 0.0f) {
    return game::ProjectileData(false, speed, damage, false, splash, 0.0f, 0.0f, false);
  }
  // speed, damage, splash, range, duration as a skill gives them.
  static game::ProjectileData Skill(float speed, float damage, float splash, float range,
                                    float duration, bool rotate = false) {
    return game::ProjectileData(true, speed, damage, false, splash, range, duration, rotate);
  }

  void Run(double seconds) { world_.Run(seconds); }
  void Frame() { world_.Frame(); }

  static std::size_t Live(auto kind) {
    return engine::FindObjectsOfType<std::remove_pointer_t<decltype(kind)>>(true).size();
  }
  static std::size_t Projectiles() { return Live(static_cast<game::Projectile*>(nullptr)); }
  // Hit effects: all of them, or only the bursts playing where a hit landed.
  static std::size_t Bursts(bool playingOnly = false) {
    std::size_t n = 0;
    for (auto* h : engine::FindObjectsOfType<game::HitParticles>(true))
      n += !playingOnly || h->Playing();
    return n;
  }
  // The unload as the match does it, 2 s of real time after leaving.
  void LeaveMatch() {
    d_->manager->FinishGame();
    Run(2.5);
  }

  match_harness::MatchWorld world_;
  match_harness::Device* d_ = nullptr;
  std::vector<engine::Ref<engine::GameObject>> templates_;
};

}  // namespace projectile_test
