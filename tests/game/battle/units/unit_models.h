#pragma once
// Unit model templates for tests, built the way content models are: an animator with the
// game's unit controller (attack clip of 1 s, OnBeginAttack at 0.25 s, OnAttack(0) at 0.5 s,
// its speed following "AttackSpeed"), a skinned body, a "{hit}" effect and, for moving units, a
// navigation agent. Profiles in round numbers.
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "game/services/titan_data.h"

namespace unit_models {

struct ModelOptions {
  const char* controller = "animation/unit.json";
  bool agent = true;        // without one the unit stands where it is put (radius 1)
  bool projectile = false;  // the {projectileroot} / {projectile} children
  int hits = 1;             // {hit} children
};

inline engine::GameObject* UnitModel(const std::string& name, ModelOptions o = {}) {
  auto* model = engine::GameObject::Create(name);
  model->SetActive(false);
  auto* body = engine::GameObject::Create("Body", model->transform());
  // Two units high: without an agent the body gives a height of 2 and a radius of 1.
  body->AddComponent<engine::SkinnedMeshRenderer>()->SetLocalBounds(
      engine::Bounds(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.0f, 2.0f, 1.0f)));
  model->AddComponent<engine::Animator>()->SetControllerPath(o.controller);
  if (o.agent) {
    auto* agent = model->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(0.5f);
    agent->SetHeight(2.0f);
  }
  for (int i = 0; i < o.hits; ++i) engine::GameObject::Create("{hit}", model->transform());
  if (o.projectile) {
    auto* root = engine::GameObject::Create("{projectileroot}", model->transform());
    engine::GameObject::Create("{projectile}", root->transform());
  }
  return model;
}

inline game::TitanData::MinionProfile MinionProfile(int hitPoints = 100, int damage = 10,
                                                    float attackSpeed = 1.0f) {
  game::TitanData::MinionProfile p;
  p.combat.BaseHitPoints = hitPoints;
  p.combat.BaseMinDamage = p.combat.BaseMaxDamage = damage;
  p.combat.AttackSpeed = attackSpeed;
  p.combat.MoveSpeed = 3.0f;
  p.combat.AttackRange = 1.0f;
  p.combat.SightRange = 5.0f;
  p.Init(1);
  return p;
}

}  // namespace unit_models
