#pragma once
// Secret keys shared through a file: the first user makes a random one, owner-only (0600) from
// the moment the file exists; later users, in this process or another, read the same key.
#include <filesystem>
#include <string>

namespace platform::crypto {

// Keys read from a file must have at least this many characters.
inline constexpr std::size_t kMinSharedKeyLength = 32;

// Reads the key in `file` (trailing line end and blanks dropped), or makes one of 64 hexadecimal
// digits there when the file does not exist. When two processes make it at the same moment, the
// one that loses uses the winner's key. Throws std::runtime_error naming the file when the key
// cannot be read or written or is shorter than kMinSharedKeyLength; a key file that could not be
// written whole is removed. The key itself never appears in a message.
std::string LoadOrCreateKeyFile(const std::filesystem::path& file);

}  // namespace platform::crypto
