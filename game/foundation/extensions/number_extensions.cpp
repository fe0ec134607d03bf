/*
 * Does the percent arithmetic, number texts and Unix time conversion behind the per-type helper
 * classes. Each overload picks its arithmetic from its argument types, then hands back a Decimal.
 * The PercentOf overloads check their arguments first and leave the division to Share, while
 * integer PercentageOf overloads multiply through the wrapping helpers. Currency formatting is the
 * one part that keeps state between calls, in a cache per thread.
 */
#include "game/foundation/extensions/number_extensions.h"

#include <fmt/format.h>
#include <unicode/numfmt.h>

#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "game/foundation/extensions/culture_info.h"

namespace game {
namespace {

const Decimal kHundred(100);

// Integer percent arithmetic: the product wraps like the fixed-width types it is written in.
std::int32_t WrapMul32(std::int32_t a, std::int32_t b) {
  // Signed overflow is undefined in C++, unsigned overflow wraps. 50,000,000 * 100 becomes
  // 705,032,704, so the caller's division by 100 yields 7,050,327.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int64_t WrapMul64(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// Has no check of its own: callers must rule out a zero total. A position of 30 and a total of 120
// give 25.
Decimal Share(const Decimal& position, const Decimal& total) {
  return position / total * kHundred;
}

// The sign is written apart from the padded digits, so -5 gives "-05"; a plain width of 2 would
// count the sign and give "-5".
std::string TwoDigits(long long value) {
  return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

}  // namespace

// [SECTION] IntExtensions

Decimal IntExtensions::PercentageOf(int number, int percent) {
  // The division happens on integers before the Decimal is made, so 15 percent of 7 is 105 / 100 =
  // 1, not 1.05.
  return Decimal(WrapMul32(number, percent) / 100);
}
// A 64-bit percent widens the number too, so 50,000,000 at 100 percent stays 50,000,000 here
// instead of wrapping.
Decimal IntExtensions::PercentageOf(int number, std::int64_t percent) {
  return Decimal(WrapMul64(number, percent) / 100);
}
Decimal IntExtensions::PercentageOf(int number, float percent) {
  // The number becomes a float first, which holds whole numbers exactly only up to 16,777,216.
  return Decimal::FromFloat(static_cast<float>(number) * percent / 100.0f);
}
Decimal IntExtensions::PercentageOf(int number, double percent) {
  return Decimal::FromDouble(number * percent / 100.0);
}
Decimal IntExtensions::PercentageOf(int number, const Decimal& percent) {
  // Decimal throughout, so the fraction survives: 15 percent of 7 is 1.05.
  return Decimal(number) * percent / kHundred;
}

Decimal IntExtensions::PercentOf(int position, int total) {
  // The guard keeps a zero total away from the division, and also turns negative input into 0.
  return position > 0 && total > 0 ? Share(position, total) : Decimal();
}
Decimal IntExtensions::PercentOf(int position, float total) {
  // A NaN total fails the comparison, so it gives 0 and never reaches the conversion.
  return position > 0 && total > 0 ? Share(position, Decimal::FromFloat(total)) : Decimal();
}
Decimal IntExtensions::PercentOf(int position, double total) {
  return position > 0 && total > 0 ? Share(position, Decimal::FromDouble(total)) : Decimal();
}
Decimal IntExtensions::PercentOf(int position, const Decimal& total) {
  return position > 0 && total > Decimal() ? Share(position, total) : Decimal();
}
Decimal IntExtensions::PercentOf(int position, std::int64_t total) {
  return position > 0 && total > 0 ? Share(position, total) : Decimal();
}
Decimal IntExtensions::PercentOf(std::optional<int> position, int total) {
  return PercentOf(position.value_or(0), total);
}

std::string IntExtensions::ToHex(int value) {
  // The unsigned cast makes -1 print as FFFFFFFF rather than as a minus sign and digits.
  std::string hex = fmt::format("{:X}", static_cast<std::uint32_t>(value));
  // Only a single digit is padded: 10 gives "0A", while 4095 stays "FFF".
  if (hex.size() == 1) hex.insert(0, 1, '0');
  return hex;
}

std::string IntExtensions::SecondsToHHMMSS(int seconds) {
  const long long s = seconds;
  // 90061 seconds is 25 hours, 1 minute and 1 second, and the remainder by 24 makes it "01:01:01".
  return TwoDigits(s / 3600 % 24) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

std::string IntExtensions::SecondsToMMSS(int seconds) {
  const long long s = seconds;
  return TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

// [SECTION] LongExtensions

Decimal LongExtensions::PercentageOf(std::int64_t number, int percent) {
  // The percent is widened to 64 bits, so the product wraps only beyond the 64-bit range; the
  // quotient still loses its fraction.
  return Decimal(WrapMul64(number, percent) / 100);
}
Decimal LongExtensions::PercentageOf(std::int64_t number, std::int64_t percent) {
  return Decimal(WrapMul64(number, percent) / 100);
}
Decimal LongExtensions::PercentageOf(std::int64_t number, float percent) {
  return Decimal::FromFloat(static_cast<float>(number) * percent / 100.0f);
}
Decimal LongExtensions::PercentageOf(std::int64_t number, double percent) {
  // Numbers beyond 2^53 may be rounded by the conversion to double; the Decimal overload avoids
  // that step.
  return Decimal::FromDouble(static_cast<double>(number) * percent / 100.0);
}
Decimal LongExtensions::PercentageOf(std::int64_t number, const Decimal& percent) {
  return Decimal(number) * percent / kHundred;
}

Decimal LongExtensions::PercentOf(std::int64_t position, int total) {
  return position > 0 && total > 0 ? Share(position, total) : Decimal();
}
Decimal LongExtensions::PercentOf(std::int64_t position, float total) {
  return position > 0 && total > 0 ? Share(position, Decimal::FromFloat(total)) : Decimal();
}
Decimal LongExtensions::PercentOf(std::int64_t position, double total) {
  return position > 0 && total > 0 ? Share(position, Decimal::FromDouble(total)) : Decimal();
}
Decimal LongExtensions::PercentOf(std::int64_t position, const Decimal& total) {
  return position > 0 && total > Decimal() ? Share(position, total) : Decimal();
}
Decimal LongExtensions::PercentOf(std::int64_t position, std::int64_t total) {
  return position > 0 && total > 0 ? Share(position, total) : Decimal();
}

// [SECTION] DecimalExtensions

Decimal DecimalExtensions::PercentageOf(const Decimal& number, int percent) {
  // The percent is converted before multiplying, so nothing is truncated to a whole number, unlike
  // the integer overloads of the other classes.
  return number * Decimal(percent) / kHundred;
}
Decimal DecimalExtensions::PercentageOf(const Decimal& number, std::int64_t percent) {
  return number * Decimal(percent) / kHundred;
}
Decimal DecimalExtensions::PercentageOf(const Decimal& number, const Decimal& percent) {
  return number * percent / kHundred;
}

Decimal DecimalExtensions::PercentOf(const Decimal& position, int total) {
  return position > Decimal() && total > 0 ? Share(position, total) : Decimal();
}
Decimal DecimalExtensions::PercentOf(const Decimal& position, const Decimal& total) {
  return position > Decimal() && total > Decimal() ? Share(position, total) : Decimal();
}
Decimal DecimalExtensions::PercentOf(const Decimal& position, std::int64_t total) {
  return position > Decimal() && total > 0 ? Share(position, total) : Decimal();
}

std::string DecimalExtensions::ToCurrency(const Decimal& value, std::string_view cultureName) {
  const CultureInfo culture = CultureInfo::GetCultureInfo(cultureName);
  // Formatters are costly to make: one per culture for the run.
  thread_local std::unordered_map<std::string, std::unique_ptr<icu::NumberFormat>> formats;
  // A reference to the map slot, which operator[] creates empty for a new culture, so filling it
  // below also fills the cache. Being thread_local, the map needs no lock.
  auto& format = formats[culture.Name()];
  UErrorCode status = U_ZERO_ERROR;
  if (!format) {
    format.reset(icu::NumberFormat::createCurrencyInstance(culture.Locale(), status));
    if (U_FAILURE(status) || !format) {
      // Leaves the slot empty, so a later call for this culture tries again instead of using a
      // failed formatter.
      format.reset();
      throw CultureNotFoundError("no currency format for culture " + culture.Name());
    }
  }
  // The number reaches ICU as decimal text, so its digits don't pass through a binary double.
  const std::string digits = value.ToString();
  icu::Formattable number(icu::StringPiece(digits), status);
  icu::UnicodeString text;
  format->format(number, text, status);
  std::string out;
  text.toUTF8String(out);
  return out;
}

// [SECTION] DoubleExtensions

Decimal DoubleExtensions::PercentageOf(double number, int percent) {
  return Decimal::FromDouble(number * percent / 100.0);
}
Decimal DoubleExtensions::PercentageOf(double number, float percent) {
  // Widening keeps the float's own error: 0.1f enters the product as about 0.100000001.
  return Decimal::FromDouble(number * static_cast<double>(percent) / 100.0);
}
Decimal DoubleExtensions::PercentageOf(double number, std::int64_t percent) {
  return Decimal::FromDouble(number * static_cast<double>(percent) / 100.0);
}
Decimal DoubleExtensions::PercentageOf(double number, double percent) {
  return Decimal::FromDouble(number * percent / 100.0);
}

Decimal DoubleExtensions::PercentOf(double position, int total) {
  return position > 0 && total > 0 ? Share(Decimal::FromDouble(position), total) : Decimal();
}
Decimal DoubleExtensions::PercentOf(double position, float total) {
  return position > 0 && total > 0 ? Share(Decimal::FromDouble(position), Decimal::FromFloat(total))
                                   : Decimal();
}
Decimal DoubleExtensions::PercentOf(double position, double total) {
  return position > 0 && total > 0
             ? Share(Decimal::FromDouble(position), Decimal::FromDouble(total))
             : Decimal();
}
Decimal DoubleExtensions::PercentOf(double position, std::int64_t total) {
  return position > 0 && total > 0 ? Share(Decimal::FromDouble(position), total) : Decimal();
}

DateTime DoubleExtensions::ToUnixDateTime(double seconds) {
  // Rounds before the cast, which would otherwise cut the fraction off: 1.0006 seconds becomes
  // 1001 ms, not 1000. Negative seconds give times before 1970.
  const double ms = std::round(seconds * 1000.0);
  return DateTime(DateTime::Reading(std::chrono::milliseconds(static_cast<std::int64_t>(ms))),
                  DateTimeKind::Utc);
}

// [SECTION] FloatExtensions

Decimal FloatExtensions::PercentageOf(float value, int percentOf) {
  // Here the second argument is the divisor, not a percent: 30 with 120 gives 25.
  return Decimal::FromFloat(value / static_cast<float>(percentOf) * 100.0f);
}
Decimal FloatExtensions::PercentageOf(float value, std::int64_t percentOf) {
  return Decimal::FromFloat(value / static_cast<float>(percentOf) * 100.0f);
}
Decimal FloatExtensions::PercentageOf(float value, float percentOf) {
  return Decimal::FromFloat(value / percentOf * 100.0f);
}
Decimal FloatExtensions::PercentageOf(float value, double percentOf) {
  return Decimal::FromDouble(static_cast<double>(value) / percentOf * 100.0);
}

std::string FloatExtensions::ToHex(float value) {
  // Must come first: NaN fails both range checks below and would reach the integer cast, which is
  // undefined for it.
  if (std::isnan(value)) return IntExtensions::ToHex(0);
  // Follows the current floating-point rounding mode, by default halves to even, so 2.5 becomes 2
  // and prints "02".
  const float rounded = std::nearbyint(value);
  // The bound is 2^31 because a float can't hold 2147483647. The next float below it is
  // 2147483520, which fits an int.
  if (rounded >= 2147483648.0f) return IntExtensions::ToHex(std::numeric_limits<int>::max());
  if (rounded <= -2147483648.0f) return IntExtensions::ToHex(std::numeric_limits<int>::min());
  return IntExtensions::ToHex(static_cast<int>(rounded));
}

}  // namespace game
