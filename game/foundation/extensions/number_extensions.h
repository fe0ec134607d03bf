#pragma once
// Number helpers: the percent family (a percentage of a number, and a number as a percentage of
// a total, for every pairing of the numeric types; results are Decimal), hexadecimal and
// duration texts, currency texts by culture and Unix seconds to a date-time.
//
// PercentageOf(number, percent) is number * percent / 100 in the arithmetic of the argument
// types (32-bit products wrap, integer division truncates towards zero); PercentOf(position,
// total) is 0 unless both are above 0, else decimal(position) / decimal(total) * 100.
// FloatExtensions::PercentageOf(value, percentOf) is the odd one out: value / percentOf * 100.
// Floating results convert to Decimal at the end (7 or 15 significant digits); a result that is
// not finite or beyond the Decimal range throws std::overflow_error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/extensions/date_time.h"
#include "game/foundation/extensions/decimal.h"

namespace game {

class IntExtensions {
 public:
  static Decimal PercentageOf(int number, int percent);
  static Decimal PercentageOf(int number, std::int64_t percent);
  static Decimal PercentageOf(int number, float percent);
  static Decimal PercentageOf(int number, double percent);
  static Decimal PercentageOf(int number, const Decimal& percent);

  static Decimal PercentOf(int position, int total);
  static Decimal PercentOf(int position, float total);
  static Decimal PercentOf(int position, double total);
  static Decimal PercentOf(int position, const Decimal& total);
  static Decimal PercentOf(int position, std::int64_t total);
  // A position without a value counts as 0.
  static Decimal PercentOf(std::optional<int> position, int total);

  // Upper-case hexadecimal digits (a negative value as its 32-bit two's complement), at least two.
  static std::string ToHex(int value);
  // "HH:MM:SS" of a duration; whole days are dropped.
  static std::string SecondsToHHMMSS(int seconds);
  // "MM:SS" of a duration; whole hours are dropped.
  static std::string SecondsToMMSS(int seconds);
};

class LongExtensions {
 public:
  static Decimal PercentageOf(std::int64_t number, int percent);
  static Decimal PercentageOf(std::int64_t number, std::int64_t percent);
  static Decimal PercentageOf(std::int64_t number, float percent);
  static Decimal PercentageOf(std::int64_t number, double percent);
  static Decimal PercentageOf(std::int64_t number, const Decimal& percent);

  static Decimal PercentOf(std::int64_t position, int total);
  static Decimal PercentOf(std::int64_t position, float total);
  static Decimal PercentOf(std::int64_t position, double total);
  static Decimal PercentOf(std::int64_t position, const Decimal& total);
  static Decimal PercentOf(std::int64_t position, std::int64_t total);
};

class DecimalExtensions {
 public:
  static Decimal PercentageOf(const Decimal& number, int percent);
  static Decimal PercentageOf(const Decimal& number, std::int64_t percent);
  static Decimal PercentageOf(const Decimal& number, const Decimal& percent);

  static Decimal PercentOf(const Decimal& position, int total);
  static Decimal PercentOf(const Decimal& position, const Decimal& total);
  static Decimal PercentOf(const Decimal& position, std::int64_t total);

  // The value as a currency text of the named culture (its symbol, grouping and currency
  // decimals), e.g. "$1,234.50" for "en-US". Throws CultureNotFoundError for an unknown name.
  static std::string ToCurrency(const Decimal& value, std::string_view cultureName);
};

class DoubleExtensions {
 public:
  static Decimal PercentageOf(double number, int percent);
  static Decimal PercentageOf(double number, float percent);
  static Decimal PercentageOf(double number, std::int64_t percent);
  static Decimal PercentageOf(double number, double percent);

  static Decimal PercentOf(double position, int total);
  static Decimal PercentOf(double position, float total);
  static Decimal PercentOf(double position, double total);
  static Decimal PercentOf(double position, std::int64_t total);

  // 1970-01-01 00:00:00 UTC plus the seconds, to the nearest millisecond; kind Utc.
  static DateTime ToUnixDateTime(double seconds);
};

class FloatExtensions {
 public:
  // value / percentOf * 100 (no guard: a zero divisor throws std::overflow_error).
  static Decimal PercentageOf(float value, int percentOf);
  static Decimal PercentageOf(float value, std::int64_t percentOf);
  static Decimal PercentageOf(float value, float percentOf);
  static Decimal PercentageOf(float value, double percentOf);

  // The value rounded to the nearest whole number (halves to even, saturating at the 32-bit
  // range, NaN as 0), then IntExtensions::ToHex.
  static std::string ToHex(float value);
};

}  // namespace game
