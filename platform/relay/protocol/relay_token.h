#pragma once
// Relay authentication tokens.
//
// A token is "<payload>.<signature>": the payload is the base64url (no padding) form of a
// small JSON object {"sub": userId, "exp": expiresUnix}, the signature the base64url form of
// HMAC-SHA256(key, payload text). The backend signs them, the relay service verifies them
// with the same key (taken from configuration on both sides).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relay::protocol {

struct TokenClaims {
  std::string userId;
  std::int64_t expiresUnix = 0;
};

// Returns the signed token, or an empty string (with the reason in `error`) when the key or the
// user id is empty (an unkeyed token would be forgeable, so none is made) or the user id is not
// valid UTF-8 (the claims are JSON text). Never throws.
std::string SignToken(std::string_view userId, std::int64_t expiresUnix, std::string_view key,
                      std::string* error = nullptr);

// Returns the claims when the token is well formed, its signature matches `key` (constant-time
// compare) and it has not expired at `nowUnix` (valid while nowUnix < expiresUnix).
std::optional<TokenClaims> VerifyToken(std::string_view token, std::string_view key,
                                       std::int64_t nowUnix);

}  // namespace relay::protocol
