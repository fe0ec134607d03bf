/*
 * Checks ContentManager against a small catalogue of five bundles and a test server that counts
 * its hits. Tests fill the server and sometimes the cache, then start a manager and pump until it
 * reports loaded, which it does even when downloads fail. What was fetched is judged by the
 * console lines, the server's hits, the cache and DownloadErrors.
 */
#include "game/battle/content/content_manager.h"

#include <gtest/gtest.h>

#include "game/battle/content/model_content.h"
#include "tests/game/battle/content/content_test_support.h"

namespace {

using content_test::ModelBundle;

// Two monsters, a titan and a minion sharing their name, and a preloaded egg.
nlohmann::json SmallCatalogue() {
  // In the path, {0} becomes the platform and {1} the entry's name, as in
  // bundles/linux/titans/forest. The entries' own preload flags are all false, so only the group's
  // flag can make the egg load at start-up.
  auto group = [](const char* folder, bool preload, std::vector<std::string> names) {
    nlohmann::json entries = nlohmann::json::array();
    for (auto& n : names) entries.push_back({{"name", n}, {"version", 1}, {"preload", false}});
    return nlohmann::json{{"path", std::string("bundles/{0}/") + folder + "/{1}"},
                          {"globalVersion", 0},
                          {"preload", preload},
                          {"contents", entries}};
  };
  return {{"eggs", group("eggs", true, {"common"})},
          {"minions", group("minions", false, {"forest"})},
          {"monsters", group("monsters", false, {"01-000", "01-001"})},
          {"titans", group("titans", false, {"forest"})}};
}

// Sets the small catalogue before any manager exists. A test calls ServeAll first, changes the
// server or cache where it needs to, and starts the manager last.
class ContentManagerTest : public content_test::ContentFixture {
 protected:
  ContentManagerTest() { SetTitleData(SmallCatalogue()); }

  // Serves (or caches) every bundle of the small catalogue.
  void ServeAll() {
    for (auto [folder, name] : kBundles) {
      std::string key = std::string("bundles/linux/") + folder + "/" + name;
      Serve(key, ModelBundle(folder, name, 10001), 10001);
    }
  }
  // Makes a new manager on each call, while the cache stays, so a second call acts as a second
  // start of the game.
  game::ContentManager* LoadManager() {
    auto* m = MakeManager();
    m->Load();
    EXPECT_TRUE(Pump([&] { return m->IsLoaded(); })) << ::testing::PrintToString(console_.errors);
    return m;
  }
  // Has to list the same bundles as SmallCatalogue; a new entry there also changes the counts
  // expected in the tests.
  static constexpr std::pair<const char*, const char*> kBundles[] = {{"eggs", "common"},
                                                                     {"minions", "forest"},
                                                                     {"monsters", "01-000"},
                                                                     {"monsters", "01-001"},
                                                                     {"titans", "forest"}};
};

TEST_F(ContentManagerTest, StartUpDownloadsExactlyTheUncachedAndPreloadsThePersistent) {
  ServeAll();
  // One of the five bundles is already cached at the served version, which leaves four to
  // download.
  Cache("bundles/linux/monsters/01-000", ModelBundle("monsters", "01-000", 10001), 10001);
  int hitsBefore = server_.hits();
  auto* m = LoadManager();
  EXPECT_TRUE(console_.Has("Checking Updatable Content..."));
  EXPECT_TRUE(console_.Has("Updating 4 Assets..."));
  EXPECT_TRUE(console_.Has("<bundles/linux/titans/forest> successfully downloaded"));
  // One request for the listing plus four bundles makes five.
  EXPECT_EQ(server_.hits() - hitsBefore, 5) << "the listing and the four missing bundles";
  EXPECT_TRUE(m->DownloadErrors().empty());
  ASSERT_EQ(m->contents().size(), 5u);
  for (const auto& c : m->contents()) EXPECT_TRUE(c->IsCached()) << c->AssetKey();

  auto* egg = m->GetContent<game::EggModel>("common");
  ASSERT_NE(egg, nullptr);
  EXPECT_TRUE(egg->IsLoaded()) << "preloaded by its group";
  EXPECT_FALSE(m->GetContent<game::MonsterModel>("01-000")->IsLoaded());

  // A second start finds everything cached.
  console_.Clear();
  hitsBefore = server_.hits();
  auto* again = LoadManager();
  EXPECT_TRUE(console_.Has("All contents are updated."));
  // With nothing missing, not even the listing is requested.
  EXPECT_EQ(server_.hits(), hitsBefore);
  EXPECT_EQ(again->contents().size(), 5u);
}

TEST_F(ContentManagerTest, LookupsMatchTypeAndNameAndUnloadKeepsThePersistent) {
  ServeAll();
  auto* m = LoadManager();
  auto* titan = m->GetContent<game::TitanModel>("forest");
  auto* minion = m->GetContent<game::MinionModel>("forest");
  ASSERT_TRUE(titan && minion);
  // Both are cast to the shared base, as pointers to the two model types can't be compared
  // directly.
  EXPECT_NE(static_cast<game::Content*>(titan), static_cast<game::Content*>(minion));
  EXPECT_EQ(titan->AssetKey(), "bundles/linux/titans/forest");
  EXPECT_EQ(minion->AssetKey(), "bundles/linux/minions/forest");

  console_.Clear();
  // A titan and a minion have this name but no monster does, so the lookup gives null and logs the
  // type it wanted.
  EXPECT_EQ(m->GetContent<game::MonsterModel>("forest"), nullptr);
  EXPECT_TRUE(console_.Has("Content \"forest\" of type \"MonsterModel\" doesn't exist!"));

  auto* monster = m->GetContent<game::MonsterModel>("01-001");
  bool done = false;
  monster->OnLoadCompleted().Add([&](game::ILoader*) { done = true; });
  monster->Load();
  ASSERT_TRUE(Pump([&] { return done; }));
  ASSERT_TRUE(monster->IsLoaded());
  m->UnloadContents();
  EXPECT_FALSE(monster->IsLoaded());
  EXPECT_TRUE(m->GetContent<game::EggModel>("common")->IsLoaded());
}

TEST_F(ContentManagerTest, FailedDownloadsAreLoggedReportedAndLeaveTheCacheUntouched) {
  ServeAll();
  const std::string corrupt = "bundles/linux/monsters/01-000";
  const std::string stale = "bundles/linux/monsters/01-001";
  const std::string unlisted = "bundles/linux/titans/forest";
  // The body differs from what the listing promises (a corrupt download).
  Serve(corrupt, ModelBundle("monsters", "01-000", 10001) + "junk", 10001,
        ModelBundle("monsters", "01-000", 10001));
  // The body is intact, but the listing says 10000 where the catalogue needs 10001, so the version
  // alone fails it.
  Serve(stale, ModelBundle("monsters", "01-001", 10001), 10000);  // the backend lists an old one
  // The bundle itself is still served; only its entry in the listing goes. The listing must be
  // published again for the server to show the change.
  listing_.erase(unlisted);
  server_.Put("/bundles/linux/index.json", listing_.dump());

  std::vector<std::string> reported;
  auto* m = MakeManager();
  // Added before Load so that no failure is missed. It keeps the key, which is enough to check the
  // order of the reports.
  m->OnDownloadFailed.Add(
      [&](game::Content& c, const std::string&) { reported.push_back(c.AssetKey()); });
  m->Load();
  ASSERT_TRUE(Pump([&] { return m->IsLoaded(); })) << "start-up goes on without them";
  // The reports come in catalogue order: the two monsters, then the titan.
  EXPECT_EQ(reported, (std::vector<std::string>{corrupt, stale, unlisted}));
  EXPECT_NE(m->DownloadErrors().at(corrupt).find("checksum"), std::string::npos);
  EXPECT_NE(m->DownloadErrors().at(stale).find("lists version 10000"), std::string::npos);
  EXPECT_NE(m->DownloadErrors().at(unlisted).find("does not list"), std::string::npos);
  for (const auto& key : {corrupt, stale, unlisted})
    EXPECT_TRUE(console_.Has("Error downloading <" + key + ">")) << key;
  EXPECT_FALSE(cache().IsCached(corrupt, 10001));
  // A bundle that did arrive is cached even though others failed in the same start.
  EXPECT_TRUE(cache().IsCached("bundles/linux/minions/forest", 10001));

  // The match that needs one of them gets a clear failure instead of a template-less model.
  auto* monster = m->GetContent<game::MonsterModel>("01-000");
  bool done = false;
  // Completion is signalled for a failed load too, so IsLoaded has to be checked separately.
  monster->OnLoadCompleted().Add([&](game::ILoader*) { done = true; });
  monster->Load();
  ASSERT_TRUE(Pump([&] { return done; }));
  EXPECT_FALSE(monster->IsLoaded());
  EXPECT_NE(monster->LoadFailure().find("Couldn't find content: " + corrupt), std::string::npos);
}

TEST_F(ContentManagerTest, NoAddressFromTheBackendSkipsEveryDownload) {
  ServeAll();
  // Set before the manager starts, so its request for the content address fails.
  addressError_ = "backend unreachable";
  auto* m = LoadManager();
  EXPECT_TRUE(console_.Has("Error getting Content Url: backend unreachable"));
  // Each of the five contents gets its own error, although only the one address request failed.
  EXPECT_EQ(m->DownloadErrors().size(), 5u);
  // The preload of the egg fails as well, yet LoadManager has already seen the manager finish
  // loading.
  EXPECT_FALSE(m->GetContent<game::EggModel>("common")->IsLoaded());
  EXPECT_TRUE(console_.Has("Couldn't find content: bundles/linux/eggs/common"));
}

}  // namespace
