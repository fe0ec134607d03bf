/*
 * Checks when a cached copy counts as current and which paths the cache accepts. Each copy has a
 * ".timestamp" file beside it, and HasToUpdate compares the item's stamp with the number stored
 * there. The tests edit these files directly to produce states that a normal write does not leave
 * behind.
 */
#include <gtest/gtest.h>

#include "tests/game/data/data_test_support.h"

#include "game/data/cache_manager.h"

namespace {

struct CachedItem : game::ICacheable {
  std::string path;
  std::int64_t stamp = 0;
  CachedItem(std::string p, std::int64_t s) : path(std::move(p)), stamp(s) {}
  std::string RelativePath() const override { return path; }
  std::int64_t Timestamp() const override { return stamp; }
  void SetTimestamp(std::int64_t t) override { stamp = t; }
};

// dir_ is declared before cache_ because the cache is built from its path.
class CacheManagerTest : public ::testing::Test {
 protected:
  std::filesystem::path dir_ = data_test::FreshDir("cache");
  game::CacheManager cache_{dir_.string()};
  data_test::Console console_;
};

TEST_F(CacheManagerTest, StampsDecideWhetherACopyIsCurrent) {
  CachedItem item("a/b/c/item.bin", 5);
  EXPECT_TRUE(cache_.HasToUpdate(item)) << "no copy yet";
  // The length is given because the data starts with a zero byte; read as a C string it would be
  // empty.
  ASSERT_TRUE(cache_.WriteBytes(item, std::string("\0bytes", 6)));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "a/b/c/item.bin")) << "folders are made";
  EXPECT_EQ(data_test::ReadText(dir_ / "a/b/c/item.bin.timestamp"), "5");
  EXPECT_EQ(*cache_.ReadBytes(item), std::string("\0bytes", 6));
  // Against the stored 5 only a newer stamp asks for an update: 6 does, while 5, 4 and -2 do not.
  const std::pair<std::int64_t, bool> cases[] = {{5, false}, {4, false}, {6, true}, {-2, false}};
  for (auto [stamp, update] : cases)
    EXPECT_EQ(cache_.HasToUpdate(CachedItem("a/b/c/item.bin", stamp)), update) << stamp;
}

TEST_F(CacheManagerTest, AMissingOrBrokenStampCountsAsMinusOne) {
  CachedItem item("x.txt", 0);
  ASSERT_TRUE(cache_.WriteText(item, "text"));
  for (const char* stamp : {"", "12abc", "nine"}) {
    // Written after WriteText, which stores a stamp of its own. "12abc" must not be read as 12: it
    // counts as -1, so 0 is newer and -1 is not.
    data_test::WriteText(dir_ / "x.txt.timestamp", stamp);
    EXPECT_TRUE(cache_.HasToUpdate(CachedItem("x.txt", 0))) << stamp;
    EXPECT_FALSE(cache_.HasToUpdate(CachedItem("x.txt", -1))) << stamp;
  }
  std::filesystem::remove(dir_ / "x.txt.timestamp");
  EXPECT_TRUE(cache_.HasToUpdate(CachedItem("x.txt", 0)));
}

TEST_F(CacheManagerTest, ACrashBetweenCopyAndStampNeverLeavesAStaleCopyCurrent) {
  // Version 5 is cached; a write of version 3 dies after its copy was replaced.
  ASSERT_TRUE(cache_.WriteText(CachedItem("doc.xml", 5), "v5"));
  std::filesystem::remove(dir_ / "doc.xml.timestamp");  // what the write does first
  data_test::WriteText(dir_ / "doc.xml", "v3");         // then the copy; the crash hits here
  // Had the stamp 5 survived, version 5 would compare as current and the v3 text would be served
  // in its place.
  EXPECT_TRUE(cache_.HasToUpdate(CachedItem("doc.xml", 5)))
      << "without its stamp the copy is out of date for every version";
  EXPECT_TRUE(cache_.HasToUpdate(CachedItem("doc.xml", 0)));
}

TEST_F(CacheManagerTest, PathsOutsideTheCacheFolderAreRefused) {
  // The third path enters a folder first and leaves the cache only once its ".." parts are
  // resolved; the empty one names no file at all.
  for (const char* path : {"../escape.txt", "/etc/passwd", "a/../../escape.txt", ""}) {
    CachedItem item(path, 1);
    EXPECT_EQ(cache_.GetAbsolutePath(item), "") << path;
    std::string error;
    EXPECT_FALSE(cache_.WriteText(item, "x", &error)) << path;
    EXPECT_FALSE(cache_.ReadText(item));
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escape.txt"));
  // "a/../inside.txt" resolves to "inside.txt" in the cache folder, so ".." alone is no reason to
  // refuse a path.
  EXPECT_NE(cache_.GetAbsolutePath(CachedItem("a/../inside.txt", 1)), "")
      << "staying inside is fine";
}

}  // namespace
