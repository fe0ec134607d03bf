/*
 * Tests how battle contents are created from catalogue metadata, loaded from the asset bundle
 * cache, and unloaded. Most tests build one content from a group and an entry, store a small
 * generated bundle under its exact key and version, start the load, and step the engine until the
 * completion event arrives. The engine, console capture and cache come from the fixture, while
 * render settings and the scene list are reached through static calls. Arena tests also need the
 * title data read before the load, because the arena takes its parameters from there.
 */
#include "game/battle/content/content.h"

#include <gtest/gtest.h>

#include "engine/assets/scene_manager.h"
#include "engine/render/render_settings.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/content/model_content.h"
#include "game/battle/content/shared_assets.h"
#include "tests/game/battle/content/content_test_support.h"

namespace {

using content_test::ArenaBundle;
using content_test::ModelBundle;

game::ContentMetadataGroup Group(std::string name, std::string path, std::uint32_t global,
                                 bool preload = false) {
  game::ContentMetadataGroup g;
  g.Name = std::move(name);
  g.Path = std::move(path);
  g.GlobalVersion = global;
  g.Preload = preload;
  return g;
}

class ContentTest : public content_test::ContentFixture {
 protected:
  // The group name picks the class that Create returns, so T has to match it. The key has the
  // group written in as text: "monsters" and "01-000" give "bundles/linux/monsters/01-000". A
  // wrong T only records a failure and returns null.
  template <class T>
  std::shared_ptr<T> Make(const std::string& group, const std::string& name, bool preload = false) {
    auto c = game::Content::Create(Group(group, "bundles/{0}/" + group + "/{1}", 0, preload),
                                   {name, 1, false});
    auto typed = std::dynamic_pointer_cast<T>(c);
    EXPECT_TRUE(typed) << group;
    return typed;
  }
  // Loads and waits for the completion event; returns how often it came.
  int LoadAndWait(game::Content& c) {
    int completions = 0;
    // Subscribes before loading, for content that is not loaded yet. On loaded content Add calls
    // back at once, which would add one to the count.
    auto token = c.OnLoadCompleted().Add([&](game::ILoader*) { ++completions; });
    c.Load();
    EXPECT_TRUE(Pump([&] { return completions > 0; }));
    for (int i = 0; i < 5; ++i) engine_.Step(1.0f / 60.0f);  // a second completion would show
    // The callback holds a reference to a local counter, so it must be gone before this function
    // returns.
    c.OnLoadCompleted().Remove(token);
    return completions;
  }
};

TEST_F(ContentTest, InitWorksOutKeyVersionPersistenceAndClass) {
  struct Case {
    const char* group;
    std::uint32_t global, version;
    bool groupPreload, entryPreload;
    std::uint32_t expectVersion;
    bool expectPersistent;
  };
  // The expected version is (global + 1) * 10000 + version: 2 and 3 give 30003, and 0 and 0 give
  // 10000. Either preload flag alone makes the content persistent.
  const Case cases[] = {
      {"monsters", 2, 3, false, false, 30003, false},
      {"monsters", 0, 0, false, false, 10000, false},
      {"eggs", 0, 1, true, false, 10001, true},
      {"titans", 1, 1, false, true, 20001, true},
  };
  for (const auto& c : cases) {
    auto content = game::Content::Create(Group(c.group, "models/{0}/{1}", c.global, c.groupPreload),
                                         {"01-000", c.version, c.entryPreload});
    ASSERT_TRUE(content) << c.group;
    EXPECT_EQ(content->AssetKey(), "models/linux/01-000");
    EXPECT_EQ(content->Version(), c.expectVersion) << c.group;
    EXPECT_EQ(content->Persistent(), c.expectPersistent) << c.group;
    EXPECT_STREQ(content->ContentDataGroup(), c.group);
  }
  // A group name with no content class yields null instead of a generic content.
  EXPECT_FALSE(game::Content::Create(Group("weapons", "{1}", 0), {"x", 1, false}));
  EXPECT_TRUE(std::dynamic_pointer_cast<game::ArenaScene>(
      game::Content::Create(Group("arenas", "{1}", 0), {"forest", 1, false})));
  EXPECT_TRUE(std::dynamic_pointer_cast<game::SharedAssets>(
      game::Content::Create(Group("common", "{1}", 0), {"common", 1, false})));
}

TEST_F(ContentTest, ModelLoadsFromCacheInstantiatesAndOverlappingLoadsJoin) {
  auto model = Make<game::MonsterModel>("monsters", "01-000");
  // The stored version must equal the content's own: global 0 and entry version 1 give 10001.
  Cache(model->AssetKey(), ModelBundle("monsters", "01-000", 10001), 10001);

  int completions = 0;
  model->OnLoadCompleted().Add([&](game::ILoader*) { ++completions; });
  model->Load();
  model->Load();  // a second load while the first runs joins it
  ASSERT_TRUE(Pump([&] { return completions > 0; }));
  for (int i = 0; i < 5; ++i) engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(model->IsLoaded());
  ASSERT_NE(model->ModelSource(), nullptr);
  EXPECT_EQ(model->ModelSource()->name(), "01-000");

  auto* a = model->Instantiate({1, 2, 3}, glm::quat(1, 0, 0, 0));
  auto* b = model->Instantiate({4, 5, 6}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
  // The "{hit}" child comes from the template inside the bundle, so finding it shows that children
  // are copied too.
  EXPECT_NE(a->transform()->Find("{hit}"), nullptr);

  // Loaded: a late subscriber is called at once, and Load completes a frame later without
  // opening anything.
  int late = 0;
  // Two late subscribers show that each one is called, not just the first.
  model->OnLoadCompleted().Add([&](game::ILoader*) { ++late; });
  model->OnLoadCompleted().Add([&](game::ILoader*) { ++late; });
  EXPECT_EQ(late, 2);
  model->Load();
  engine_.Step(1.0f / 60.0f);
  engine_.Step(1.0f / 60.0f);
  // One completion from the joined loads plus one from loading again while loaded.
  EXPECT_EQ(completions, 2);

  model->Unload();
  EXPECT_FALSE(model->IsLoaded());
  EXPECT_EQ(model->ModelSource(), nullptr);
  EXPECT_FALSE(cache().FindOpen(model->AssetKey(), 10001));
}

TEST_F(ContentTest, MissingBundleCompletesUnloadedWithTheKeyNamed) {
  auto model = Make<game::MonsterModel>("monsters", "01-005");
  // Nothing was cached under this key. Completion still comes exactly once, so code waiting on the
  // event does not hang on a failure.
  EXPECT_EQ(LoadAndWait(*model), 1);
  EXPECT_FALSE(model->IsLoaded());
  EXPECT_TRUE(console_.Has("Couldn't find content: bundles/linux/monsters/01-005"));
  EXPECT_FALSE(model->LoadFailure().empty());
}

TEST_F(ContentTest, PersistentContentStaysLoadedOnUnload) {
  auto egg = Make<game::EggModel>("eggs", "common", /*preload=*/true);
  Cache(egg->AssetKey(), ModelBundle("eggs", "common", 10001), 10001);
  LoadAndWait(*egg);
  ASSERT_TRUE(egg->IsLoaded());
  // For persistent content Unload changes nothing: the model source stays usable.
  egg->Unload();
  EXPECT_TRUE(egg->IsLoaded());
  EXPECT_NE(egg->ModelSource(), nullptr);
}

TEST_F(ContentTest, ArenaOpensAdditivelyWithItsLightingAndGivesTheLightBackAtUnload) {
  SetTitleData();
  auto arena = Make<game::ArenaScene>("arenas", "forest");
  Cache(arena->AssetKey(), ArenaBundle("forest", 10001), 10001);
  // Flat mode and these values differ from the Trilight mode the arena applies, so the checks
  // after the unload can tell restored settings from leftover ones.
  engine::RenderSettings::SetAmbientMode(engine::AmbientMode::Flat);
  engine::RenderSettings::SetAmbientSkyColor({0.1f, 0.2f, 0.3f, 1.0f});
  engine::RenderSettings::SetAmbientIntensity(0.5f);

  LoadAndWait(*arena);
  ASSERT_TRUE(arena->IsLoaded()) << arena->LoadFailure() << "\n"
                                 << ::testing::PrintToString(console_.errors);
  EXPECT_NE(engine::SceneManager::GetSceneByName("forest"), nullptr);
  // The ground and the two team markers.
  EXPECT_EQ(arena->RootObjects().size(), 3u);
  EXPECT_NE(arena->Material(), nullptr);
  ASSERT_NE(arena->Params(), nullptr);
  EXPECT_EQ(arena->Params()->MonsterProfile.Level, 1);
  EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Trilight);
  const auto& lighting = arena->Params()->Lighting;
  EXPECT_EQ(engine::RenderSettings::ambientSkyColor(), lighting.SkyColor);
  EXPECT_EQ(engine::RenderSettings::ambientGroundColor(), lighting.GroundColor);
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity(), lighting.IndirectIntensity);

  arena->Unload();
  // The scene's removal is checked only after a frame has run.
  engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("forest"), nullptr);
  EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Flat);
  EXPECT_EQ(engine::RenderSettings::ambientSkyColor(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity(), 0.5f);

  // It can be loaded again after an unload.
  LoadAndWait(*arena);
  // Nothing was stored again, so the unload closed the bundle but left its cached copy in place.
  EXPECT_TRUE(arena->IsLoaded());
}

TEST_F(ContentTest, ArenaWithoutItsRecordOrSceneFailsToLoadAndLeavesNothingOpen) {
  SetTitleData();
  auto unknown = Make<game::ArenaScene>("arenas", "swamp");  // no "arenaParams" record
  // The bundle itself is a proper scene, so the missing record alone makes this load fail.
  Cache(unknown->AssetKey(), ArenaBundle("swamp", 10001), 10001);
  LoadAndWait(*unknown);
  EXPECT_FALSE(unknown->IsLoaded());
  EXPECT_TRUE(console_.Has("ArenaParams could not be found for \"swamp\" Arena"));
  engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("swamp"), nullptr);
  EXPECT_FALSE(cache().FindOpen(unknown->AssetKey(), 10001));

  auto notScene = Make<game::ArenaScene>("arenas", "desert");
  // The reverse case: the bundle opens, but it is of the "assets" kind and holds a model where a
  // scene is expected.
  Cache(notScene->AssetKey(), ModelBundle("arenas", "desert", 10001), 10001);
  LoadAndWait(*notScene);
  EXPECT_FALSE(notScene->IsLoaded());
  EXPECT_TRUE(
      console_.Has("Can't load ArenaScene Content. bundles/linux/arenas/desert is not a "
                   "scene bundle."));
}

}  // namespace
