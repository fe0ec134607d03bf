/*
 * Writes a small scene as JSON, loads it and pumps the engine until the scene's LoaderManager
 * reports that it is done. Types are registered and config.xml is copied before the scene loads,
 * because its components depend on them. While pumping, the test notes the order in which the
 * loaders finish, then reads one value from each through its singleton.
 */
#include <gtest/gtest.h>

#include "tests/game/data/locale_test_support.h"

#include "engine/assets/scene_manager.h"
#include "game/data/config.h"
#include "game/data/data_types.h"
#include "game/foundation/foundation_types.h"
#include "game/foundation/loader_manager.h"

namespace {

class StartUpSceneTest : public data_test::LocaleFixture {};

// The configuration and the localisation as a start-up scene lists them: the loader manager
// completes once both have, the configuration first.
TEST_F(StartUpSceneTest, LoadsConfigurationThenLocalisation) {
  game::RegisterFoundationTypes();
  game::RegisterDataTypes();
  std::filesystem::copy_file(data_test::RepoAssets() / "config.xml", assets_ / "config.xml");
  // The refs in the manager's list match the ids on the child components, so they point forward to
  // objects described later in the same text.
  data_test::WriteText(assets_ / "scenes/Start.json", R"({
    "name": "Start",
    "roots": [{
      "name": "Managers",
      "components": [{"type": "LoaderManager", "loaders": [{"ref": 1}, {"ref": 2}]}],
      "children": [
        {"name": "Config", "components": [{"type": "Config", "id": 1}]},
        {"name": "Locale", "components": [{"type": "LocaleManager", "id": 2, "forcedCulture": 2}]}
      ]
    }]
  })");
  ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
  std::vector<std::string> order;
  ASSERT_TRUE(data_test::PumpUntil(engine_, [&] {
    auto* manager = game::LoaderManager::GetInstance();
    if (!manager) return false;
    for (const auto& l : manager->loaders)
      if (l && l->IsLoaded()) {
        std::string name = l->gameObject()->name();
        // The predicate runs on many polls; the search keeps a finished loader from being added
        // again.
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
      }
    // Asked after the loop, so the last loader is noted in the same poll that ends the wait.
    return manager->Loaded();
  })) << (console_.errors.empty() ? "" : console_.errors.back());
  EXPECT_EQ(order, (std::vector<std::string>{"Config", "Locale"}));
  EXPECT_FLOAT_EQ(game::Config::GetInstance()->Var("ui_anim_time").ToFloat(), 0.75f);
  EXPECT_EQ(game::LocaleManager::GetInstance()->GetText("home_play")->ToString(), "Play");
}

}  // namespace
