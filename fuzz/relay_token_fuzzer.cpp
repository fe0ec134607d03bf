// Relay tokens: verifying any text, and signing any user id.
//
// A token that verifies names a user and an expiry that sign to a token verifying the same;
// signing never throws, and a token it makes verifies for the same user.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/codec/base64.h"
#include "platform/relay/protocol/relay_token.h"

namespace {
constexpr std::string_view kKey = "fuzz-relay-key-0123456789abcdef";
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::size_t kMaxVerifiedLength = 4096;  // longer tokens are refused unread
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace relay::protocol;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto claims = VerifyToken(text, kKey, kNow)) {
    if (claims->userId.empty() || claims->expiresUnix <= kNow) std::abort();
    const std::string resigned = SignToken(claims->userId, claims->expiresUnix, kKey);
    const auto again = VerifyToken(resigned, kKey, kNow);
    if (resigned.size() <= kMaxVerifiedLength && (!again || again->userId != claims->userId))
      std::abort();
  }
  const std::string token = SignToken(text, kNow + 60, kKey);
  if (!token.empty() && token.size() <= kMaxVerifiedLength) {
    const auto claims = VerifyToken(token, kKey, kNow);
    if (!claims || claims->userId != text) std::abort();
  }
  (void)engine::Base64Decode(text, engine::Base64Alphabet::Url);
  return 0;
}
