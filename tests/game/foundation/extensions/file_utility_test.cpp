/*
 * Tests file helpers on real folders: media types by extension, keeping paths inside a root,
 * copying and emptying trees, and deriving new file paths. It also tests the reading of query
 * strings. The fixture gives a test its own folder under the system's temporary directory, made
 * before the test and removed after it. Copy and Empty return a result with a list of failures, so
 * the tests check both that result and what is left on disk.
 */
#include "game/foundation/extensions/file_utility.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;

class FileUtilityTest : public ::testing::Test {
 protected:
  // The process id and the test name keep parallel runs apart. The folder is removed first in case
  // an earlier run with the same id left files behind.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("file_utility_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    // The form with an error code does not throw, so a failed clean-up cannot fail the test.
    fs::remove_all(root_, ec);
  }
  void Write(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next call. The parent folder has to exist by then, because ofstream does not create it.
    std::ofstream(file) << text;
  }
  static std::string Read(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, so a comparison with expected text
    // fails instead of throwing.
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root_;
};

TEST_F(FileUtilityTest, MediaTypesByExtension) {
  // The exact size is pinned, so adding or removing a table entry means changing this number too.
  EXPECT_EQ(FileUtility::MIMETypesDictionary().size(), 188u);
  // What counts is the text after the last dot of the file name, in upper or lower case. A dot in
  // a folder name does not count, and no extension, an empty one or one not in the table gives
  // "unknown/unknown".
  const std::pair<const char*, const char*> cases[] = {
      {"photos/Photo.JPG", "image/jpeg"},
      {"archive.tar.gz", "unknown/unknown"},
      {"README", "unknown/unknown"},
      {"ends.with.dot.", "unknown/unknown"},
      {"dir.v2/file", "unknown/unknown"},
      {"C:\\x\\song.Mp3", "audio/mpeg"},
      {"a.wbmxl", "application/vnd.wap.wbxml"},
      {"a.wbxml", "unknown/unknown"},
      {"a.xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
      {"a.ice", "x-conference/x-cooltalk"},
      {"lib.so", "application/octet-stream"},
  };
  for (auto [path, type] : cases) EXPECT_EQ(FileUtility::GetMIMEType(path), type) << path;
}

TEST_F(FileUtilityTest, ResolveInsideRefusesEscapes) {
  // A ".." is accepted as long as the result stays below the root. "a/../../b" climbs one level
  // too far, and an absolute path is refused outright.
  EXPECT_EQ(FileUtility::ResolveInside("/data", "a/../b.txt"), fs::path("/data/b.txt"));
  EXPECT_FALSE(FileUtility::ResolveInside("/data", "../b.txt"));
  EXPECT_FALSE(FileUtility::ResolveInside("/data", "a/../../b"));
  EXPECT_FALSE(FileUtility::ResolveInside("/data", "/etc/passwd"));
}

TEST_F(FileUtilityTest, CopyMirrorsTheTreeAndOverwrites) {
  const fs::path source = root_ / "src", destination = root_ / "out";
  Write(source / "top.txt", "top");
  Write(source / "a" / "b" / "deep.txt", "deep");
  // An empty folder holds no file that would cause its creation, so it shows that folders are
  // copied in their own right.
  fs::create_directories(source / "empty");
  Write(destination / "top.txt", "old");
  fs::create_symlink("/etc/hostname", source / "link");

  const auto result = DirectoryInfoExtensions::Copy(source, destination);
  EXPECT_TRUE(result.ok()) << (result.failures.empty() ? "" : result.failures[0]);
  EXPECT_EQ(Read(destination / "top.txt"), "top");
  EXPECT_EQ(Read(destination / "a" / "b" / "deep.txt"), "deep");
  EXPECT_TRUE(fs::is_directory(destination / "empty"));
  EXPECT_TRUE(fs::is_symlink(destination / "link"));  // copied as a link, not followed
}

TEST_F(FileUtilityTest, CopyOfFlatFolderCreatesTheDestination) {
  Write(root_ / "flat" / "one.txt", "1");
  // Neither "new" nor "place" exists yet, so Copy has to create both levels.
  EXPECT_TRUE(DirectoryInfoExtensions::Copy(root_ / "flat", root_ / "new" / "place").ok());
  EXPECT_EQ(Read(root_ / "new" / "place" / "one.txt"), "1");
}

TEST_F(FileUtilityTest, CopyReportsFailuresAndGoesOn) {
  // A missing source is reported in the result, not thrown.
  EXPECT_FALSE(DirectoryInfoExtensions::Copy(root_ / "missing", root_ / "out").ok());
  // A file stands where the copy needs a folder: that subtree fails, the rest is copied.
  Write(root_ / "src" / "a" / "x.txt", "x");
  Write(root_ / "src" / "b.txt", "b");
  Write(root_ / "out" / "a", "in the way");
  const auto result = DirectoryInfoExtensions::Copy(root_ / "src", root_ / "out");
  EXPECT_FALSE(result.ok());
  // Stops the test here if the list is empty, because back() on the next line needs an element.
  ASSERT_FALSE(result.failures.empty());
  EXPECT_NE(result.failures.back().find("x.txt"), std::string::npos);
  EXPECT_EQ(Read(root_ / "out" / "b.txt"), "b");
  EXPECT_EQ(Read(root_ / "out" / "a"), "in the way");
}

TEST_F(FileUtilityTest, EmptyLeavesTheFolderEmpty) {
  const fs::path folder = root_ / "cache";
  Write(folder / "a.txt", "a");
  Write(folder / "sub" / "b.txt", "b");
  Write(root_ / "outside" / "keep.txt", "keep");
  // The link leads out of the folder; following it while deleting would remove keep.txt.
  fs::create_directory_symlink(root_ / "outside", folder / "linked");
  const auto result = DirectoryInfoExtensions::Empty(folder);
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(Read(root_ / "outside" / "keep.txt"), "keep");  // the link went, not its target
  EXPECT_FALSE(DirectoryInfoExtensions::Empty(root_ / "missing").ok());
}

TEST_F(FileUtilityTest, DerivedFilePaths) {
  // The dot may be given or left out, an empty optional removes the extension, and a name without
  // one gains it.
  EXPECT_EQ(FileInfoExtensions::SetExtension("/d/save.json", "xml"), fs::path("/d/save.xml"));
  EXPECT_EQ(FileInfoExtensions::SetExtension("/d/save.json", ".bak"), fs::path("/d/save.bak"));
  EXPECT_EQ(FileInfoExtensions::SetExtension("/d/save.json", std::nullopt), fs::path("/d/save"));
  EXPECT_EQ(FileInfoExtensions::SetExtension("/d/save", "txt"), fs::path("/d/save.txt"));
  EXPECT_EQ(FileInfoExtensions::SetDirectory("/a/b/file.txt", "/c"), fs::path("/c/file.txt"));
  // Neither ".." nor a path ending in a slash names a file, so there is nothing to move and the
  // result is empty.
  EXPECT_FALSE(FileInfoExtensions::SetDirectory("/a/b/..", "/c"));
  EXPECT_FALSE(FileInfoExtensions::SetDirectory("/a/b/", "/c"));
}

TEST_F(FileUtilityTest, QueryParameters) {
  using P = UriExtensions::QueryParameters;
  // Values are returned as written, with %20 not decoded, and a name may contain a dot.
  EXPECT_EQ(UriExtensions::ParseQueryString("https://h.example/p?a=1&b.c=x%20y"),
            (P{{"a", "1"}, {"b.c", "x%20y"}}));
  // A parameter with an empty value is left out of the result.
  EXPECT_EQ(UriExtensions::ParseQueryString("https://h.example/p?a=&b=2"), (P{{"b", "2"}}));
  // A pipe separates parameters just as an ampersand does, and the fragment after # is not read.
  EXPECT_EQ(UriExtensions::ParseQueryString("https://h.example/p?a=1|b=2#c=3"),
            (P{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(UriExtensions::ParseQueryString("https://h.example?a=1"), (P{{"a", "1"}}));
  EXPECT_TRUE(UriExtensions::ParseQueryString("https://h.example").empty());
  EXPECT_THROW(UriExtensions::ParseQueryString("http://h/?a=1&a=2"), std::invalid_argument);

  const char* uri = "http://h/x?level=12&ratio=0.5&on=True&name=Ana";
  EXPECT_EQ(UriExtensions::GetParameter<int>(uri, "level"), 12);
  EXPECT_EQ(UriExtensions::GetParameter<double>(uri, "ratio"), 0.5);
  EXPECT_EQ(UriExtensions::GetParameter<bool>(uri, "on"), true);
  EXPECT_EQ(UriExtensions::GetParameter<std::string>(uri, "name"), "Ana");
  EXPECT_FALSE(UriExtensions::GetParameter<int>(uri, "missing"));
  EXPECT_FALSE(UriExtensions::GetParameter<int>(uri, "name"));
  // The repeated name that makes ParseQueryString throw gives an empty result here, as do a
  // missing name and a value that does not convert.
  EXPECT_FALSE(UriExtensions::GetParameter<int>("http://h/?a=1&a=2", "a"));
}

}  // namespace
}  // namespace game
