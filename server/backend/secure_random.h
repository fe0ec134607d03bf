#pragma once
// Random identifiers and hashes for tickets, player ids and keys (OpenSSL).
#include <cstddef>
#include <string>
#include <string_view>

namespace backend::server {

// Lower-case hex of `bytes` random bytes from the system's secure generator; throws
// std::runtime_error when the generator fails.
std::string RandomHex(std::size_t bytes);

// Lower-case hex SHA-256 of the text.
std::string Sha256Hex(std::string_view text);

}  // namespace backend::server
