#pragma once
// Name tables for enumerations, so that texts can name their values. An enumeration opts in by
// specialising EnumNames:
//
//   template <> struct EnumNames<Features> {
//     static constexpr std::array<std::pair<std::string_view, Features>, 2> kEntries{{
//         {"None", Features::None}, {"Human", Features::Human}}};
//   };
#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

namespace game {

template <class T>
struct EnumNames;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::kEntries;
};

// The name of a value, or empty when the table has none for it.
template <NamedEnum T>
constexpr std::string_view EnumName(T value) {
  for (const auto& [name, entry] : EnumNames<T>::kEntries) {
    if (entry == value) return name;
  }
  return {};
}

}  // namespace game
