#pragma once
// Base-10 floating point number: a 96-bit integer coefficient, a sign and a scale of 0 to 28
// (value = coefficient / 10^scale), 28 to 29 significant digits. Percentages and prices are
// computed in it so that one third times 100 prints as the screens expect
// ("33.333333333333333333333333330").
//
// Rules:
// - integers convert exactly; a float converts with at most 7 significant digits and a double
//   with at most 15 (trailing zeros dropped); a value that is not finite or lies beyond the range
//   throws std::overflow_error, as does any result beyond the range;
// - a product keeps the sum of the scales and a quotient as many digits as the coefficient holds
//   (exact quotients keep the smallest scale that holds them); digits that do not fit are rounded
//   half to even;
// - ToString() writes every digit of the scale, so 2.50 * 2 prints "5.00".
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace game {

class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  constexpr Decimal() = default;
  template <std::integral I>
  constexpr Decimal(I value)  // NOLINT: integers convert exactly and implicitly
      : negative_(value < 0) {
    if constexpr (std::is_signed_v<I>) {
      coefficient_ = value < 0 ? static_cast<unsigned __int128>(-(static_cast<__int128>(value)))
                               : static_cast<unsigned __int128>(value);
    } else {
      coefficient_ = static_cast<unsigned __int128>(value);
    }
  }

  static Decimal FromFloat(float value);
  static Decimal FromDouble(double value);
  // Invariant text: optional sign, digits, optional point and digits. Empty when malformed or
  // beyond the range.
  static std::optional<Decimal> Parse(std::string_view text);

  Decimal operator*(const Decimal& other) const;
  // Throws std::domain_error on a zero divisor.
  Decimal operator/(const Decimal& other) const;
  Decimal operator-() const;

  bool operator==(const Decimal& other) const { return Compare(other) == 0; }
  std::strong_ordering operator<=>(const Decimal& other) const {
    const int c = Compare(other);
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
  }

  int scale() const { return scale_; }
  bool IsZero() const { return coefficient_ == 0; }
  bool IsNegative() const { return negative_ && coefficient_ != 0; }

  std::string ToString() const;
  double ToDouble() const;

 private:
  int Compare(const Decimal& other) const;

  unsigned __int128 coefficient_ = 0;  // always below 2^96
  int scale_ = 0;
  bool negative_ = false;

  friend struct DecimalAccess;
};

inline std::ostream& operator<<(std::ostream& out, const Decimal& value) {
  return out << value.ToString();
}

}  // namespace game
