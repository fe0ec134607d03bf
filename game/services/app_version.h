#pragma once
// An application version: two to four non-negative decimal numbers joined by dots (major,
// minor, build, revision). Components compare as numbers in that order; a missing component
// counts lower than any present one, so 1.2 is lower than 1.2.0.
#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct AppVersion {
  std::array<int, 4> parts{-1, -1, -1, -1};  // -1: absent

  // Nothing (with the reason) for a text that is not of that form.
  static std::optional<AppVersion> Parse(std::string_view text, std::string* error = nullptr);
  std::string ToString() const;

  friend auto operator<=>(const AppVersion&, const AppVersion&) = default;
};

}  // namespace game
