#include "platform/crypto/key_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/common/test_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::LoadOrCreateKeyFile;

TEST(KeyFile, MadeOnceOwnerOnlyAndReadBackByLaterUsers) {
  const fs::path file = testing_support::TestDir() / "keys" / "shared.key";
  const std::string key = LoadOrCreateKeyFile(file);
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  EXPECT_EQ(LoadOrCreateKeyFile(file), key);
  EXPECT_NE(LoadOrCreateKeyFile(file.parent_path() / "other.key"), key);
}

TEST(KeyFile, ShortUnreadableAndUnwritableKeysThrowWithoutTheKey) {
  const fs::path dir = testing_support::TestDir();
  const std::string secret = "a-secret-too-short";
  std::ofstream(dir / "short.key") << secret << "\n";
  std::ofstream(dir / "blocked") << "a file where a folder should be";
  struct Case {
    fs::path file;
    const char* expect;
  } cases[] = {
      {dir / "short.key", "shorter than 32"},
      {dir / "blocked" / "k.key", "cannot be written"},
  };
  for (const auto& c : cases) {
    try {
      LoadOrCreateKeyFile(c.file);
      ADD_FAILURE() << c.file << " did not throw";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.expect), std::string::npos) << what;
      EXPECT_NE(what.find(c.file.string()), std::string::npos) << what;
      EXPECT_EQ(what.find(secret), std::string::npos) << "the key stays out of messages";
    }
  }
}

}  // namespace
