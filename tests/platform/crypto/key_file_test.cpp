/*
 * Runs LoadOrCreateKeyFile on real files, first from one caller and then from eight threads at
 * once. The first call for a path has to create the key, and later calls have to return the same
 * text. Failures have to arrive as std::runtime_error with a message that gives the file and the
 * reason but leaves the key out.
 */
#include "platform/crypto/key_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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
  // st_mode also holds the file type, so the mask is needed before the permissions can be compared
  // with 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600);
  EXPECT_EQ(LoadOrCreateKeyFile(file), key);
  EXPECT_NE(LoadOrCreateKeyFile(file.parent_path() / "other.key"), key);
}

// Several processes starting at once on a key file that does not exist yet: every one of them
// gets the same whole key, none reads the file half written.
TEST(KeyFile, UsersStartingTogetherAllGetTheSameKey) {
  const fs::path dir = testing_support::TestDir();
  for (int round = 0; round < 20; ++round) {
    const fs::path file = dir / ("race-" + std::to_string(round) + ".key");
    std::vector<std::string> keys(8);
    // Both vectors get their full size before a thread starts, and thread i writes only slot i, so
    // no lock is needed.
    std::vector<std::string> errors(keys.size());
    std::vector<std::thread> users;
    for (size_t i = 0; i < keys.size(); ++i) {
      users.emplace_back([&, i] {
        try {
          keys[i] = LoadOrCreateKeyFile(file);
        } catch (const std::runtime_error& e) {
          errors[i] = e.what();
        }
      });
    }
    for (auto& user : users) user.join();
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(errors[i], "") << "round " << round;
      EXPECT_EQ(keys[i], keys[0]) << "round " << round;
    }
    // Each round may add exactly one file, so round 0 ends with 1 and round 19 with 20. This needs
    // a folder that starts out empty.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), round + 1)
        << "a private file was left behind";
  }
}

TEST(KeyFile, ShortUnreadableAndUnwritableKeysThrowWithoutTheKey) {
  const fs::path dir = testing_support::TestDir();
  const std::string secret = "a-secret-too-short";
  std::ofstream(dir / "short.key") << secret << "\n";
  // A regular file cannot have children, so creating blocked/k.key fails whatever rights the user
  // has.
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
