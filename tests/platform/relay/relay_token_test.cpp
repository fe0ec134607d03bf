/*
 * Checks that SignToken and VerifyToken agree on one key and that altered, expired or malformed
 * tokens are refused. The current time is an argument of VerifyToken, so no clock is involved and
 * expiry can be tested to the second.
 */
#include "platform/relay/protocol/relay_token.h"

#include <gtest/gtest.h>

#include "engine/codec/base64.h"

#include <vector>

namespace relay::protocol {
namespace {

constexpr std::string_view kKey = "test-signing-key";

TEST(RelayToken, SignedTokenVerifiesWithSameKeyBeforeExpiry) {
  const std::string token = SignToken("player-42", 1000, kKey);
  ASSERT_FALSE(token.empty());
  // 999 is the last second at which a token expiring at 1000 still holds; the next test shows 1000
  // refused.
  const auto claims = VerifyToken(token, kKey, 999);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->userId, "player-42");
  EXPECT_EQ(claims->expiresUnix, 1000);
}

TEST(RelayToken, RejectsExpiredWrongKeyAndTampering) {
  const std::string token = SignToken("player-42", 1000, kKey);
  EXPECT_FALSE(VerifyToken(token, kKey, 1000)) << "expired exactly at expiry";
  // From here on the time is 10, far before expiry, so a refusal cannot be put down to age.
  EXPECT_FALSE(VerifyToken(token, "other-key", 10));
  EXPECT_FALSE(VerifyToken(token, "", 10)) << "no key never verifies";

  // A forged payload with the original signature.
  const std::string forgedPayload =
      engine::Base64Encode(R"({"sub":"admin","exp":99999})", engine::Base64Alphabet::Url);
  // A token is a payload, a dot and a signature; this keeps what follows the dot.
  const std::string signature = token.substr(token.find('.') + 1);
  EXPECT_FALSE(VerifyToken(forgedPayload + "." + signature, kKey, 10));

  // Every single-character change is rejected.
  for (std::size_t i = 0; i < token.size(); ++i) {
    std::string changed = token;
    // An 'A' becomes 'B' and anything else becomes 'A', so the text differs at every position, the
    // dot included.
    changed[i] = changed[i] == 'A' ? 'B' : 'A';
    if (changed == token) continue;
    EXPECT_FALSE(VerifyToken(changed, kKey, 10)) << "position " << i;
  }
}

TEST(RelayToken, RejectsMalformedText) {
  const std::string token = SignToken("p", 1000, kKey);
  // Three of the cases add to a token that is otherwise valid, so only the addition can cause the
  // refusal.
  for (const std::string& bad : {std::string(), std::string("."), std::string("abc"), token + ".x",
                                 token + "=", "." + token, std::string(10000, 'a')}) {
    EXPECT_FALSE(VerifyToken(bad, kKey, 10)) << bad;
  }
}

TEST(RelayToken, SigningRefusesNoKeyNoUserAndUserIdsThatAreNotUtf8) {
  struct Case {
    std::string user;
    std::string_view key;
    std::string reason;
  };
  const Case cases[] = {
      {"p", "", "no signing key"},
      {"", kKey, "the user id is empty"},
      {"\xff", kKey, "the user id is not valid UTF-8"},
      {"ok\xc3", kKey, "the user id is not valid UTF-8"},        // cut short
      {"\xc0\xaf", kKey, "the user id is not valid UTF-8"},      // overlong '/'
      {"\xed\xa0\x80", kKey, "the user id is not valid UTF-8"},  // a surrogate
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_EQ(SignToken(c.user, 10, c.key, &error), "") << c.reason;
    EXPECT_EQ(error, c.reason);
  }
}

// The ids carry characters the format itself uses: the dot that separates the two parts, and the
// quote and backslash that JSON must escape.
TEST(RelayToken, UserIdsWithAnyCharactersRoundTrip) {
  for (const std::string& user :
       std::vector<std::string>{"a.b", "quote\"and\\slash", "ünï", "with space"}) {
    const auto claims = VerifyToken(SignToken(user, 50, kKey), kKey, 1);
    ASSERT_TRUE(claims) << user;
    EXPECT_EQ(claims->userId, user);
  }
}

}  // namespace
}  // namespace relay::protocol
