#pragma once
// Random identifiers, keys and hashes in lower-case hexadecimal (OpenSSL).
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform::crypto {

// Lower-case hex of the bytes.
std::string ToHex(std::span<const unsigned char> bytes);

// Lower-case hex of `bytes` random bytes from the system's secure generator; throws
// std::runtime_error when the generator fails.
std::string RandomHex(std::size_t bytes);

// Lower-case hex SHA-256 of the text; throws std::runtime_error when hashing fails.
std::string Sha256Hex(std::string_view text);

}  // namespace platform::crypto
