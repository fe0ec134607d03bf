// The unit models of the default contents, checked against what the unit layers need of them
// and played on the forest arena with their catalogue stats.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/assets/bundle.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/battle/audio/audio_manager.h"
#include "game/battle/units/minion.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/services/titan_data.h"
#include "tests/common/match_harness.h"
#include "tests/game/battle/units/unit_models.h"

namespace {

using game::SceneObjectExtensions;
using game::Team;
using match_harness::MatchWorld;
using Side = game::SpawnLocator::SpawnSide;

// The file is parsed on the first call and kept in a function-local static, so the references
// handed out here and by Item stay valid until the program ends.
const game::Json& Catalogue() {
  static const game::Json catalogue = [] {
    std::ifstream in(content_bundles::ContentDir() / "catalog.json");
    return game::Json::parse(in);
  }();
  return catalogue;
}

// The catalogue record of an item ("01-000", "titan_forest").
const game::Json& Item(const std::string& id) {
  // The loop variable has to be a reference: customData is returned by reference into the static
  // catalogue, and with a copied item the caller would be left with a dangling one. The first
  // record with the id wins.
  for (const auto& item : Catalogue().at("items"))
    if (item.at("itemId") == id) return item.at("customData");
  throw std::runtime_error("no catalogue item " + id);
}

// Starts an offline match on the forest arena before each test and loads model templates from the
// content bundles. A failed start is a fatal failure in SetUp, so the test body is then skipped.
class UnitContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = &world_.AddOffline();
    // The arena has to be named before LoadAndPlay, which loads the match with it.
    d_->services->arena = "forest";
    ASSERT_TRUE(world_.LoadAndPlay()) << d_->services->arenaError;
  }
  // The model template of a content ("minions", "forest").
  engine::GameObject* Model(const std::string& group, const std::string& name) {
    std::string error;
    auto bundle = content_bundles::Open("bundles/linux/" + group + "/" + name, &error);
    // EXPECT and a plain return rather than ASSERT, because the fatal macros need a function that
    // returns void. Callers get null and assert on it themselves.
    EXPECT_NE(bundle, nullptr) << error;
    if (!bundle) return nullptr;
    // The fixture keeps the bundle so that it outlives this call, as the returned template is used
    // until the test ends.
    bundles_.push_back(bundle);
    auto request = bundle->LoadAllAssetsAsync();
    // The load is asynchronous, so the world is run until the request reports done, with a limit
    // of 1.0. The cast below gives null when the asset is not a game object.
    world_.RunUntil([&] { return request->isDone; }, 1.0);
    return dynamic_cast<engine::GameObject*>(request->asset());
  }

  MatchWorld world_;
  match_harness::Device* d_ = nullptr;
  std::vector<std::shared_ptr<engine::AssetBundle>> bundles_;
};

TEST_F(UnitContentTest, EveryUnitModelCarriesWhatItsLayersNeed) {
  std::set<std::string> sounds;
  // Collected once for all models and compared with the names of their sound children at the end
  // of the loop.
  for (auto kind : game::AudioManager::kUnitEffectTypes)
    sounds.insert(game::AudioManager::SourceName(kind));
  struct Group {
    const char* group;
    std::vector<std::string> names;
    bool moves;
  };
  // The flag tells which animator parameters a group needs and whether its models must carry a
  // navigation agent; of the three groups, titans stand still.
  const Group groups[] = {
      {"titans", {"forest", "human", "mechanical", "night"}, false},
      {"minions", {"forest", "human", "mechanical", "night"}, true},
      {"monsters", {"01-000", "01-001", "01-006", "02-003", "03-003", "04-001"}, true},
  };
  for (const Group& g : groups)
    for (const std::string& name : g.names) {
      SCOPED_TRACE(std::string(g.group) + "/" + name);
      engine::GameObject* model = Model(g.group, name);
      ASSERT_NE(model, nullptr);
      auto* animator = model->GetComponent<engine::Animator>();
      ASSERT_NE(animator, nullptr);
      std::string error;
      // Loaded from the path the model itself names, so the checks below run on the controller
      // that this model refers to.
      auto controller = d_->engine.Service<engine::AnimationSystem>().LoadController(
          animator->controllerPath(), &error);
      ASSERT_NE(controller, nullptr) << error;
      // The attack clip calls the unit at the start of a swing and at the hit, at the attack
      // speed.
      const engine::AnimatorState* attack = nullptr;
      for (const auto& state : controller->layers().at(0).states)
        if (state.name == "Attack") attack = &state;
      ASSERT_NE(attack, nullptr);
      EXPECT_EQ(attack->speedParameter, controller->FindParameter("AttackSpeed"));
      // A set, so an event placed twice in the clip counts once, while an event calling any third
      // function fails the exact comparison.
      std::set<std::string> events;
      for (const auto& e : attack->clip.events) events.insert(e.functionName);
      EXPECT_EQ(events, (std::set<std::string>{"OnBeginAttack", "OnAttack"}));
      for (const char* p : {"Attack", "Dead", "Victory"})
        EXPECT_GE(controller->FindParameter(p), 0) << p;
      if (g.moves) {
        EXPECT_GE(controller->FindParameter("Move"), 0);
        EXPECT_GE(controller->FindParameter("MoveSpeed"), 0);
      } else {
        EXPECT_GE(controller->FindParameter("AttackSide"), 0);
      }
      // Checked in both directions: a moving unit without an agent fails, and so does a titan with
      // one.
      EXPECT_EQ(model->GetComponent<engine::NavMeshAgent>() != nullptr, g.moves);

      const bool monster = std::string(g.group) == "monsters";
      // Titan and minion models share the short names of the titan lines. "minions/forest" reads
      // minion.combat inside the record "titan_forest", "titans/forest" reads combat of that same
      // record, and "monsters/01-000" reads combat of the record "01-000".
      const std::string id = monster ? name : "titan_" + name;
      const game::Json& combat = std::string(g.group) == "minions"
                                     ? Item(id).at("minion").at("combat")
                                     : Item(id).at("combat");
      if (combat.at("projectile").get<bool>()) {
        EXPECT_NE(SceneObjectExtensions::FindChildWithName(model, "{projectileroot}"), nullptr);
        engine::GameObject* shot = SceneObjectExtensions::FindChildWithName(model, "{projectile}");
        ASSERT_NE(shot, nullptr);
        // A shot is launched only from a template with its visual first and a "{hit}" burst.
        ASSERT_GE(shot->transform()->childCount(), 2);
        // Child 0 is taken as the visual, so a burst placed first would fail here even though the
        // shot has both children.
        EXPECT_NE(shot->transform()->GetChild(0)->gameObject()->name(), "{hit}");
        engine::GameObject* burst = SceneObjectExtensions::FindChildWithName(shot, "{hit}");
        ASSERT_NE(burst, nullptr);
        EXPECT_NE(burst->GetComponent<engine::ParticleSystem>(), nullptr);
      } else {
        // Without a projectile the hit effect hangs under the model itself; with one it is looked
        // for under the shot.
        EXPECT_NE(SceneObjectExtensions::FindChildWithName(model, "{hit}"), nullptr);
      }
      // Every sound child is one the battle audio looks for.
      if (auto* audio = SceneObjectExtensions::FindChildWithName(model, "{audio}"))
        for (int i = 0; i < audio->transform()->childCount(); ++i) {
          // A model without the "{audio}" child passes; only the names of children that exist are
          // checked, so a misspelt sound shows up here.
          const std::string& sound = audio->transform()->GetChild(i)->gameObject()->name();
          EXPECT_TRUE(sounds.count(sound)) << sound;
        }
    }
}

// The four titans are told apart by their colour, in the selector's preview and on the arena.
TEST_F(UnitContentTest, EachTitanLineHasAColourOfItsOwn) {
  std::vector<std::pair<std::string, glm::vec3>> colours;
  for (const char* name : {"forest", "human", "mechanical", "night"}) {
    engine::GameObject* model = Model("titans", name);
    ASSERT_NE(model, nullptr) << name;
    auto* body = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_NE(body, nullptr) << name;
    auto material = body->sharedMaterial();
    ASSERT_TRUE(material && material->HasProperty(engine::Material::kColor)) << name;
    const engine::Color c = material->color();
    // Alpha is left out: two lines that differ only in opacity would not count as different.
    colours.emplace_back(name, glm::vec3(c.r, c.g, c.b));
  }
  // Each pair is compared once, which makes six comparisons for four titans. The distance is taken
  // over red, green and blue together: a difference of 0.1 in all three channels gives about 0.17
  // and fails.
  for (std::size_t i = 0; i < colours.size(); ++i)
    for (std::size_t j = i + 1; j < colours.size(); ++j)
      EXPECT_GT(glm::distance(colours[i].second, colours[j].second), 0.2f)
          << colours[i].first << " and " << colours[j].first << " look alike";
}

TEST_F(UnitContentTest, AForestMinionMarchesAndHitsAtItsCatalogueAttackSpeed) {
  game::TitanData::MinionProfile profile;
  from_json(Item("titan_forest").at("minion"), profile);
  // Init comes after the catalogue values are read, the same order in which
  // unit_models::MinionProfile fills its base values and then calls Init(1).
  profile.Init(1);
  engine::GameObject* model = Model("minions", "forest");
  ASSERT_NE(model, nullptr);
  auto* arena = d_->manager->Arena();
  game::Minion* minion = game::Minion::Spawn(model, arena->GetSpawnLocator(Side::Right, Team::Blue),
                                             d_->client->AllocateViewId(), profile);
  ASSERT_NE(minion, nullptr);
  EXPECT_FLOAT_EQ(minion->Agent()->speed(), profile.MoveSpeed);
  // A sturdy target that does not fight back, ahead on the lane.
  auto still = unit_models::MinionProfile(1000000, 0);
  // One million hit points keep the target alive through the whole count, and zero damage keeps it
  // from hurting the minion. Without an agent it stays where it is put.
  game::Minion* target = game::Minion::Spawn(unit_models::UnitModel("Target", {.agent = false}),
                                             arena->GetSpawnLocator(Side::Center, Team::Red),
                                             d_->client->AllocateViewId(), still);
  // Replaces the place given by the spawn locator, and must happen before the world runs, since
  // the minion's march is measured against this position.
  target->transform()->SetPosition({5.0f, 0.0f, -6.0f});
  // The march is over before counting starts, so walking time does not eat into the ten seconds
  // below.
  ASSERT_TRUE(world_.RunUntil([&] { return minion->TargetInAttackRange(); }, 10.0));
  int hits = 0;
  // The handler holds hits and profile by reference; both are locals of this test and live through
  // the run below.
  target->OnDamageReceived.Add([&](game::BattleUnit*, game::BattleUnit*, float damage, bool) {
    ++hits;
    EXPECT_GE(damage, static_cast<float>(profile.MinDamage));
  });
  // At an attack speed of 0.8, for example, 8 hits are expected and 7 to 9 pass. The tolerance of
  // one covers a swing cut off at either end of the window.
  world_.Run(10.0);
  // The clip lasts 1 s at speed 1: one hit a second times the attack speed.
  EXPECT_NEAR(hits, 10.0 * profile.AttackSpeed, 1.0);
}

}  // namespace
