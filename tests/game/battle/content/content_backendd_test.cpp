// The content catalogue's start-up against a backendd process on a loopback port chosen at run
// time: over several starts that keep the device's bundle cache, each start downloads exactly
// the bundles the cache lacks or holds damaged.
#include <gtest/gtest.h>

#include "game/battle/content/content_manager.h"
#include "game/services/playfab_manager.h"
#include "tests/common/backendd_process.h"
#include "tests/game/battle/content/content_test_support.h"
#include "tests/game/services/services_scene.h"
#include "tests/game/services/services_test_support.h"

namespace {

using content_test::KeyVersions;

class ContentAgainstBackendd : public services_test::ServicesFixture {
 protected:
  // One start of the game on this device: the services' start-up with the content catalogue
  // after them, its addresses coming through the backend connection.
  game::ContentManager* StartUp(const std::string& url) {
    NewEngine();
    console_.lines.clear();
    auto scene =
        services_test::MakeServicesScene([&](game::PlayFabManager& m) { m.backendUrl = url; });
    auto* go = engine::GameObject::Create("Content", scene.manager->transform());
    auto* content = go->AddComponent<game::ContentManager>();
    scene.manager->loaders.emplace_back(content);
    EXPECT_TRUE(PumpUntil([&] { return scene.Loaded(); })) << console_.Dump();
    EXPECT_TRUE(content->IsLoaded());
    return content;
  }
  bool Pump(const std::function<bool()>& done) { return PumpUntil(done); }
};

TEST_F(ContentAgainstBackendd, EachStartDownloadsExactlyWhatTheCacheLacks) {
  testing_support::BackenddProcess server(
      MONSTER_BACKENDD_PATH,
      testing_support::BackenddArgs(root_ / "backendd", MONSTER_BACKEND_CONTENT_DIR));
  ASSERT_GT(server.port(), 0) << server.error();

  // First start: an empty cache, so every content of this platform.
  auto* manager = StartUp(server.url());
  ASSERT_EQ(manager->contents().size(), 30u);
  const KeyVersions all = content_test::CataloguePairs(*manager);
  EXPECT_EQ(content_test::DownloadedPairs(console_.lines), all);
  EXPECT_TRUE(console_.Has("Updating 30 Assets..."));
  for (const auto& [key, version] : all) EXPECT_EQ(key.rfind("bundles/linux/", 0), 0u) << key;
  content_test::ExpectEverythingCachedAndThePersistentLoaded(*manager);

  // Second start with the same cache: nothing.
  manager = StartUp(server.url());
  EXPECT_TRUE(console_.Has("All contents are updated."));
  EXPECT_EQ(content_test::DownloadedPairs(console_.lines), KeyVersions{});
  content_test::ExpectEverythingCachedAndThePersistentLoaded(*manager);

  // Third start: one bundle gone from the cache and a persistent one cut short on the disk; only
  // those two come again, and the damaged persistent one is preloaded from its new copy.
  NewEngine();
  auto& cache = engine::AssetBundleCache::Current();
  const std::pair<std::string, std::uint32_t> removed{"bundles/linux/monsters/01-000", 10001};
  const std::pair<std::string, std::uint32_t> damaged{"bundles/linux/common/common", 10001};
  ASSERT_TRUE(all.count(removed) && all.count(damaged));
  ASSERT_TRUE(std::filesystem::remove(cache.BundlePath(removed.first, removed.second)));
  const auto damagedFile = cache.BundlePath(damaged.first, damaged.second);
  std::filesystem::resize_file(damagedFile, std::filesystem::file_size(damagedFile) / 2);
  manager = StartUp(server.url());
  EXPECT_TRUE(console_.Has("Updating 2 Assets..."));
  EXPECT_TRUE(console_.Has("<" + damaged.first + "> (version 10001) is damaged in the cache"));
  EXPECT_EQ(content_test::DownloadedPairs(console_.lines), (KeyVersions{removed, damaged}));
  content_test::ExpectEverythingCachedAndThePersistentLoaded(*manager);

  content_test::ExpectMatchContentsOpenAndUnload(
      *manager, [this](const std::function<bool()>& done) { return Pump(done); });
  // The engine's kept-alive connections go first, so backendd stops without waiting them out.
  engine_.reset();
}

}  // namespace
