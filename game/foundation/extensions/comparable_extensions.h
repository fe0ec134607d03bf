#pragma once
// Range tests on any three-way comparable value. The letters name the ends: I includes,
// E excludes; the first letter is for min, the second for max. Each test compares min with the
// value first and only then the value with max.
#include <compare>

namespace game {

class ComparableExtensions {
 public:
  template <std::three_way_comparable T>
  static bool IsBetweenII(const T& value, const T& min, const T& max) {
    return (min <=> value) <= 0 && (value <=> max) <= 0;
  }
  template <std::three_way_comparable T>
  static bool IsBetweenIE(const T& value, const T& min, const T& max) {
    return (min <=> value) <= 0 && (value <=> max) < 0;
  }
  template <std::three_way_comparable T>
  static bool IsBetweenEI(const T& value, const T& min, const T& max) {
    return (min <=> value) < 0 && (value <=> max) <= 0;
  }
  template <std::three_way_comparable T>
  static bool IsBetweenEE(const T& value, const T& min, const T& max) {
    return (min <=> value) < 0 && (value <=> max) < 0;
  }
};

}  // namespace game
