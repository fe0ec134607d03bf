#pragma once
// Picks from a pseudo-random generator (any standard uniform random bit generator).
#include <cassert>
#include <random>
#include <span>

namespace game {

class RandomExtensions {
 public:
  // One draw with the element count as the bound. The span must not be empty.
  template <class Generator, class T>
  static const T& OneOf(Generator& random, std::span<const T> items) {
    assert(!items.empty() && "OneOf needs at least one element");
    std::uniform_int_distribution<std::size_t> draw(0, items.size() - 1);
    return items[draw(random)];
  }
  template <class Generator, class T, std::size_t N>
  static const T& OneOf(Generator& random, const T (&items)[N]) {
    return OneOf(random, std::span<const T>(items, N));
  }
  // True when one draw with the bound 2 gives 0.
  template <class Generator>
  static bool CoinToss(Generator& random) {
    return std::uniform_int_distribution<int>(0, 1)(random) == 0;
  }
};

}  // namespace game
