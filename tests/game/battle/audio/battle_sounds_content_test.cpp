// The default contents' sounds: every unit model carries its sound sources under "{audio}"
// with the names the game looks for, and each source's clip resolves from the built-in clip list
// with a length.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "game/battle/audio/audio_manager.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/game_types.h"
#include "tests/common/test_dir.h"
#include "tests/game/data/data_test_support.h"

namespace {

namespace fs = std::filesystem;

// Sources found under the object's "{audio}" by the game's own names, with a playable clip.
int PlayableSources(engine::GameObject* owner, const std::vector<std::string>& names,
                    const std::string& what) {
  engine::GameObject* root = game::SceneObjectExtensions::FindChildWithName(owner, "{audio}");
  EXPECT_NE(root, nullptr) << what;
  if (!root) return 0;
  int found = 0;
  for (const std::string& name : names) {
    engine::GameObject* child = game::SceneObjectExtensions::FindChildWithName(root, name);
    auto* source = child ? child->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) continue;
    ++found;
    EXPECT_NE(source->clip(), nullptr) << what << " " << name;
    if (source->clip()) {
      EXPECT_GT(source->clip()->length(), 0.0f) << what << " " << name;
    }
  }
  return found;
}

TEST(BattleSoundsContent, UnitModelsCarryTheirSoundsWithClips) {
  engine::EngineDef def;
  def.assetsPath = data_test::RepoAssets().string();
  def.persistentDataPath = testing_support::TestDir().string();
  engine::Engine engine(def);
  game::RegisterAllTypes();
  int errors = 0;
  const auto token = engine::Debug::OnMessage().Add(
      [&](const std::string&, engine::LogType t, const engine::Object*) {
        if (t != engine::LogType::Log) ++errors;
      });

  std::vector<std::string> unitNames;
  for (auto type : game::AudioManager::kUnitEffectTypes)
    unitNames.push_back(game::AudioManager::SourceName(type));
  const fs::path bundles = data_test::RepoRoot() / "content" / "bundles";
  int models = 0;
  for (const char* group : {"minions", "monsters", "titans"}) {
    for (const auto& folder : fs::directory_iterator(bundles / group)) {
      const std::string name = folder.path().filename().string();
      engine::Resources::Database().AddRoot(folder.path().string());
      engine::GameObject* model =
          engine::Resources::Load(std::string("models/") + group + "/" + name);
      ASSERT_NE(model, nullptr) << group << "/" << name;
      // Spawn, attack, hit and defeat at least; a kind without a source is silent.
      EXPECT_GE(PlayableSources(model, unitNames, name), 4) << group << "/" << name;
      engine::Resources::Database().RemoveRoot(folder.path().string());
      ++models;
    }
  }
  EXPECT_EQ(models, 26);
  engine::Debug::OnMessage().Remove(token);
  EXPECT_EQ(errors, 0);
}

}  // namespace
