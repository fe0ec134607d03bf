/*
 * Makes and checks HMAC-signed tokens that carry a user id and an expiry time. SignToken turns the
 * claims into JSON, encodes that and signs the encoded text; VerifyToken goes the other way, but
 * checks the signature over the payload as received before it decodes or parses any of it. Both
 * use the same hash and base64url helpers, so the two sides agree byte for byte, and no state is
 * kept between calls.
 */
#include "platform/relay/protocol/relay_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <nlohmann/json.hpp>

#include "engine/codec/base64.h"
#include "engine/json/json_reader.h"

namespace relay::protocol {
namespace {

constexpr std::size_t kMaxTokenLength = 4096;

// Gives the raw 32 bytes of the code, not hex. A failed computation gives an empty string, which
// both callers test for before using the result.
std::string HmacSha256(std::string_view key, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int outLength = 0;
  const unsigned char* result = HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                                     reinterpret_cast<const unsigned char*>(data.data()),
                                     data.size(), out.data(), &outLength);
  if (result == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(out.data()), outLength);
}

}  // namespace

namespace {
std::string Base64UrlEncode(std::string_view bytes) {
  return engine::Base64Encode(bytes, engine::Base64Alphabet::Url);
}
std::optional<std::string> Base64UrlDecode(std::string_view text) {
  return engine::Base64Decode(text, engine::Base64Alphabet::Url);
}
}  // namespace

std::string SignToken(std::string_view userId, std::int64_t expiresUnix, std::string_view key,
                      std::string* error) {
  const auto refuse = [error](const char* why) {
    if (error) *error = why;
    return std::string();
  };
  if (key.empty()) return refuse("no signing key");
  if (userId.empty()) return refuse("the user id is empty");
  const nlohmann::json claims = {{"sub", std::string(userId)}, {"exp", expiresUnix}};
  std::string text;
  try {
    text = claims.dump();  // strict: checks that the user id is UTF-8
  } catch (const nlohmann::json::type_error&) {
    return refuse("the user id is not valid UTF-8");
  }
  // The signature covers the encoded text, not the JSON, so the verifier never has to rebuild the
  // JSON with the same spacing or key order.
  const std::string payload = Base64UrlEncode(text);
  const std::string signature = HmacSha256(key, payload);
  if (signature.empty()) return refuse("the signature could not be computed");
  return payload + "." + Base64UrlEncode(signature);
}

std::optional<TokenClaims> VerifyToken(std::string_view token, std::string_view key,
                                       std::int64_t nowUnix) {
  if (key.empty() || token.empty() || token.size() > kMaxTokenLength) return std::nullopt;
  const std::size_t dot = token.find('.');
  // Exactly one dot is allowed: "a.b" goes on, "a" and "a.b.c" are refused.
  if (dot == std::string_view::npos || token.find('.', dot + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view payload = token.substr(0, dot);
  const auto signature = Base64UrlDecode(token.substr(dot + 1));
  if (!signature) return std::nullopt;
  const std::string expected = HmacSha256(key, payload);
  // The sizes must match first, because CRYPTO_memcmp reads expected.size() bytes from both
  // buffers and would run past a shorter signature.
  if (expected.empty() || signature->size() != expected.size() ||
      CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  const auto json = Base64UrlDecode(payload);
  if (!json) return std::nullopt;
  const auto parsed = engine::ReadJson(*json);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& claims = *parsed;
  const auto sub = claims.find("sub");
  const auto exp = claims.find("exp");
  // Types are tested before get, which throws on a mismatch. An "exp" of 1.5 or "1000" is refused
  // here.
  if (sub == claims.end() || !sub->is_string() || exp == claims.end() ||
      !exp->is_number_integer()) {
    return std::nullopt;
  }
  TokenClaims result{sub->get<std::string>(), exp->get<std::int64_t>()};
  // The expiry second itself is too late: with an expiry of 1000, 999 passes and 1000 does not.
  if (result.userId.empty() || nowUnix >= result.expiresUnix) return std::nullopt;
  return result;
}

}  // namespace relay::protocol
