#pragma once
// Date-time texts in a culture, through ICU. Custom formats use the usual date-time format
// letters: d dd (day), ddd dddd (weekday name), M MM MMM MMMM (month), y yy yyyy (year),
// h hh H HH (hour), m mm, s ss, f... (fraction digits), t tt (AM/PM), z zz zzz (offset); text in
// quotes or after "\" is literal.
#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/extensions/culture_info.h"
#include "game/foundation/extensions/date_time.h"

namespace game {

class DateTimeFormat {
 public:
  // The culture's general text: its short date with a four-digit year and its time with
  // seconds ("1/2/2026, 3:04:05 PM" in "en-US"; "MM/dd/yyyy HH:mm:ss" in the invariant culture).
  static std::string ToString(const DateTime& value, const CultureInfo& culture);
  static std::string ToString(const DateTime& value, std::string_view format,
                              const CultureInfo& culture);
  // The culture's date formats (short to full, with or without a time) and ISO 8601
  // ("yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss[.fff]", "yyyy-MM-dd HH:mm:ss"); surrounding white space
  // allowed, the whole text must match. Kind unspecified.
  static std::optional<DateTime> Parse(std::string_view text, const CultureInfo& culture);
  // Translates a custom format into an ICU pattern (exposed for tests).
  static std::string ToIcuPattern(std::string_view format);
};

}  // namespace game
