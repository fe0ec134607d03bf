/*
 * Checks a decimal number type for conversion from binary floating point, arithmetic, scale and
 * comparison. Results are mostly compared as text, since the text shows the scale, while equality
 * does not: "2.00" and "2" would compare equal.
 */
#include "game/foundation/extensions/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {
namespace {

// Bad text makes value() throw, so a mistyped number fails the test at once.
Decimal D(const char* text) {
  return Decimal::Parse(text).value();
}

TEST(Decimal, ConvertsFloatingValuesWithTheirSignificantDigits) {
  struct Case {
    double value;
    // Chooses FromFloat, which keeps seven significant digits, over FromDouble, which keeps
    // fifteen. 123456789 as a float therefore becomes 123456800.
    bool single;
    const char* text;
  };
  const Case cases[] = {
      {3.5, false, "3.5"},
      {0.1, false, "0.1"},
      {1.0 / 3.0, false, "0.333333333333333"},
      {1.0 / 3.0, true, "0.3333333"},
      {0.04, false, "0.04"},
      {-2.25, true, "-2.25"},
      {123456789.0, true, "123456800"},
      {1e-30, false, "0"},
      {0.0, false, "0"},
  };
  for (const auto& c : cases) {
    const Decimal d =
        c.single ? Decimal::FromFloat(static_cast<float>(c.value)) : Decimal::FromDouble(c.value);
    EXPECT_EQ(d.ToString(), c.text) << c.value;
  }
  EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity()), std::overflow_error);
  EXPECT_THROW(Decimal::FromDouble(std::nan("")), std::overflow_error);
  EXPECT_THROW(Decimal::FromDouble(1e29), std::overflow_error);
}

TEST(Decimal, DividesToTheFullCoefficientAndMultipliesKeepingScale) {
  EXPECT_EQ((Decimal(1) / Decimal(3)).ToString(), "0.3333333333333333333333333333");
  // Multiplying the 28 threes by 100 gives 30 digits, too many for the coefficient, so one
  // trailing zero is dropped and one stays.
  EXPECT_EQ((Decimal(1) / Decimal(3) * Decimal(100)).ToString(), "33.333333333333333333333333330");
  EXPECT_EQ((Decimal(2) / Decimal(3)).ToString(), "0.6666666666666666666666666667");
  EXPECT_EQ((Decimal(10) / Decimal(4)).ToString(), "2.5");
  // The scale of the dividend survives an exact division, and a product adds the scales: 2.50
  // times 2 gives 5.00.
  EXPECT_EQ((D("2.00") / Decimal(1)).ToString(), "2.00");
  EXPECT_EQ((Decimal(1) / D("0.5")).ToString(), "2");
  EXPECT_EQ((D("2.50") * Decimal(2)).ToString(), "5.00");
  EXPECT_EQ((Decimal(-7) / Decimal(2)).ToString(), "-3.5");
  EXPECT_THROW(Decimal(1) / Decimal(0), std::domain_error);
  // This is 2^96 - 1, the largest coefficient, so doubling it overflows.
  const Decimal max = D("79228162514264337593543950335");
  EXPECT_THROW(max * Decimal(2), std::overflow_error);
  EXPECT_EQ((max / Decimal(1)).ToString(), "79228162514264337593543950335");
}

TEST(Decimal, ComparesByValueAcrossScales) {
  EXPECT_EQ(D("3.50"), D("3.5"));
  EXPECT_LT(D("-1"), D("0.0001"));
  EXPECT_GT(D("10"), D("9.999999"));
  EXPECT_EQ(-Decimal(0), Decimal(0));
  EXPECT_FALSE(Decimal::Parse("1.2.3"));
  EXPECT_FALSE(Decimal::Parse(""));
  // Text beyond the range gives an empty optional, whereas arithmetic beyond it throws.
  EXPECT_FALSE(Decimal::Parse("99999999999999999999999999999999"));
}

}  // namespace
}  // namespace game
