#pragma once
// Composite formats: a text with numbered format items "{index[,alignment][:format]}".
//
//   index      the argument's position (0, 1, ...); an index past the arguments is an error
//   alignment  the least width of the item: positive pads on the left, negative on the right
//   format     for numbers a standard specifier with an optional precision (D, E, F, G, N, P, X,
//              e.g. "D2", "N0", "X4") or a digit pattern ("0.00", "#,##0"); ignored for texts
//
// "{{" and "}}" stand for one brace. Numbers follow the culture's separators.
#include <fmt/format.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "game/foundation/extensions/culture_info.h"

namespace game {

// One argument of a composite format: numbers keep their kind, so that numeric formats apply
// to them; everything else is carried as its text.
struct FormatArgument {
  std::variant<long long, unsigned long long, double, std::string> value;

  template <class T>
  static FormatArgument From(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return {std::string(v ? "true" : "false")};
    } else if constexpr (std::is_same_v<T, char>) {
      return {std::string(1, v)};
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      return {static_cast<long long>(v)};
    } else if constexpr (std::is_integral_v<T>) {
      return {static_cast<unsigned long long>(v)};
    } else if constexpr (std::is_enum_v<T>) {
      return From(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
      return {static_cast<double>(v)};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return {std::string(std::string_view(v))};
    } else {
      return {fmt::format("{}", v)};
    }
  }
};

// The format with its items filled in; nothing when the format is malformed or an item does not
// fit its argument (a reason in `error` when given).
std::optional<std::string> FormatComposite(std::string_view format,
                                           std::span<const FormatArgument> args,
                                           const CultureInfo& culture,
                                           std::string* error = nullptr);

}  // namespace game
