/*
 * Checks that a key store keeps one key pair per container name on disk, so that text encrypted
 * through one store object can be decrypted through another over the same folder. Failures come
 * back as an empty result with the reason in the caller's string, and they must not create or
 * replace a container.
 */
#include "platform/crypto/rsa_key_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace platform::crypto {
namespace {

// The process id and the test name in the path keep tests that run in parallel out of each other's
// folders.
class RsaKeyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("rsa_key_store_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run skips TearDown, so leftovers under a reused process id are cleared here as
    // well.
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

  std::filesystem::path folder_;
};

TEST_F(RsaKeyStoreTest, RoundTripsAndKeepsTheKeyPairOwnerOnly) {
  RsaKeyStore store(folder_);
  std::string error;
  auto cipher = store.Encrypt("player", ToBytes("secret text"), &error);
  ASSERT_TRUE(cipher) << error;
  // An RSA cipher text is as long as the modulus, whatever the length of the plain text: a
  // 2048-bit key would give 256 bytes.
  EXPECT_EQ(cipher->size(), RsaKeyStore::kKeyBits / 8u);

  // A second store over the same folder (the next run) reads the kept key pair.
  RsaKeyStore again(folder_);
  auto plain = again.Decrypt("player", *cipher, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(*plain, ToBytes("secret text"));

  struct stat info {};
  ASSERT_EQ(::stat(store.ContainerPath("player").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RsaKeyStoreTest, ContainerNamesNeverLeaveTheFolder) {
  RsaKeyStore store(folder_);
  for (std::string_view name : {"../../etc/passwd", "/abs/path", "", ".."}) {
    EXPECT_EQ(store.ContainerPath(name).parent_path(), folder_) << name;
  }
  EXPECT_NE(store.ContainerPath("a"), store.ContainerPath("b"));
}

TEST_F(RsaKeyStoreTest, FailuresComeBackEmptyWithAReason) {
  RsaKeyStore store(folder_);
  std::string error;
  auto cipher = store.Encrypt("one", ToBytes("hello"), &error);
  ASSERT_TRUE(cipher) << error;

  // Missing container: not created by a decryption.
  EXPECT_FALSE(store.Decrypt("missing", *cipher, &error));
  EXPECT_FALSE(store.HasContainer("missing"));
  EXPECT_NE(error.find("no key container"), std::string::npos);

  // Wrong key.
  ASSERT_TRUE(store.Encrypt("two", ToBytes("x")));
  EXPECT_FALSE(store.Decrypt("two", *cipher, &error));
  EXPECT_NE(error.find("wrong key"), std::string::npos);

  // Damaged and truncated cipher texts.
  Bytes damaged = *cipher;
  // XOR with a nonzero value is sure to change the byte, which assigning a constant is not.
  damaged[10] ^= 0x55;
  EXPECT_FALSE(store.Decrypt("one", damaged, &error));
  EXPECT_FALSE(store.Decrypt("one", Bytes{1, 2, 3}, &error));
  EXPECT_FALSE(store.Decrypt("one", Bytes{}, &error));

  // Too long for one block.
  EXPECT_FALSE(store.Encrypt("one", Bytes(RsaKeyStore::kMaxPlainBytes + 1, 'a'), &error));
  EXPECT_TRUE(store.Encrypt("one", Bytes(RsaKeyStore::kMaxPlainBytes, 'a'), &error)) << error;
}

TEST_F(RsaKeyStoreTest, DamagedKeyFileIsReportedAndKept) {
  RsaKeyStore store(folder_);
  ASSERT_TRUE(store.Encrypt("box", ToBytes("x")));
  const auto file = store.ContainerPath("box");
  // The file still exists but is cut short. Making a new pair in its place would leave earlier
  // cipher texts undecryptable.
  std::filesystem::resize_file(file, 40);
  std::string error;
  EXPECT_FALSE(store.Encrypt("box", ToBytes("x"), &error));
  EXPECT_NE(error.find("damaged key pair"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(file), 40u);  // not silently replaced
}

}  // namespace
}  // namespace platform::crypto
