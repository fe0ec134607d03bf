/*
 * Runs the content start-up from end to end: an embedded backend serves a copy of the repository's
 * contents, a client logs in, the title data is read, and a ContentManager downloads all 30
 * bundles into an empty cache. The title data has to be read before Load, since it holds the
 * catalogue. The shared content checks then open and unload what a match uses.
 */
#include <gtest/gtest.h>

#include "game/battle/content/content_manager.h"
#include "game/game_types.h"
#include "game/services/title_manager.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/embedded_backend.h"
#include "tests/game/battle/content/content_test_support.h"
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
  ASSERT_TRUE(data_test::LogInForContent(client, "content-test"));

  auto seed = nlohmann::ordered_json::parse(data_test::ReadText(content / "title_data.json"));
  std::map<std::string, std::string> titleData;
  // ReadTitleData takes each value as JSON text, so the parsed values are dumped back to strings.
  for (const auto& [k, v] : seed.items()) titleData[k] = v.dump();
  ASSERT_TRUE(game::TitleManager::GetInstance().ReadTitleData(titleData));

  // Polls the client and steps the engine until the condition holds. It gives up after 20 seconds
  // or 20000 frames, and the short sleep leaves time for the network work between frames.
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
  EXPECT_TRUE(console.Has("Updating 30 Assets..."));
  ASSERT_EQ(manager->contents().size(), 30u);
  // Compares key and version pairs, so a bundle fetched at the wrong version fails even when the
  // count is right.
  EXPECT_EQ(content_test::DownloadedPairs(console.lines), content_test::CataloguePairs(*manager));
  content_test::ExpectEverythingCachedAndThePersistentLoaded(*manager);
  content_test::ExpectMatchContentsOpenAndUnload(*manager, pump);
}

}  // namespace
