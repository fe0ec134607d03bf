#pragma once
// RSA-OAEP encryption under key pairs kept per container name in one folder (normally the
// persistent data folder). A container is created with a fresh 2048-bit key pair on its first
// encryption and kept from then on; its file is readable by the owner only (0600). Every failure
// (missing or damaged key, wrong key, damaged cipher text, text too long for one RSA block) comes
// back as an empty result with a reason, never as a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::crypto {

using Bytes = std::vector<std::uint8_t>;

class RsaKeyStore {
 public:
  static constexpr int kKeyBits = 2048;
  // OAEP with SHA-256 leaves 2048 / 8 - 2 * 32 - 2 bytes for the message.
  static constexpr std::size_t kMaxPlainBytes = kKeyBits / 8 - 2 * 32 - 2;

  explicit RsaKeyStore(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }

  // Encrypts with the container's public key, making the key pair first when the container
  // does not exist yet. `error` (optional) receives the reason of a failure.
  std::optional<Bytes> Encrypt(std::string_view container, std::span<const std::uint8_t> plain,
                               std::string* error = nullptr) const;
  // Decrypts with the container's private key; a missing container is a failure (it is not
  // created: a new key could never decrypt an older text).
  std::optional<Bytes> Decrypt(std::string_view container, std::span<const std::uint8_t> cipher,
                               std::string* error = nullptr) const;

  bool HasContainer(std::string_view container) const;
  // Removes the container's key pair; true when it existed and is gone.
  bool DeleteContainer(std::string_view container) const;
  // The key file of a container. The name is hashed, so any container name (slashes, dots,
  // empty) maps to one plain file inside the folder.
  std::filesystem::path ContainerPath(std::string_view container) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace platform::crypto
