/*
 * Does base-10 arithmetic on a 96-bit integer coefficient with a separate scale. Parsing,
 * multiplication and division build their result in a 256-bit scratch number and hand it to one
 * normalising step, which drops digits, rounds and fills in the private fields. Floats and doubles
 * go through scientific-notation text, so the digits kept are decimal ones. Comparison and text
 * output work from the stored coefficient and scale as they are, which is why 2.5 and 2.50 compare
 * equal yet print differently.
 */
#include "game/foundation/extensions/decimal.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace game {

using u128 = unsigned __int128;

// Unsigned 256-bit scratch number for the intermediate products and dividends.
struct Wide {
  std::array<std::uint64_t, 4> limb{};  // little endian

  static Wide From(u128 value) {
    Wide w;
    w.limb[0] = static_cast<std::uint64_t>(value);
    w.limb[1] = static_cast<std::uint64_t>(value >> 64);
    return w;
  }
  bool IsZero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }
  // True below 2^96: the two upper limbs and the top 32 bits of the second limb must be clear.
  bool Fits96() const { return limb[3] == 0 && limb[2] == 0 && (limb[1] >> 32) == 0; }
  u128 Low128() const { return (static_cast<u128>(limb[1]) << 64) | limb[0]; }
  bool IsOdd() const { return (limb[0] & 1u) != 0; }

  // Divides in place by a small divisor, returning the remainder.
  std::uint64_t DivSmall(std::uint64_t divisor) {
    u128 rem = 0;
    for (int i = 3; i >= 0; --i) {
      // The remainder brought down is below the divisor, so each partial quotient fits in 64 bits.
      const u128 cur = (rem << 64) | limb[static_cast<std::size_t>(i)];
      limb[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(cur / divisor);
      rem = cur % divisor;
    }
    return static_cast<std::uint64_t>(rem);
  }
  // Multiplies in place by a small factor and adds a small value (no overflow in our ranges).
  void MulAddSmall(std::uint64_t factor, std::uint64_t add) {
    // A carry out of the top limb is discarded, so callers have to keep the result below 2^256.
    u128 carry = add;
    for (auto& l : limb) {
      const u128 cur = static_cast<u128>(l) * factor + carry;
      l = static_cast<std::uint64_t>(cur);
      carry = cur >> 64;
    }
  }
  bool Bit(int i) const { return ((limb[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1u) != 0; }
  void SetBit(int i) { limb[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64); }
};

Wide Multiply(u128 a, u128 b) {
  // a, b < 2^96: split into 64-bit halves.
  const u128 aLo = static_cast<std::uint64_t>(a), aHi = a >> 64;
  const u128 bLo = static_cast<std::uint64_t>(b), bHi = b >> 64;
  const u128 ll = aLo * bLo;
  const u128 mid = aLo * bHi + aHi * bLo;  // < 2^97
  const u128 hh = aHi * bHi;               // < 2^64
  Wide w;
  w.limb[0] = static_cast<std::uint64_t>(ll);
  // The middle product straddles two limbs: its low half is added at bit 64 and its high half at
  // bit 128, with acc passing the carries upward.
  u128 acc = (ll >> 64) + static_cast<std::uint64_t>(mid);
  w.limb[1] = static_cast<std::uint64_t>(acc);
  acc = (acc >> 64) + (mid >> 64) + static_cast<std::uint64_t>(hh);
  w.limb[2] = static_cast<std::uint64_t>(acc);
  acc = (acc >> 64) + (hh >> 64);
  w.limb[3] = static_cast<std::uint64_t>(acc);
  return w;
}

// Long division of a wide dividend by a divisor below 2^96.
Wide Divide(const Wide& dividend, u128 divisor, u128& remainder) {
  Wide quotient;
  // Binary long division, one bit per round from the top. The divisor must not be zero. As rem
  // stays below it, shifting rem left by one cannot leave 128 bits.
  u128 rem = 0;
  for (int i = 255; i >= 0; --i) {
    rem = (rem << 1) | (dividend.Bit(i) ? 1u : 0u);
    if (rem >= divisor) {
      rem -= divisor;
      quotient.SetBit(i);
    }
  }
  remainder = rem;
  return quotient;
}

struct DecimalAccess {
  // Brings a wide coefficient into range (below 2^96, scale at most 28), rounding the dropped
  // digits half to even; `sticky` tells that non-zero digits were already dropped before.
  static Decimal Make(Wide value, int scale, bool negative, bool sticky = false) {
    std::uint64_t last = 0;
    bool dropped = false;
    while (!value.Fits96() || scale > Decimal::kMaxScale) {
      // At scale 0 only integer digits are left, and dropping one would change the magnitude
      // instead of the precision.
      if (scale == 0)
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
      // The digit dropped in the previous round now lies below the rounding digit and survives
      // only as the sticky flag. 251 at scale 30 drops 1, then 5, and the remaining 2 rounds up to
      // 3; 250 would be a tie and stay at the even 2.
      if (dropped) sticky = sticky || last != 0;
      last = value.DivSmall(10);
      dropped = true;
      --scale;
    }
    if (dropped && (last > 5 || (last == 5 && (sticky || value.IsOdd())))) {
      value.MulAddSmall(1, 1);
      // Rounding up 2^96 - 1 gives 2^96, which needs one more digit dropped; at scale 0 that call
      // throws.
      if (!value.Fits96()) return Make(value, scale, negative, true);
    }
    Decimal d;
    d.coefficient_ = value.Low128();
    d.scale_ = scale;
    d.negative_ = negative && d.coefficient_ != 0;
    return d;
  }

  static Decimal FromScientific(const std::string& text) {
    // text: [-]d.ddd...e[+-]xx
    bool negative = false;
    std::size_t i = 0;
    if (text[i] == '-') {
      negative = true;
      ++i;
    }
    Wide digits;
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
      if (text[i] == '.') {
        afterPoint = true;
        continue;
      }
      digits.MulAddSmall(10, static_cast<std::uint64_t>(text[i] - '0'));
      if (afterPoint) ++fractionDigits;
    }
    // Starts just after the 'e'. "2.500000e+20" gives digits 2500000 and scale 6 - 20 = -14.
    const int exponent = std::atoi(text.c_str() + i + 1);
    int scale = fractionDigits - exponent;
    // A negative scale cannot be stored, so the power of ten is moved into the coefficient until
    // the scale reaches 0.
    while (scale < 0) {
      digits.MulAddSmall(10, 0);
      ++scale;
      if (!digits.Fits96())
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
    }
    Decimal d = Make(digits, scale, negative);
    // The fixed-width format leaves trailing zeros: 1.5f arrives as 1500000 at scale 6 and ends as
    // 15 at scale 1. Zeros of the integer part stay, because the loop stops at scale 0.
    while (d.scale_ > 0 && d.coefficient_ % 10 == 0) {
      d.coefficient_ /= 10;
      --d.scale_;
    }
    return d;
  }
};

namespace {

std::string DigitsOf(u128 value) {
  if (value == 0) return "0";
  std::string digits;
  while (value != 0) {
    digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  }
  return {digits.rbegin(), digits.rend()};
}

// Has to run before formatting, since the text of an infinity or NaN has no digits to read.
void CheckFinite(double value) {
  // 2^96 is the first magnitude a 96-bit coefficient cannot hold.
  if (!std::isfinite(value) || std::fabs(value) >= 79228162514264337593543950336.0) {
    throw std::overflow_error("Value was either too large or too small for a Decimal.");
  }
}

}  // namespace

Decimal Decimal::FromFloat(float value) {
  CheckFinite(value);
  if (value == 0.0f) return Decimal();
  // One digit before the point and six after it make the 7 significant digits; FromDouble gets its
  // 15 the same way.
  return DecimalAccess::FromScientific(fmt::format("{:.6e}", value));
}

Decimal Decimal::FromDouble(double value) {
  CheckFinite(value);
  if (value == 0.0) return Decimal();
  return DecimalAccess::FromScientific(fmt::format("{:.14e}", value));
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  Wide digits;
  int scale = 0;
  bool any = false, afterPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !afterPoint) {
      afterPoint = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digits.MulAddSmall(10, static_cast<std::uint64_t>(c - '0'));
    // An integer part that is too big is out of range at once, while surplus fraction digits are
    // left for Make to round away.
    if (!digits.Fits96() && !afterPoint) return std::nullopt;
    if (afterPoint) ++scale;
    any = true;
    if (scale > 60) return std::nullopt;
  }
  if (!any) return std::nullopt;
  try {
    return DecimalAccess::Make(digits, scale, negative);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

Decimal Decimal::operator*(const Decimal& other) const {
  // The summed scale can reach 56; Make brings it back to 28 or less.
  return DecimalAccess::Make(Multiply(coefficient_, other.coefficient_), scale_ + other.scale_,
                             negative_ != other.negative_);
}

Decimal Decimal::operator/(const Decimal& other) const {
  if (other.coefficient_ == 0) throw std::domain_error("Attempted to divide by zero.");
  const bool negative = negative_ != other.negative_;
  Wide dividend = Wide::From(coefficient_);
  int scale = scale_ - other.scale_;
  // A divisor with more fraction digits is balanced by scaling the dividend: 1 / 0.5 becomes 10 /
  // 5 at scale 0.
  for (; scale < 0; ++scale) dividend.MulAddSmall(10, 0);
  u128 rem = 0;
  Wide quotient = Divide(dividend, other.coefficient_, rem);
  if (!quotient.Fits96())
    throw std::overflow_error("Value was either too large or too small for a Decimal.");
  // Appends one decimal digit per round until the division is exact or the room runs out. 10 / 4
  // starts as 2 remainder 2, then 20 / 4 adds a 5, giving 25 at scale 1.
  while (rem != 0 && scale < kMaxScale) {
    const u128 rem10 = rem * 10;
    Wide next = quotient;
    next.MulAddSmall(10, static_cast<std::uint64_t>(rem10 / other.coefficient_));
    // Leaves quotient and rem as they were, so the rounding below still sees the matching
    // remainder.
    if (!next.Fits96()) break;
    quotient = next;
    rem = rem10 % other.coefficient_;
    ++scale;
  }
  if (rem != 0) {
    // Twice the remainder against the divisor tells whether the lost part is above, below or
    // exactly half.
    const u128 twice = rem * 2;
    if (twice > other.coefficient_ || (twice == other.coefficient_ && quotient.IsOdd())) {
      quotient.MulAddSmall(1, 1);
      if (!quotient.Fits96()) return DecimalAccess::Make(quotient, scale, negative, true);
    }
  }
  return DecimalAccess::Make(quotient, scale, negative);
}

Decimal Decimal::operator-() const {
  Decimal d = *this;
  d.negative_ = !negative_ && coefficient_ != 0;
  return d;
}

int Decimal::Compare(const Decimal& other) const {
  const bool aNeg = IsNegative(), bNeg = other.IsNegative();
  if (aNeg != bNeg) return aNeg ? -1 : 1;
  Wide a = Wide::From(coefficient_), b = Wide::From(other.coefficient_);
  // Brings both coefficients to the larger scale: 2.5 against 2.50 compares 250 with 250.
  for (int s = scale_; s < other.scale_; ++s) a.MulAddSmall(10, 0);
  for (int s = other.scale_; s < scale_; ++s) b.MulAddSmall(10, 0);
  int magnitude = 0;
  for (int i = 3; i >= 0 && magnitude == 0; --i) {
    const auto x = a.limb[static_cast<std::size_t>(i)], y = b.limb[static_cast<std::size_t>(i)];
    magnitude = x < y ? -1 : (x > y ? 1 : 0);
  }
  return aNeg ? -magnitude : magnitude;
}

std::string Decimal::ToString() const {
  std::string digits = DigitsOf(coefficient_);
  if (scale_ > 0) {
    if (static_cast<int>(digits.size()) <= scale_) {
      // Pads so that one zero stands before the point: 5 at scale 3 becomes "0005", then "0.005".
      digits.insert(0, static_cast<std::size_t>(scale_ + 1) - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(scale_), 1, '.');
  }
  if (IsNegative()) digits.insert(0, 1, '-');
  return digits;
}

double Decimal::ToDouble() const {
  return std::strtod(ToString().c_str(), nullptr);
}

}  // namespace game
