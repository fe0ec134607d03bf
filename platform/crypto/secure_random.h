#pragma once
// Random identifiers and keys in lower-case hexadecimal (OpenSSL); hashes and hex of other bytes
// are in engine/codec/sha256.h.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform::crypto {

// Lower-case hex of `bytes` random bytes from the system's secure generator; throws
// std::runtime_error when the generator fails.
std::string RandomHex(std::size_t bytes);
}  // namespace platform::crypto
