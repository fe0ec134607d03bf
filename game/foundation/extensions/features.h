/*
 * Gives each kind its own bit, so that kinds can be combined and tested with the operators, and
 * supplies the names that EnumName looks up.
 */
#pragma once
// The titan and monster kinds, a flags enumeration: membership is a mask test.
#include <array>
#include <string_view>
#include <utility>

#include "game/foundation/extensions/enum_names.h"

namespace game {

enum class Features : int { None = 0, Human = 1, Forest = 2, Night = 4, Mechanical = 8 };

constexpr Features operator|(Features a, Features b) {
  return static_cast<Features>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Features operator&(Features a, Features b) {
  return static_cast<Features>(static_cast<int>(a) & static_cast<int>(b));
}
// Also sets the bits that no kind uses, so the result serves as a mask for &.
constexpr Features operator~(Features a) {
  return static_cast<Features>(~static_cast<int>(a));
}

template <>
struct EnumNames<Features> {
  // Holds single kinds only; EnumName returns empty text for a combination such as Human | Night.
  static constexpr std::array<std::pair<std::string_view, Features>, 5> kEntries{{
      {"None", Features::None},
      {"Human", Features::Human},
      {"Forest", Features::Forest},
      {"Night", Features::Night},
      {"Mechanical", Features::Mechanical},
  }};
};

}  // namespace game
