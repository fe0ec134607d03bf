#pragma once
// Skill tests: matches whose armies are monsters of their own skill classes, made from the
// committed content models with their catalogue records. In the offline fixture the models
// lose their navigation agent and animator, so the monsters stand where a test puts them and
// attack only when it says; scene units (plain test monsters, minions, a gem guardian) are
// placed by hand around them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/bundle.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/units/gem_guardian.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/monster_controller.h"
#include "game/services/monster_data.h"
#include "tests/common/content_bundles.h"
#include "tests/common/match_harness.h"
#include "tests/game/battle/units/unit_models.h"

namespace skill_test {

using game::Team;
using Side = game::SpawnLocator::SpawnSide;

// The catalogue record of a monster code.
inline const game::Json& CatalogueItem(const std::string& id) {
  static const game::Json catalogue = [] {
    std::ifstream in(content_bundles::ContentDir() / "catalog.json");
    return game::Json::parse(in);
  }();
  for (const auto& item : catalogue.at("items"))
    if (item.at("itemId") == id) return item.at("customData");
  throw std::runtime_error("no catalogue item " + id);
}

inline std::unique_ptr<game::MonsterData> CatalogueMonster(const std::string& code) {
  auto data = std::make_unique<game::MonsterData>();
  from_json(CatalogueItem(code), data->Profile);
  data->Profile.Init(1);
  return data;
}

// Loads the model templates of the army's codes from their committed bundles and gives the
// device the catalogue records of both sides; with `standing` each template is a copy without
// agent and animator.
class ArmyModels {
 public:
  bool Load(match_harness::MatchWorld& world, match_harness::Device& device,
            const std::vector<std::string>& codes, bool standing) {
    device.Use();
    device.services->skillClasses = true;
    device.services->army = codes;
    for (const std::string& code : codes) {
      std::string error;
      auto bundle = content_bundles::Open("bundles/linux/monsters/" + code, &error);
      if (!bundle) {
        ADD_FAILURE() << error;
        return false;
      }
      bundles_.push_back(bundle);
      auto request = bundle->LoadAllAssetsAsync();
      world.RunUntil([&] { return request->isDone; }, 1.0);
      auto* model = dynamic_cast<engine::GameObject*>(request->asset());
      if (!model) {
        ADD_FAILURE() << "no model in the bundle of " << code;
        return false;
      }
      if (standing) {
        model = engine::World::Require().Instantiate(model);
        model->SetActive(false);
        if (auto* agent = model->GetComponent<engine::NavMeshAgent>())
          engine::Object::DestroyImmediate(agent);
        if (auto* animator = model->GetComponent<engine::Animator>())
          engine::Object::DestroyImmediate(animator);
        copies_.emplace_back(model);
      }
      device.services->models[code] = engine::Ref<engine::GameObject>(model);
      for (Team team : {Team::Blue, Team::Red})
        device.services->monsters[std::to_string(static_cast<int>(team)) + code] =
            CatalogueMonster(code);
    }
    return true;
  }

 private:
  std::vector<std::shared_ptr<engine::AssetBundle>> bundles_;
  std::vector<engine::Ref<engine::GameObject>> copies_;
};

class SkillTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = match_harness::MatchWorld::kFrame;

  void LoadArmy(const std::vector<std::string>& codes) {
    d_ = &world_.AddOffline();
    ASSERT_TRUE(models_.Load(world_, *d_, codes, true));
    ASSERT_TRUE(world_.LoadAndPlay());
    // Scene units stand and never swing: no agent, no animator.
    auto* model = unit_models::UnitModel("Unit", {.agent = false});
    engine::Object::DestroyImmediate(model->GetComponent<engine::Animator>());
    unitModel_ = engine::Ref<engine::GameObject>(model);
  }

  // The army's monster of that code and team, spawned on the centre lane and put at `at`.
  template <class T = game::Monster>
  T* Spawn(Team team, const std::string& code, glm::vec3 at) {
    game::MonsterController* c = d_->manager->GetMonsterController(team, code);
    if (!c) return nullptr;
    c->Spawn(d_->Arena()->GetSpawnLocator(Side::Center, team), d_->client->AllocateViewId(), 0.0f);
    world_.Frame();
    game::Monster* m = c->GetMonster();
    if (!m) return nullptr;
    m->transform()->SetPosition(at);
    return dynamic_cast<T*>(m);
  }
  // A plain monster of the team in the centre lane's fight group, at `at` with that share of
  // its 200 hit points.
  game::Monster* Unit(Team team, glm::vec3 at, float hitPoints = 1.0f) {
    auto* go = engine::World::Require().Instantiate(unitModel_.Get());
    go->SetActive(true);
    go->transform()->SetPosition(at);
    auto* unit = go->AddComponent<match_harness::TestMonster>();
    auto profile = match_harness::TestMonsterData("00-000")->Profile;
    unit->Init(team, profile, d_->Arena()->GetSpawnLocator(Side::Center, team),
               d_->client->AllocateViewId());
    unit->transform()->SetPosition(at);
    unit->SetCurrentHitPoints(unit->TotalHitPoints() * hitPoints);
    return unit;
  }
  game::Minion* Minion(Team team, glm::vec3 at, int hitPoints = 100) {
    auto* minion =
        game::Minion::Spawn(unitModel_.Get(), d_->Arena()->GetSpawnLocator(Side::Center, team),
                            d_->client->AllocateViewId(), unit_models::MinionProfile(hitPoints, 0));
    if (minion) minion->transform()->SetPosition(at);
    return minion;
  }
  // A gem guardian (neutral) in the centre lane's fight group.
  game::GemGuardian* Guardian(glm::vec3 at, float hitPoints = 1.0f) {
    auto* go = engine::World::Require().Instantiate(unitModel_.Get());
    go->SetActive(true);
    go->transform()->SetPosition(at);
    auto* guardian = go->AddComponent<game::GemGuardian>();
    auto profile = match_harness::TestMonsterData("00-000")->Profile;
    guardian->Init(Team::Neutral, profile, nullptr, d_->client->AllocateViewId());
    guardian->SetFightGroup(
        d_->Arena()->GetFightGroup(d_->Arena()->GetSpawnLocator(Side::Center, Team::Blue)));
    guardian->transform()->SetPosition(at);
    guardian->SetCurrentHitPoints(guardian->TotalHitPoints() * hitPoints);
    return guardian;
  }

  void Run(double seconds) { world_.Run(seconds); }
  void Frame() { world_.Frame(); }
  template <class T>
  static std::size_t Live() {
    return engine::FindObjectsOfType<T>(false).size();
  }

  match_harness::MatchWorld world_;
  match_harness::Device* d_ = nullptr;
  ArmyModels models_;
  engine::Ref<engine::GameObject> unitModel_;
};

}  // namespace skill_test
