/*
 * Prints and parses date-times through ICU date formats, which all work in GMT so that a clock
 * reading goes in and comes out unshifted. Printing takes one cached format per culture, or per
 * culture and custom pattern, the latter first translated by ToIcuPattern. Parsing tries a cached
 * list of patterns per culture in a fixed order and takes the first that fits the whole text. The
 * caches belong to the thread and own their formats, so the raw pointers handed out must not be
 * deleted or passed to another thread. ICU works in milliseconds, so finer ticks are not printed.
 */
#include "game/foundation/extensions/date_time_format.h"
#include "game/foundation/extensions/icu_text.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace game {
namespace {

using FormatPtr = std::unique_ptr<icu::DateFormat>;

// Formatters print the clock reading as it is: they work in GMT on the reading's milliseconds.
UDate ToUDate(const DateTime& value) {
  // floor keeps readings before 1970 in the right millisecond: one tick before the epoch becomes
  // -1 ms, not 0.
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(value.reading().time_since_epoch());
  return static_cast<UDate>(ms.count());
}

// Takes ownership of the format, and a null one comes back as null.
FormatPtr Prepare(icu::DateFormat* format) {
  FormatPtr owned(format);
  if (!owned) return owned;
  owned->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
  // setLenient(false) makes dates such as 30 February fail instead of rolling over. It also
  // switches the blank tolerance off, so the attribute below has to be set after it.
  owned->setLenient(false);
  UErrorCode status = U_ZERO_ERROR;
  // Strict on numbers and fields, tolerant of the kind of blank (ICU puts no-break spaces in).
  owned->setBooleanAttribute(UDAT_PARSE_ALLOW_WHITESPACE, true, status);
  return owned;
}

FormatPtr FromPattern(const icu::UnicodeString& pattern, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  if (U_FAILURE(status)) return nullptr;
  return Prepare(format.release());
}

// A skeleton names only the wanted fields; the locale decides their order and separators, and "j"
// stands for its usual hour cycle, 12 or 24 hours.
FormatPtr FromSkeleton(const char* skeleton, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) return nullptr;
  const icu::UnicodeString pattern =
      generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
  if (U_FAILURE(status)) return nullptr;
  return FromPattern(pattern, locale);
}

// Per culture (and per custom pattern), made once for the run.
icu::DateFormat* DefaultFormat(const CultureInfo& culture) {
  // ICU date formats change their own calendar while they work, so each thread keeps its own set.
  thread_local std::map<std::string, FormatPtr> cache;
  auto& slot = cache[culture.Name()];
  // A format that could not be made leaves the slot null, so the next call tries again and the
  // caller must test the pointer.
  if (!slot) {
    slot = culture.IsInvariant()
               ? FromPattern(icu::UnicodeString::fromUTF8("MM/dd/yyyy HH:mm:ss"), culture.Locale())
               : FromSkeleton("yMdjms", culture.Locale());
  }
  return slot.get();
}

icu::DateFormat* PatternFormat(std::string_view format, const CultureInfo& culture) {
  thread_local std::map<std::pair<std::string, std::string>, FormatPtr> cache;
  // The key holds the pattern as the caller wrote it, and each new text adds an entry that stays,
  // so patterns should come from a small fixed set.
  auto& slot = cache[{culture.Name(), std::string(format)}];
  if (!slot) {
    slot = FromPattern(icu::UnicodeString::fromUTF8(DateTimeFormat::ToIcuPattern(format)),
                       culture.Locale());
  }
  return slot.get();
}

icu::UnicodeString SkeletonPattern(const char* skeleton, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) return {};
  icu::UnicodeString pattern =
      generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
  return U_SUCCESS(status) ? pattern : icu::UnicodeString();
}

// Takes ownership of the format and deletes it once its pattern is read; a null or other kind of
// format gives an empty pattern, which ParseFormats skips.
icu::UnicodeString StylePattern(icu::DateFormat* format) {
  icu::UnicodeString pattern;
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format)) simple->toPattern(pattern);
  delete format;
  return pattern;
}

// People type plain blanks where ICU's patterns hold no-break ones.
icu::UnicodeString& PlainBlanks(icu::UnicodeString& text) {
  return text.findAndReplace(icu::UnicodeString(u'\u202F'), icu::UnicodeString(u' '))
      .findAndReplace(icu::UnicodeString(u'\u00A0'), icu::UnicodeString(u' '));
}

// The order of the list decides ambiguous texts: ISO forms come first, then the culture's own.
// "3/4/2024" is 4 March for en-US and the invariant culture, but 3 April for es-ES.
const std::vector<FormatPtr>& ParseFormats(const CultureInfo& culture) {
  thread_local std::map<std::string, std::vector<FormatPtr>> cache;
  auto [it, made] = cache.try_emplace(culture.Name());
  auto& list = it->second;
  // The list is filled on the thread's first call for the culture, and later calls return it as it
  // stands.
  if (!made) return list;
  const icu::Locale& locale = culture.Locale();
  std::vector<icu::UnicodeString> patterns;
  for (const char* iso : {"yyyy-MM-dd'T'HH:mm:ss.SSS", "yyyy-MM-dd'T'HH:mm:ss",
                          "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd'T'HH:mm", "yyyy-MM-dd"}) {
    patterns.push_back(icu::UnicodeString::fromUTF8(iso));
  }
  if (culture.IsInvariant()) {
    for (const char* p : {"MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy HH:mm", "MM/dd/yyyy"}) {
      patterns.push_back(icu::UnicodeString::fromUTF8(p));
    }
  }
  // The "H" skeletons stand beside the "j" ones so that 24-hour times are also read in cultures
  // that use AM and PM.
  for (const char* skeleton :
       {"yMdjms", "yMdjm", "yMd", "yMMMdjms", "yMMMdjm", "yMMMd", "yMMMMd", "yMdHms", "yMdHm"}) {
    patterns.push_back(SkeletonPattern(skeleton, locale));
  }
  // A date and a time joined by one blank, as typed.
  for (const char* date : {"yMd", "yMMMd"}) {
    for (const char* time : {"jms", "jm", "Hms", "Hm"}) {
      patterns.push_back(SkeletonPattern(date, locale) + u' ' + SkeletonPattern(time, locale));
    }
  }
  using Style = icu::DateFormat::EStyle;
  for (Style date : {icu::DateFormat::kShort, icu::DateFormat::kMedium, icu::DateFormat::kLong,
                     icu::DateFormat::kFull}) {
    patterns.push_back(StylePattern(icu::DateFormat::createDateInstance(date, locale)));
    for (Style time : {icu::DateFormat::kShort, icu::DateFormat::kMedium}) {
      patterns.push_back(StylePattern(icu::DateFormat::createDateTimeInstance(date, time, locale)));
    }
  }
  for (auto& pattern : patterns) {
    if (pattern.isEmpty()) continue;
    // The blanks are made plain here and in Parse() alike; changing only one side would leave
    // pattern and input with different characters.
    if (auto format = FromPattern(PlainBlanks(pattern), locale)) list.push_back(std::move(format));
  }
  return list;
}

}  // namespace

// Walks the format in runs of one letter, writing fields to out and gathering other text in
// literal, which is flushed before the next field to keep the order. "yyyy-MM-ddTHH:mm" becomes
// "yyyy-MM-dd'T'HH:mm". A format of one letter is also read as a field, so "d" gives the day
// number.
std::string DateTimeFormat::ToIcuPattern(std::string_view format) {
  std::string out;
  std::string literal;
  // Letters are pattern fields in ICU, so literal text holding one is quoted.
  auto flushLiteral = [&] {
    if (literal.empty()) return;
    const bool quote = std::any_of(literal.begin(), literal.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) || c == '\'';
    });
    if (quote) out += '\'';
    // An apostrophe is doubled inside the quotes: o'clock is written as 'o''clock'.
    for (char c : literal) out += c == '\'' ? std::string("''") : std::string(1, c);
    if (quote) out += '\'';
    literal.clear();
  };
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    switch (c) {
      case 'd':
        flushLiteral();
        // One or two letters are the day number in both notations, but weekday names are E in ICU:
        // ddd becomes EEE, and four or more become EEEE.
        out += run <= 2 ? std::string(run, 'd') : std::string(run == 3 ? 3 : 4, 'E');
        break;
      case 'f':
      case 'F':
        flushLiteral();
        // Only three of these digits can carry a value; ICU fills longer runs with zeros.
        out += std::string(run, 'S');
        break;
      case 't':
        flushLiteral();
        out += 'a';
        break;
      case 'z':
        flushLiteral();
        out += run >= 3 ? "xxx" : "x";
        break;
      case 'g':
        flushLiteral();
        out += 'G';
        break;
      case 'h':
      case 'H':
      case 'm':
      case 's':
      case 'M':
      case 'y':
        flushLiteral();
        out += std::string(run, c);
        break;
      case '\'':
      case '"': {
        // Quoted text ends at the same kind of quote, or at the end of the format when none
        // follows. The run length is not used, so two quotes in a row are an empty text.
        const auto end = format.find(c, i + 1);
        literal +=
            format.substr(i + 1, (end == std::string_view::npos ? format.size() : end) - i - 1);
        i = end == std::string_view::npos ? format.size() : end + 1;
        continue;
      }
      case '\\':
        // The next character is taken literally whatever it is, and a backslash at the very end
        // adds nothing.
        if (i + 1 < format.size()) literal += format[i + 1];
        i += 2;
        continue;
      // Only marks what follows as a custom field, so it leaves no output: "%d" becomes "d".
      case '%':
        break;
      default:
        literal += std::string(run, c);
        break;
    }
    i += run;
  }
  flushLiteral();
  return out;
}

std::string DateTimeFormat::ToString(const DateTime& value, const CultureInfo& culture) {
  icu::UnicodeString text;
  // Without a usable format the result is an empty string.
  if (auto* format = DefaultFormat(culture)) format->format(ToUDate(value), text);
  return ToUtf8(text);
}

std::string DateTimeFormat::ToString(const DateTime& value, std::string_view format,
                                     const CultureInfo& culture) {
  icu::UnicodeString text;
  if (auto* icuFormat = PatternFormat(format, culture)) icuFormat->format(ToUDate(value), text);
  return ToUtf8(text);
}

std::optional<DateTime> DateTimeFormat::Parse(std::string_view text, const CultureInfo& culture) {
  icu::UnicodeString input =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
          .trim();
  if (input.isEmpty()) return std::nullopt;
  PlainBlanks(input);
  for (const auto& format : ParseFormats(culture)) {
    icu::ParsePosition position(0);
    const UDate date = format->parse(input, position);
    // The whole input must be used up. Otherwise "yyyy-MM-dd" would accept "2024-01-05 10:00"
    // after 10 of its 16 characters and lose the time.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) continue;
    // ICU returns milliseconds as a double; they are rounded to a whole count and widened to
    // ticks, and the kind stays unspecified.
    const auto ms = static_cast<std::int64_t>(std::llround(date));
    return DateTime(DateTime::Reading(std::chrono::milliseconds(ms)));
  }
  return std::nullopt;
}

}  // namespace game
