#include "game/foundation/extensions/composite_format.h"
#include "game/foundation/extensions/icu_text.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace game {

namespace {

namespace number = icu::number;

// The value as a double and as an integer when it is one.
struct Numeric {
  double real = 0;
  std::optional<long long> whole;
  std::optional<unsigned long long> bigWhole;  // above the signed range
};

std::optional<Numeric> AsNumber(const FormatArgument& arg) {
  if (const auto* i = std::get_if<long long>(&arg.value))
    return Numeric{static_cast<double>(*i), *i, std::nullopt};
  if (const auto* u = std::get_if<unsigned long long>(&arg.value)) {
    if (*u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      return Numeric{static_cast<double>(*u), static_cast<long long>(*u), std::nullopt};
    return Numeric{static_cast<double>(*u), std::nullopt, *u};
  }
  if (const auto* d = std::get_if<double>(&arg.value)) return Numeric{*d, std::nullopt, {}};
  return std::nullopt;
}

std::string Finish(const number::LocalizedNumberFormatter& f, const Numeric& n) {
  UErrorCode status = U_ZERO_ERROR;
  const number::FormattedNumber out =
      n.whole ? f.formatInt(*n.whole, status) : f.formatDouble(n.real, status);
  return U_SUCCESS(status) ? ToUtf8(out.toString(status)) : std::string();
}

// A digit pattern ("0.00", "#,##0", "000"): the culture's separators, halves away from zero.
std::optional<std::string> Pattern(std::string_view layout, const Numeric& n,
                                   const CultureInfo& culture) {
  UErrorCode status = U_ZERO_ERROR;
  auto symbols = std::make_unique<icu::DecimalFormatSymbols>(culture.Locale(), status);
  icu::DecimalFormat format(icu::UnicodeString::fromUTF8(
                                icu::StringPiece(layout.data(), static_cast<int>(layout.size()))),
                            symbols.release(), status);
  if (U_FAILURE(status)) return std::nullopt;
  format.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
  icu::UnicodeString out;
  if (n.whole)
    format.format(static_cast<int64_t>(*n.whole), out);
  else
    format.format(n.real, out);
  return ToUtf8(out);
}

std::string Hex(const Numeric& n, int digits, bool upper) {
  unsigned long long bits = n.bigWhole ? *n.bigWhole : static_cast<unsigned long long>(*n.whole);
  if (n.whole && *n.whole < 0 && *n.whole >= std::numeric_limits<int>::min())
    bits &= 0xFFFFFFFFull;  // a negative int shows its 32 bits
  std::string out = upper ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
  if (static_cast<int>(out.size()) < digits)
    out.insert(0, static_cast<std::size_t>(digits) - out.size(), '0');
  return out;
}

// "1.234500E+003": the mantissa with `digits` decimals and an exponent of at least three digits.
std::string Exponential(const Numeric& n, int digits, char letter, const CultureInfo& culture) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits, n.real);
  std::string text = buffer;
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 2);
  while (exponent.size() < 3) exponent.insert(0, "0");
  if (const auto dot = mantissa.find('.'); dot != std::string::npos) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(culture.Locale(), status);
    mantissa.replace(dot, 1,
                     ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)));
  }
  return mantissa + letter + text[e + 1] + exponent;
}

std::optional<std::string> FormatNumber(std::string_view layout, const Numeric& n,
                                        const CultureInfo& culture) {
  const auto base = number::NumberFormatter::withLocale(culture.Locale())
                        .roundingMode(UNUM_ROUND_HALFUP)
                        .grouping(UNUM_GROUPING_OFF);
  if (layout.empty()) return Finish(base.precision(number::Precision::unlimited()), n);
  const char letter = layout[0];
  std::optional<int> precision;
  if (std::isalpha(static_cast<unsigned char>(letter))) {
    const std::string_view digits = layout.substr(1);
    bool standard = digits.size() <= 2;
    for (char c : digits) standard = standard && std::isdigit(static_cast<unsigned char>(c));
    if (!standard) return Pattern(layout, n, culture);
    if (!digits.empty()) precision = std::stoi(std::string(digits));
  } else {
    return Pattern(layout, n, culture);
  }
  const bool integral = n.whole || n.bigWhole;
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'D':
      if (!integral) return std::nullopt;
      return Finish(base.integerWidth(number::IntegerWidth::zeroFillTo(precision.value_or(1))), n);
    case 'X':
      if (!integral) return std::nullopt;
      return Hex(n, precision.value_or(0), letter == 'X');
    case 'F':
      return Finish(base.precision(number::Precision::fixedFraction(precision.value_or(2))), n);
    case 'N':
      // Every thousands group is marked, also where the culture's own rule would leave four
      // digits alone (es-ES writes 1234 ungrouped in running text, 1.234 in a number format).
      return Finish(base.grouping(UNUM_GROUPING_ON_ALIGNED)
                        .precision(number::Precision::fixedFraction(precision.value_or(2))),
                    n);
    case 'P':
      return Finish(base.grouping(UNUM_GROUPING_ON_ALIGNED)
                        .unit(icu::NoUnit::percent())
                        .scale(number::Scale::powerOfTen(2))
                        .precision(number::Precision::fixedFraction(precision.value_or(2))),
                    n);
    case 'E':
      return Exponential(n, precision.value_or(6), letter, culture);
    case 'G':
      if (!precision || *precision == 0)
        return Finish(base.precision(number::Precision::unlimited()), n);
      return Finish(base.precision(number::Precision::maxSignificantDigits(*precision)), n);
    default:
      return std::nullopt;
  }
}

std::optional<std::string> FormatItem(const FormatArgument& arg, std::string_view layout,
                                      const CultureInfo& culture) {
  if (const auto* text = std::get_if<std::string>(&arg.value)) return *text;
  return FormatNumber(layout, *AsNumber(arg), culture);
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Reads one item starting after its "{"; `at` ends after its "}".
bool ReadItem(std::string_view format, std::size_t& at, std::span<const FormatArgument> args,
              const CultureInfo& culture, std::string& out, std::string* error) {
  auto skipSpaces = [&] {
    while (at < format.size() && format[at] == ' ') ++at;
  };
  auto readNumber = [&](long long& value) {
    const std::size_t start = at;
    value = 0;
    while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])) &&
           at - start < 6)
      value = value * 10 + (format[at++] - '0');
    return at > start;
  };
  long long index = 0;
  if (!readNumber(index)) return Fail(error, "a format item needs an argument number");
  skipSpaces();
  long long width = 0;
  bool left = false;
  if (at < format.size() && format[at] == ',') {
    ++at;
    skipSpaces();
    if (at < format.size() && format[at] == '-') {
      left = true;
      ++at;
    }
    if (!readNumber(width)) return Fail(error, "an alignment needs a number");
    skipSpaces();
  }
  std::string layout;
  if (at < format.size() && format[at] == ':') {
    ++at;
    while (at < format.size()) {
      if (format[at] == '}' && !(at + 1 < format.size() && format[at + 1] == '}')) break;
      if ((format[at] == '}' || format[at] == '{') && at + 1 < format.size() &&
          format[at + 1] == format[at])
        ++at;
      else if (format[at] == '{')
        return Fail(error, "a brace inside a format item");
      layout += format[at++];
    }
  }
  if (at >= format.size() || format[at] != '}') return Fail(error, "a format item is not closed");
  ++at;
  if (index >= static_cast<long long>(args.size()))
    return Fail(error, "item {" + std::to_string(index) + "} has no argument");
  auto text = FormatItem(args[static_cast<std::size_t>(index)], layout, culture);
  if (!text)
    return Fail(error, "\"" + layout + "\" does not fit argument " + std::to_string(index));
  const auto pad = static_cast<std::size_t>(width) > text->size()
                       ? static_cast<std::size_t>(width) - text->size()
                       : 0;
  if (!left) out.append(pad, ' ');
  out += *text;
  if (left) out.append(pad, ' ');
  return true;
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view format,
                                           std::span<const FormatArgument> args,
                                           const CultureInfo& culture, std::string* error) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  std::size_t at = 0;
  while (at < format.size()) {
    const char c = format[at];
    if (c == '{' || c == '}') {
      if (at + 1 < format.size() && format[at + 1] == c) {
        out += c;
        at += 2;
        continue;
      }
      if (c == '}') {
        Fail(error, "a lone closing brace");
        return std::nullopt;
      }
      ++at;
      if (!ReadItem(format, at, args, culture, out, error)) return std::nullopt;
      continue;
    }
    const auto next = format.find_first_of("{}", at);
    const auto end = next == std::string_view::npos ? format.size() : next;
    out.append(format.substr(at, end - at));
    at = end;
  }
  return out;
}

}  // namespace game
