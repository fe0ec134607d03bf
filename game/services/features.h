#pragma once
// The kinds of titans and monsters, as flags: a unit may have several. Crest sprites are named
// "crest_" followed by the kind.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/foundation/extensions/enum_names.h"

namespace game {

enum class Features : std::uint32_t { None = 0, Human = 1, Forest = 2, Night = 4, Mechanical = 8 };

constexpr Features operator|(Features a, Features b) {
  return static_cast<Features>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr Features operator&(Features a, Features b) {
  return static_cast<Features>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// Every flag of `part` is in `whole`.
constexpr bool HasAll(Features whole, Features part) {
  return (whole & part) == part;
}

template <>
struct EnumNames<Features> {
  static constexpr std::array<std::pair<std::string_view, Features>, 5> kEntries{{
      {"None", Features::None},
      {"Human", Features::Human},
      {"Forest", Features::Forest},
      {"Night", Features::Night},
      {"Mechanical", Features::Mechanical},
  }};
};

// A kind name, ignoring case; several names may be joined with ", " (combined flags).
std::optional<Features> ParseFeatures(std::string_view text);

}  // namespace game
