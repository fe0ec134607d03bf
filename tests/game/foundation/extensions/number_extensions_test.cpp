/*
 * Fixes the results of the number helpers: percentages, hexadecimal and duration texts, currency,
 * Unix time, range checks and random picks. The percentage helpers return a Decimal, compared as
 * text so that rounding and trailing zeros show. The argument types matter, since integer,
 * floating and decimal overloads calculate differently. The tests are independent and need no
 * engine.
 */
#include "game/foundation/extensions/number_extensions.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "game/foundation/extensions/comparable_extensions.h"
#include "game/foundation/extensions/culture_info.h"
#include "game/foundation/extensions/random_extensions.h"

namespace game {
namespace {

TEST(NumberExtensions, PercentageOfFollowsTheArithmeticOfItsTypes) {
  // With two ints the division is an integer one: 350 / 100 gives 3, and the negative case is cut
  // toward zero to -3. A floating or Decimal percentage keeps the half.
  EXPECT_EQ(IntExtensions::PercentageOf(7, 50).ToString(), "3");
  EXPECT_EQ(IntExtensions::PercentageOf(-7, 50).ToString(), "-3");
  EXPECT_EQ(IntExtensions::PercentageOf(7, 50.0).ToString(), "3.5");
  EXPECT_EQ(IntExtensions::PercentageOf(7, 50.0f).ToString(), "3.5");
  EXPECT_EQ(IntExtensions::PercentageOf(7, Decimal(50)).ToString(), "3.5");
  // 32-bit product wraps, the 64-bit one does not.
  EXPECT_EQ(IntExtensions::PercentageOf(100000, 100000).ToString(), "14100654");
  // The product is 10,000,000,000. In 32 bits 1,410,065,408 of it remains, hence 14100654 above;
  // in 64 bits it stays whole and gives 100000000.
  EXPECT_EQ(IntExtensions::PercentageOf(100000, std::int64_t{100000}).ToString(), "100000000");
  EXPECT_EQ(LongExtensions::PercentageOf(std::int64_t{-250}, 10).ToString(), "-25");
  EXPECT_EQ(DecimalExtensions::PercentageOf(Decimal(3), 50).ToString(), "1.5");
  // Float divides its first argument by the second; double takes the share.
  EXPECT_EQ(FloatExtensions::PercentageOf(1.0f, 4).ToString(), "25");
  // Here 1 * 4 / 100 gives 0.04, while the float form above works out 1 / 4 * 100.
  EXPECT_EQ(DoubleExtensions::PercentageOf(1.0, 4).ToString(), "0.04");
  // Division by a float zero gives infinity, which Decimal cannot hold, so the conversion throws.
  EXPECT_THROW(FloatExtensions::PercentageOf(1.0f, 0), std::overflow_error);
}

TEST(NumberExtensions, PercentOfGuardsAgainstZeroAndNegatives) {
  // The quotient is cut to 28 places before it is multiplied by 100, which is why the last digit
  // is 0 and not 3.
  EXPECT_EQ(IntExtensions::PercentOf(1, 3).ToString(), "33.333333333333333333333333330");
  // Division first keeps the quotient's scale: 1 / 4 = 0.25, times 100 = 25.00.
  EXPECT_EQ(IntExtensions::PercentOf(1, 4).ToString(), "25.00");
  EXPECT_EQ(IntExtensions::PercentOf(1, 4.0).ToString(), "25.00");
  EXPECT_EQ(LongExtensions::PercentOf(std::int64_t{3}, 4).ToString(), "75.00");
  EXPECT_EQ(DoubleExtensions::PercentOf(0.5, 2).ToString(), "25.00");
  // 2 / 2 is 1 without decimals, so no trailing zeros appear.
  EXPECT_EQ(IntExtensions::PercentOf(2, 2).ToString(), "100");
  // A zero or negative number on either side gives zero, so a total of 0 never reaches the
  // division.
  for (auto [position, total] : {std::pair{0, 10}, {5, 0}, {-5, 10}, {5, -1}}) {
    EXPECT_TRUE(IntExtensions::PercentOf(position, total).IsZero()) << position << "/" << total;
  }
  EXPECT_TRUE(IntExtensions::PercentOf(std::optional<int>(), 10).IsZero());
  EXPECT_TRUE(DecimalExtensions::PercentOf(Decimal(3), Decimal(0)).IsZero());
}

TEST(NumberExtensions, HexAndDurationTexts) {
  // Short values are padded to two digits, and -1 appears as its 32-bit two's complement.
  const std::pair<int, const char*> hex[] = {
      {0, "00"}, {10, "0A"}, {255, "FF"}, {4096, "1000"}, {-1, "FFFFFFFF"}};
  for (auto [value, text] : hex) EXPECT_EQ(IntExtensions::ToHex(value), text) << value;
  EXPECT_EQ(FloatExtensions::ToHex(255.0f), "FF");
  EXPECT_EQ(FloatExtensions::ToHex(0.0f), "00");
  // The float is rounded to an integer first: 127.5 becomes 128, or 80. The next case is too large
  // for an int and is held at its maximum.
  EXPECT_EQ(FloatExtensions::ToHex(127.5f), "80");
  EXPECT_EQ(FloatExtensions::ToHex(1e20f), "7FFFFFFF");

  EXPECT_EQ(IntExtensions::SecondsToHHMMSS(3725), "01:02:05");
  // 90000 s is 25 hours; the full day is dropped and one hour remains.
  EXPECT_EQ(IntExtensions::SecondsToHHMMSS(90000), "01:00:00");
  EXPECT_EQ(IntExtensions::SecondsToHHMMSS(0), "00:00:00");
  // 3725 s is 62 minutes and 5 seconds, but the full hour is left out. In the negative case below,
  // minutes and seconds each carry their own sign.
  EXPECT_EQ(IntExtensions::SecondsToMMSS(3725), "02:05");
  EXPECT_EQ(IntExtensions::SecondsToMMSS(-65), "-01:-05");
}

TEST(NumberExtensions, CurrencyFollowsTheCulture) {
  EXPECT_EQ(DecimalExtensions::ToCurrency(Decimal::Parse("1234.5").value(), "en-US"), "$1,234.50");
  // Spanish: comma decimals, a no-break space before the euro sign.
  EXPECT_EQ(DecimalExtensions::ToCurrency(Decimal::Parse("12345.678").value(), "es-ES"),
            "12.345,68\u00a0€");
  EXPECT_EQ(DecimalExtensions::ToCurrency(Decimal(-3), "en-US"), "-$3.00");
  EXPECT_THROW(DecimalExtensions::ToCurrency(Decimal(1), "xx-QQ"), CultureNotFoundError);
}

TEST(NumberExtensions, UnixSecondsBecomeUtcDateTimes) {
  EXPECT_EQ(DoubleExtensions::ToUnixDateTime(0), DateTime(1970, 1, 1));
  EXPECT_EQ(DoubleExtensions::ToUnixDateTime(0).kind(), DateTimeKind::Utc);
  EXPECT_EQ(DoubleExtensions::ToUnixDateTime(1.5), DateTime(1970, 1, 1, 0, 0, 1, 500));
  // 0.4 ms is less than half a millisecond and disappears, so the result is the epoch itself.
  EXPECT_EQ(DoubleExtensions::ToUnixDateTime(0.0004), DateTime(1970, 1, 1));
  EXPECT_EQ(DoubleExtensions::ToUnixDateTime(-86400), DateTime(1969, 12, 31));
  // 1767225600 / 86400 is 20454 days: 56 years of 365 days plus 14 leap days.
  EXPECT_EQ(DoubleExtensions::ToUnixDateTime(1767225600), DateTime(2026, 1, 1));
}

TEST(ComparableExtensions, EndsIncludeOrExclude) {
  EXPECT_TRUE(ComparableExtensions::IsBetweenIE(5, 5, 10));
  EXPECT_FALSE(ComparableExtensions::IsBetweenEI(5, 5, 10));
  EXPECT_TRUE(ComparableExtensions::IsBetweenII(10, 5, 10));
  EXPECT_FALSE(ComparableExtensions::IsBetweenIE(10, 5, 10));
  EXPECT_TRUE(ComparableExtensions::IsBetweenEE(7, 5, 10));
  EXPECT_FALSE(ComparableExtensions::IsBetweenEE(10, 5, 10));
  EXPECT_TRUE(
      ComparableExtensions::IsBetweenII(std::string("b"), std::string("a"), std::string("c")));
}

TEST(RandomExtensions, OneOfAndCoinToss) {
  // The fixed seed makes repeated runs draw the same numbers.
  std::mt19937 random(7);
  const int one[] = {42};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomExtensions::OneOf(random, one), 42);
  int heads = 0;
  for (int i = 0; i < 1000; ++i) heads += RandomExtensions::CoinToss(random) ? 1 : 0;
  // 1000 fair tosses average 500 heads with a standard deviation of about 16, so these bounds lie
  // some six deviations away.
  EXPECT_GT(heads, 400);
  EXPECT_LT(heads, 600);
}

}  // namespace
}  // namespace game
