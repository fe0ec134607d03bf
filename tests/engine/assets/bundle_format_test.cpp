/*
 * Exercises the bundle container in both directions: BundleWriter output is written to disk, its
 * manifest is read back with ReadBundleManifest, and that manifest is then handed to UnpackBundle.
 * Broken inputs take another path, since the writer would not produce them: Raw and Manifest glue
 * the bytes together, and the reader must refuse them with an error that names the file and the
 * fault. The last test damages a valid bundle instead, to show at which stage the digest is
 * checked.
 */
#include "engine/assets/bundle_format.h"

#include <gtest/gtest.h>

#include "tests/engine/assets/bundle_test_support.h"

namespace {

using bundle_test::Bytes;
using bundle_test::ReadAll;
using bundle_test::WriteAll;
namespace fs = std::filesystem;

// Header (12 bytes) + manifest + entries, put together by hand for the broken cases.
std::string Raw(const std::string& manifest, const std::string& body) {
  // After the eight magic bytes comes the manifest length, low byte first: 300 bytes (0x12C) would
  // be stored as 2C 01 00 00.
  std::string out = "MBUNDLE1";
  auto n = static_cast<std::uint32_t>(manifest.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(n >> (8 * i)));
  return out + manifest + body;
}
// The size is passed apart from the body so that a case can declare a length the body doesn't
// have. The digest is taken from the real body, and the path is pasted in without JSON escaping,
// so it must not hold quotes or backslashes.
std::string Manifest(const std::string& path, std::size_t size, const std::string& body) {
  return R"({"name":"n","kind":"assets","version":1,"entries":[{"path":")" + path + R"(","size":)" +
         std::to_string(size) + R"(,"sha256":")" + bundle_test::Sha(body) + R"("}]})";
}

TEST(BundleFormatTest, WrittenBundleReadsBackUnpacksAndIsReproducible) {
  fs::path dir = testing_support::TestDir();
  engine::BundleWriter a("forest", "scene", 10001);
  ASSERT_TRUE(a.Add("scenes/forest.json", Bytes(R"({"roots": []})"), nullptr));
  ASSERT_TRUE(a.Add("materials/ground.json", Bytes("{}"), nullptr));
  ASSERT_TRUE(a.Add("empty.bytes", {}, nullptr));
  engine::BundleWriter b("forest", "scene", 10001);  // same entries, other order
  b.Add("empty.bytes", {}, nullptr);
  b.Add("materials/ground.json", Bytes("{}"), nullptr);
  b.Add("scenes/forest.json", Bytes(R"({"roots": []})"), nullptr);
  // Compares whole byte vectors, so neither the manifest nor the order of the entry data may
  // depend on the order of the Add calls.
  EXPECT_EQ(a.Serialize(), b.Serialize());

  std::string error;
  ASSERT_TRUE(a.Write((dir / "forest.bundle").string(), &error)) << error;
  auto m = engine::ReadBundleManifest((dir / "forest.bundle").string(), &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->name, "forest");
  EXPECT_TRUE(m->isScene());
  EXPECT_EQ(m->version, 10001u);
  EXPECT_EQ(m->scenePaths(), std::vector<std::string>{"scenes/forest.json"});
  ASSERT_EQ(m->entries.size(), 3u);

  ASSERT_TRUE(
      engine::UnpackBundle((dir / "forest.bundle").string(), *m, (dir / "out").string(), &error))
      << error;
  EXPECT_EQ(ReadAll(dir / "out/scenes/forest.json"), R"({"roots": []})");
  EXPECT_EQ(ReadAll(dir / "out/materials/ground.json"), "{}");
  // ReadAll gives an empty string for a missing file too, so the zero-length entry is checked by
  // its existence rather than by its content.
  EXPECT_TRUE(fs::is_regular_file(dir / "out/empty.bytes"));
}

TEST(BundleFormatTest, WriterRefusesUnsafeAndRepeatedPaths) {
  engine::BundleWriter w("n", "assets", 1);
  std::string error;
  // Covers a parent step, an absolute path, an empty segment, a dot segment, an empty path, a
  // backslash and a control character.
  for (const char* bad : {"../x.json", "/etc/passwd", "a//b", "a/./b", "", "a\\b", "x\n"})
    EXPECT_FALSE(w.Add(bad, {}, &error)) << bad;
  // The refusals above must leave the writer usable, and the name counts as taken only once an Add
  // has succeeded.
  EXPECT_TRUE(w.Add("a.json", {}, &error));
  EXPECT_FALSE(w.Add("a.json", {}, &error));
  EXPECT_NE(error.find("twice"), std::string::npos);
}

TEST(BundleFormatTest, BrokenFilesAreRefusedWithTheFileAndFaultNamed) {
  const std::string body = "hello";
  struct Case {
    const char* what;
    std::string bytes;
    const char* expect;
  };
  const std::string good = Manifest("a.txt", body.size(), body);
  std::string hugeLength = Raw(good, body);
  // Byte 11 is the top byte of the length field, so the declared length becomes at least
  // 0x7F000000, over two billion bytes.
  hugeLength[11] = '\x7f';
  const Case cases[] = {
      {"empty file", "", "too short"},
      {"wrong magic", "NOTABUND" + Raw(good, body).substr(8), "not a bundle"},
      {"manifest length past the end", hugeLength, "runs past the file"},
      {"manifest not JSON", Raw("{oops", body), "manifest is not JSON"},
      {"manifest not an object", Raw("[1]", body), "not a JSON object"},
      {"manifest nested too deep", Raw(std::string(5000, '[') + std::string(5000, ']'), body),
       "nest deeper"},
      {"entry runs past the end", Raw(Manifest("a.txt", 500, body), body), "runs past the end"},
      {"trailing bytes", Raw(good, body + "x"), "trailing bytes"},
      {"parent path", Raw(Manifest("../a.txt", body.size(), body), body), "unsafe"},
      {"absolute path", Raw(Manifest("/tmp/a.txt", body.size(), body), body), "unsafe"},
      {"bad kind", Raw(R"({"name":"n","kind":"x","version":1,"entries":[]})", ""), "'kind'"},
      {"negative version", Raw(R"({"name":"n","kind":"assets","version":-1,"entries":[]})", ""),
       "'version'"},
      {"short digest",
       Raw(R"({"name":"n","kind":"assets","version":1,"entries":[{"path":"a","size":0,"sha256":"ab"}]})",
           ""),
       "sha256"},
      {"file and folder",
       Raw(R"({"name":"n","kind":"assets","version":1,"entries":[)"
           R"({"path":"a","size":0,"sha256":")" +
               bundle_test::Sha("") +
               R"("},)"
               R"({"path":"a/b","size":0,"sha256":")" +
               bundle_test::Sha("") + R"("}]})",
           ""),
       "file and folder"},
  };
  fs::path dir = testing_support::TestDir();
  // Cases share one file name; opening the stream for output truncates it, so no bytes of a longer
  // earlier case remain.
  for (const auto& c : cases) {
    fs::path file = dir / "case.bundle";
    WriteAll(file, c.bytes);
    std::string error;
    EXPECT_FALSE(engine::ReadBundleManifest(file.string(), &error)) << c.what;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << c.what << ": " << error;
  }
}

TEST(BundleFormatTest, TamperedEntryFailsItsChecksumAndLeavesNoFolder) {
  fs::path dir = testing_support::TestDir();
  engine::BundleWriter w("n", "assets", 1);
  w.Add("a.json", Bytes(R"({"name": "a"})"), nullptr);
  auto bytes = w.Serialize();
  // Entry data follows the manifest and a.json is the sole entry, so the last byte is its closing
  // brace: 0x7D becomes 0x7C.
  bytes.back() ^= 0x01;  // flips a bit of the entry, not of the manifest
  WriteAll(dir / "t.bundle", std::string(bytes.begin(), bytes.end()));
  std::string error;
  auto m = engine::ReadBundleManifest((dir / "t.bundle").string(), &error);
  // Reading the manifest still succeeds; the mismatch comes to light only when the entry is
  // unpacked.
  ASSERT_TRUE(m) << error;
  EXPECT_FALSE(
      engine::UnpackBundle((dir / "t.bundle").string(), *m, (dir / "out").string(), &error));
  EXPECT_NE(error.find("SHA-256"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "out.unpacking"));
}

}  // namespace
