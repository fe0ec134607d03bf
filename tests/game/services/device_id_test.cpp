// The device id survives damage to one of its two copies, says so, and keeps the damaged file.
#include "game/services/device_id.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/debug.h"
#include "tests/common/test_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  return text;
}

// Every warning and error logged while it lives.
struct LogCapture {
  LogCapture() {
    token = engine::Debug::OnMessage().Add([this](const std::string& m, engine::LogType,
                                                  const engine::Object*) { lines += m + "\n"; });
  }
  ~LogCapture() { engine::Debug::OnMessage().Remove(token); }
  std::string lines;
  engine::EventToken token;
};

TEST(DeviceId, IsMadeOnceKeptTwiceAndReadBackTheSame) {
  const auto dir = testing_support::TestDir();
  const std::string id = DeviceId::Get(dir);
  ASSERT_TRUE(DeviceId::IsWellFormed(id));
  EXPECT_EQ(ReadFile(dir / DeviceId::FileName), id);
  EXPECT_EQ(ReadFile(dir / DeviceId::CopyFileName), id);
  EXPECT_EQ(DeviceId::Get(dir), id);
}

// Damage of either copy (cut short, overwritten, removed) keeps the account: the other copy
// restores it, the damaged file is kept aside and the log says what happened.
TEST(DeviceId, ADamagedCopyIsRestoredFromTheOtherAndSetAside) {
  struct Case {
    const char* file;
    const char* content;  // nullptr: the file is removed
    bool setAside;
  };
  for (const Case& c :
       {Case{DeviceId::FileName, "0123abc", true}, Case{DeviceId::FileName, "", true},
        Case{DeviceId::CopyFileName, "not hex at all, not at all 1234", true},
        Case{DeviceId::FileName, nullptr, false}, Case{DeviceId::CopyFileName, nullptr, false}}) {
    SCOPED_TRACE(std::string(c.file) + ": " + (c.content ? c.content : "removed"));
    const auto dir =
        testing_support::TestDir() / (std::string(c.file) + (c.content ? c.content : "-"));
    const std::string id = DeviceId::Get(dir);
    if (c.content)
      std::ofstream(dir / c.file, std::ios::trunc) << c.content;
    else
      fs::remove(dir / c.file);
    LogCapture log;
    EXPECT_EQ(DeviceId::Get(dir), id) << "a new account was started";
    EXPECT_EQ(ReadFile(dir / c.file), id) << "the copy was not restored";
    fs::path aside = dir / c.file;
    aside += DeviceId::DamagedSuffix;
    EXPECT_EQ(fs::exists(aside), c.setAside);
    if (c.setAside) {
      EXPECT_EQ(ReadFile(aside), c.content);
    }
    EXPECT_NE(log.lines.find("restored from"), std::string::npos) << log.lines;
  }
}

TEST(DeviceId, OnlyWhenBothCopiesAreUnreadableIsANewIdMadeAndSaidAsAnError) {
  const auto dir = testing_support::TestDir();
  const std::string old = DeviceId::Get(dir);
  std::ofstream(dir / DeviceId::FileName, std::ios::trunc) << "x";
  std::ofstream(dir / DeviceId::CopyFileName, std::ios::trunc) << "y";
  LogCapture log;
  const std::string fresh = DeviceId::Get(dir);
  EXPECT_TRUE(DeviceId::IsWellFormed(fresh));
  EXPECT_NE(fresh, old);
  EXPECT_NE(log.lines.find("starts a new account"), std::string::npos) << log.lines;
  EXPECT_TRUE(fs::exists(dir / (std::string(DeviceId::FileName) + DeviceId::DamagedSuffix)));
}

}  // namespace
}  // namespace game
