/*
 * Runs a preferences store against real files in a test directory. One test plants text that
 * cannot be used and expects it renamed out of the way; the other saves and reopens through a
 * second store, so the values it compares come from disk.
 */
#include "engine/runtime/player_prefs.h"

#include <gtest/gtest.h>

#include "tests/common/test_dir.h"

#include <filesystem>
#include <fstream>

namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(PlayerPrefsStore, AFileThatDoesNotReadIsMovedAsideAndThePreferencesStartEmpty) {
  const auto dir = testing_support::TestDir();
  const auto file = dir / "prefs.json";
  // An object cut short, valid JSON whose root is an array, and brackets nested 100,000 deep. From
  // the second pass on, the .corrupt file already exists, so the move has to cope with a taken
  // name.
  for (const std::string& text :
       {std::string("{\"a\": 1"), std::string("[1]"),
        "{\"a\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}"}) {
    WriteText(file, text);
    engine::PlayerPrefsStore prefs(file.string());
    EXPECT_FALSE(prefs.HasKey("a")) << text.substr(0, 20);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.corrupt"));
  }
}

TEST(PlayerPrefsStore, TextsThatAreNotUtf8AreRefusedAndTheRestStillSaves) {
  const auto file = testing_support::TestDir() / "prefs.json";
  {
    engine::PlayerPrefsStore prefs(file.string());
    prefs.SetString("name", "Zoë");
    prefs.SetString("bad", "\xff\xfe");
    prefs.SetInt("\xc3", 3);
    prefs.SetFloat("volume", 0.5f);
    EXPECT_FALSE(prefs.HasKey("bad"));
    ASSERT_TRUE(prefs.Save());
  }
  engine::PlayerPrefsStore back(file.string());
  EXPECT_EQ(back.GetString("name"), "Zoë");
  EXPECT_FLOAT_EQ(back.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(back.HasKey("bad"));
}

}  // namespace
