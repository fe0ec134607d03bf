/*
 * Takes the bundle cache through its whole cycle: storing a file, finding it by key and version,
 * opening and unloading it, dropping a damaged one, and filling the cache by download from a local
 * server. Key and version together name an entry, and the checksum given by the caller decides
 * whether bytes may enter. The fixture supplies the engine, a scratch folder in root_ and
 * PumpUntil, with which the tests wait for a download to end. Failures are told apart by words in
 * the error text.
 */
#include "engine/assets/asset_bundle_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/resources.h"
#include "tests/engine/assets/bundle_test_support.h"
#include "tests/game/data/local_content_server.h"

namespace {

using bundle_test::ModelBundle;
using bundle_test::Sha;
using bundle_test::WriteAll;
namespace fs = std::filesystem;

// cache_ refers to a service of engine_, which belongs to the base class and is therefore built
// before this reference is bound.
class AssetBundleCacheTest : public bundle_test::EngineFixture {
 protected:
  engine::AssetBundleCache& cache_ = engine_.Service<engine::AssetBundleCache>();
  const std::string key_ = "bundles/linux/monsters/01-000";

  // Stores a fresh model bundle of `version` through a file outside the cache.
  bool StoreModel(std::uint32_t version, std::string* error = nullptr) {
    std::string bytes = ModelBundle("01-000", version, "models/monsters/01-000");
    // The version is part of the file name, so storing several versions in one test does not reuse
    // an input file.
    fs::path file = root_ / ("in-" + std::to_string(version));
    WriteAll(file, bytes);
    return cache_.Store(file.string(), key_, version, Sha(bytes), error);
  }
  bool AnyFileUnder(const fs::path& dir) {
    // A folder that does not exist sets ec and yields the end iterator, so it counts as holding no
    // file and does not throw.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); ++it)
      if (it->is_regular_file()) return true;
    return false;
  }
};

TEST_F(AssetBundleCacheTest, StoreChecksChecksumAndVersionBeforeAnythingIsCached) {
  std::string bytes = ModelBundle("01-000", 10001, "models/monsters/01-000");
  struct Case {
    const char* what;
    std::string sha;
    std::uint32_t version;
    const char* expect;
  };
  // The bytes are good in all three cases and just the claim about them is wrong. In the last one
  // even the checksum is right, so the refusal has to come from the version the bundle itself
  // carries.
  const Case refused[] = {
      {"wrong checksum", Sha(bytes + "x"), 10001, "checksum"},
      {"no checksum", "", 10001, "checksum"},
      {"stale bundle for a newer version", Sha(bytes), 10002, "carries version 10001"},
  };
  for (const auto& c : refused) {
    fs::path file = root_ / "download.part";
    // Written anew for each case, because a refused Store removes its input file.
    WriteAll(file, bytes);
    std::string error;
    EXPECT_FALSE(cache_.Store(file.string(), key_, c.version, c.sha, &error)) << c.what;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(fs::exists(file)) << c.what << ": the refused download is removed";
    EXPECT_FALSE(cache_.IsCached(key_, c.version)) << c.what;
  }
  fs::path file = root_ / "download.part";
  WriteAll(file, bytes);
  std::string error;
  // The same bytes with their true checksum and version get in, so the refusals above were not the
  // bundle's fault. The entry then answers to this key and this version, not to a neighbour of
  // either.
  EXPECT_TRUE(cache_.Store(file.string(), key_, 10001, Sha(bytes), &error)) << error;
  EXPECT_TRUE(cache_.IsCached(key_, 10001));
  EXPECT_FALSE(cache_.IsCached(key_, 10002));
  EXPECT_FALSE(cache_.IsCached("bundles/linux/monsters/01-001", 10001));
}

TEST_F(AssetBundleCacheTest, KeysThatCouldLeaveTheCacheAreRefused) {
  for (const char* bad : {"../escape", "/abs/key", "a//b", "a b", ""}) {
    EXPECT_FALSE(cache_.IsCached(bad, 1)) << bad;
    // The checksum has the 64 characters of a SHA-256 in hex, which leaves the key as the thing to
    // refuse. The download is done as soon as it is returned, with no pumping in between.
    auto d = cache_.Download("http://127.0.0.1:9/x", bad, 1, std::string(64, 'a'));
    EXPECT_TRUE(d->isDone()) << bad;
    EXPECT_FALSE(d->succeeded()) << bad;
  }
}

TEST_F(AssetBundleCacheTest, NewVersionReplacesTheOldOneUnlessItIsOpen) {
  ASSERT_TRUE(StoreModel(10001));
  {
    auto open = cache_.Open(key_, 10001, nullptr);
    ASSERT_TRUE(open);
    ASSERT_TRUE(StoreModel(10002));
    EXPECT_TRUE(cache_.IsCached(key_, 10001)) << "an open version stays while it is in use";
    // After this nothing holds 10001 any more, and once 10003 is stored neither older version is
    // left.
    open->Unload(true);
  }
  ASSERT_TRUE(StoreModel(10003));
  EXPECT_FALSE(cache_.IsCached(key_, 10001));
  EXPECT_FALSE(cache_.IsCached(key_, 10002));
  EXPECT_TRUE(cache_.IsCached(key_, 10003));
}

TEST_F(AssetBundleCacheTest, OpenMountsTemplatesJoinsSecondOpenAndUnloadTakesThemAway) {
  ASSERT_TRUE(StoreModel(10001));
  std::string error;
  auto bundle = cache_.Open(key_, 10001, &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(cache_.Open(key_, 10001, &error), bundle) << "a second open joins the first";
  EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"models/monsters/01-000"});
  auto request = bundle->LoadAllAssetsAsync();
  // Complete at once, with no frame stepped in between.
  ASSERT_TRUE(request->isDone);
  auto* go = dynamic_cast<engine::GameObject*>(request->asset());
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "01-000");
  // While the bundle is open, its templates are found through Resources under their own names, as
  // the very same object.
  EXPECT_EQ(engine::Resources::Load("models/monsters/01-000"), go);

  // go must not be touched after Unload(true); the Ref turns false when its object is gone and can
  // still be asked.
  engine::Ref<engine::GameObject> ref(go);
  bundle->Unload(true);
  EXPECT_FALSE(ref) << "the bundle's template goes with it";
  EXPECT_FALSE(cache_.FindOpen(key_, 10001));
  EXPECT_EQ(engine::Resources::Load("models/monsters/01-000"), nullptr);
  EXPECT_EQ(cache_.Open("bundles/linux/monsters/01-001", 10001, &error), nullptr);
  EXPECT_NE(error.find("not in the cache"), std::string::npos);
}

TEST_F(AssetBundleCacheTest, BundleDamagedInTheCacheIsDroppedSoItComesAgain) {
  ASSERT_TRUE(StoreModel(10001));
  const fs::path file = cache_.BundlePath(key_, 10001);
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Flipping one bit keeps the file's size, so it takes a checksum to notice the damage.
  bytes.back() ^= 0x01;  // an entry byte: the manifest still reads
  WriteAll(file, bytes);
  std::string error;
  EXPECT_EQ(cache_.Open(key_, 10001, &error), nullptr);
  EXPECT_NE(error.find("SHA-256"), std::string::npos) << error;
  EXPECT_NE(error.find("removed from the cache"), std::string::npos) << error;
  EXPECT_FALSE(cache_.IsCached(key_, 10001)) << "the next check downloads it again";

  // A fault of the unpack folder is not the bundle's: the cached file stays.
  ASSERT_TRUE(StoreModel(10002));
  // A plain file in place of the folder makes unpacking fail while the stored bundle is intact.
  fs::remove_all(fs::path(cache_.root()) / "open");
  WriteAll(fs::path(cache_.root()) / "open", "a file where the unpack folder should be");
  EXPECT_EQ(cache_.Open(key_, 10002, &error), nullptr);
  EXPECT_TRUE(cache_.IsCached(key_, 10002)) << error;
}

TEST_F(AssetBundleCacheTest, DownloadEndsInTheCacheOnlyWhenTheBytesMatch) {
  data_test::LocalContentServer server;
  const std::string bytes = ModelBundle("01-000", 10001, "models/monsters/01-000");
  server.Put("/good", bytes);
  // As long as the good bundle and different in its last byte alone, so the length gives nothing
  // away.
  server.Put("/corrupt", bytes.substr(0, bytes.size() - 1) + "X");

  auto bad = cache_.Download(server.Url("/corrupt"), key_, 10001, Sha(bytes));
  ASSERT_TRUE(PumpUntil([&] { return bad->isDone(); }));
  EXPECT_NE(bad->error().find("checksum"), std::string::npos) << bad->error();
  EXPECT_FALSE(cache_.IsCached(key_, 10001));

  auto missing = cache_.Download(server.Url("/missing"), key_, 10001, Sha(bytes));
  ASSERT_TRUE(PumpUntil([&] { return missing->isDone(); }));
  EXPECT_FALSE(missing->succeeded());
  EXPECT_FALSE(cache_.IsCached(key_, 10001));
  EXPECT_FALSE(AnyFileUnder(fs::path(cache_.root()) / "incoming")) << "no partial file is left";

  int completions = 0;
  auto good = cache_.Download(server.Url("/good"), key_, 10001, Sha(bytes));
  // Added after the download was asked for, and it must still be called, exactly once.
  good->completed.Add([&](engine::BundleDownload&) { ++completions; });
  ASSERT_TRUE(PumpUntil([&] { return good->isDone(); }));
  EXPECT_TRUE(good->succeeded()) << good->error();
  EXPECT_EQ(good->bytes(), bytes.size());
  EXPECT_FLOAT_EQ(good->progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(cache_.IsCached(key_, 10001));
}

TEST_F(AssetBundleCacheTest, UnwritableCacheFailsTheDownloadCleanly) {
  data_test::LocalContentServer server;
  const std::string bytes = ModelBundle("01-000", 10001, "models/monsters/01-000");
  server.Put("/good", bytes);
  // No folder can be made where a plain file stands, whatever rights the test runs with.
  WriteAll(root_ / "blocked", "a file where the cache folder should be");
  cache_.SetRoot((root_ / "blocked").string());
  auto d = cache_.Download(server.Url("/good"), key_, 10001, Sha(bytes));
  // The download has to end with an error of its own; one that never finished would fail here.
  ASSERT_TRUE(PumpUntil([&] { return d->isDone(); }));
  EXPECT_FALSE(d->succeeded());
  EXPECT_FALSE(d->error().empty());
  EXPECT_FALSE(cache_.IsCached(key_, 10001));
}

}  // namespace
