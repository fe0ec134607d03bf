/*
 * Converts between dotted version text and the fixed array of four parts. Parsing fills the array
 * from the left, so absent parts stay -1 at the end, and printing relies on that.
 */
#include "game/services/app_version.h"

#include <charconv>

namespace game {

std::optional<AppVersion> AppVersion::Parse(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<AppVersion> {
    if (error) *error = "'" + std::string(text) + "' is not a version: " + why;
    return std::nullopt;
  };
  AppVersion version;
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    const std::string_view part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Checked before the write below, which keeps the index within 0 to 3; "1.2.3.4.5" fails at
    // its fifth part.
    if (count == 4) return fail("more than four numbers");
    // Catches the empty text, "1..2" and a trailing dot as in "1.2.".
    if (part.empty()) return fail("an empty number");
    // Needed because from_chars alone would accept a minus sign.
    for (char c : part)
      if (c < '0' || c > '9') return fail("a number holds something other than digits");
    int value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Reached by digits beyond the int range, such as 2147483648.
    if (ec != std::errc{} || ptr != part.data() + part.size()) return fail("a number is too big");
    version.parts[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (count < 2) return fail("fewer than two numbers");
  return version;
}

std::string AppVersion::ToString() const {
  std::string text;
  for (int part : parts) {
    if (part < 0) break;
    if (!text.empty()) text += '.';
    text += std::to_string(part);
  }
  return text;
}

}  // namespace game
