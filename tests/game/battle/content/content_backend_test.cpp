#include <gtest/gtest.h>

#include "engine/assets/scene_manager.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/content/content_manager.h"
#include "game/battle/content/model_content.h"
#include "game/battle/content/shared_assets.h"
#include "game/data/content_url_service.h"
#include "game/game_types.h"
#include "game/services/title_manager.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/embedded_backend.h"
#include "tests/game/data/data_test_support.h"

namespace {

// The whole road with the default contents: the embedded backend hands out addresses on its
// loopback port, the catalogue downloads and checks every bundle the build made, and the
// contents open from the cache.
TEST(ContentBackend, DefaultContentsComeFromTheEmbeddedBackendAndOpen) {
  const auto root = testing_support::TestDir();
  const auto content = root / "content";
  std::filesystem::copy(data_test::RepoRoot() / "content/backend", content,
                        std::filesystem::copy_options::recursive);
  data_test::Console console;
  backend::EmbeddedBackendDef def;
  def.dataDir = root / "backend";
  def.contentDir = content;
  backend::EmbeddedBackend embedded(def);
  engine::EngineDef engineDef;
  engineDef.assetsPath = (root / "assets").string();
  engineDef.persistentDataPath = (root / "persistent").string();
  std::filesystem::create_directories(root / "assets");
  engine::Engine engine(engineDef);
  game::RegisterAllTypes();

  backend::BackendClient client(embedded.transport());
  bool loggedIn = false;
  client.LoginWithDeviceId(
      {"content-test"}, [&](const auto&) { loggedIn = true; }, nullptr);
  client.Poll();
  ASSERT_TRUE(loggedIn);
  game::ContentUrlService::Current().UseBackend(client);

  auto seed = nlohmann::ordered_json::parse(data_test::ReadText(content / "title_data.json"));
  std::map<std::string, std::string> titleData;
  for (const auto& [k, v] : seed.items()) titleData[k] = v.dump();
  ASSERT_TRUE(game::TitleManager::GetInstance().ReadTitleData(titleData));

  auto pump = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = 0; frame < 20000; ++frame) {
      client.Poll();
      engine.Step(1.0f / 60.0f);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
  };

  auto* manager = engine::GameObject::Create("Content")->AddComponent<game::ContentManager>();
  manager->Load();
  ASSERT_TRUE(pump([&] { return manager->IsLoaded(); }));
  EXPECT_TRUE(manager->DownloadErrors().empty()) << manager->DownloadErrors().begin()->first << ": "
                                                 << manager->DownloadErrors().begin()->second;
  EXPECT_TRUE(console.Has("Updating 30 Assets..."));
  ASSERT_EQ(manager->contents().size(), 30u);
  for (const auto& c : manager->contents()) EXPECT_TRUE(c->IsCached()) << c->AssetKey();
  EXPECT_TRUE(manager->GetContent<game::EggModel>("common")->IsLoaded());

  auto* arena = manager->GetContent<game::ArenaScene>("forest");
  auto* monster = manager->GetContent<game::MonsterModel>("02-003");
  ASSERT_TRUE(arena && monster);
  int done = 0;
  arena->OnLoadCompleted().Add([&](game::ILoader*) { ++done; });
  monster->OnLoadCompleted().Add([&](game::ILoader*) { ++done; });
  arena->Load();
  monster->Load();
  ASSERT_TRUE(pump([&] { return done == 2; }));
  ASSERT_TRUE(arena->IsLoaded()) << arena->LoadFailure();
  ASSERT_TRUE(monster->IsLoaded()) << monster->LoadFailure();
  EXPECT_NE(arena->Material(), nullptr);
  EXPECT_NE(arena->Params(), nullptr);
  EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Blue Team").size(), 6u);
  auto* unit = monster->Instantiate({0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(unit, nullptr);
  for (const char* child : {"{audio}", "{hit}", "{projectileroot}", "{skill}"})
    EXPECT_NE(unit->transform()->Find(child), nullptr) << child;

  manager->UnloadContents();
  pump([&] { return engine::SceneManager::GetSceneByName("forest") == nullptr; });
  EXPECT_EQ(engine::SceneManager::GetSceneByName("forest"), nullptr);
  EXPECT_FALSE(monster->IsLoaded());
  EXPECT_TRUE(manager->GetContent<game::SharedAssets>("common")->IsLoaded());
}

}  // namespace
