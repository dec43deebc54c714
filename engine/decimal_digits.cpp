#include "engine/decimal_digits.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace {

__extension__ typedef unsigned __int128 u128;

static_assert(std::numeric_limits<Real>::digits == 64 && std::numeric_limits<Real>::max_exponent == 16384 &&
                  std::endian::native == std::endian::little,
              "Real is the x87 80-bit extended format");

constexpr uint64_t e17 = 100000000000000000ULL, e18 = 10 * e17, e19 = 10 * e18;

// 5^0 .. 5^27, the powers that fit 64 bits (5^13 also fits 32).
constexpr std::array<uint64_t, 28> pow5 = [] {
  std::array<uint64_t, 28> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 5;
  return p;
}();
constexpr int pow5Step = 13;
constexpr uint32_t pow5StepValue = 1220703125u;  // 5^13

int bitWidth(u128 v) {
  const auto high = static_cast<uint64_t>(v >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<uint64_t>(v));
}

// floor(t * log10(2)) for |t| up to 16,600.
int floorLog10Pow2(int t) { return static_cast<int>((static_cast<int64_t>(t) * 661971961083LL) >> 41); }

// A non-negative integer wide enough for any Real made whole (64 + 16,320 bits) or for the
// smallest one times the power of five that takes it to 19 digits.
class BigInt {
 public:
  explicit BigInt(uint64_t v) {
    limb_[0] = static_cast<uint32_t>(v);
    limb_[1] = static_cast<uint32_t>(v >> 32);
    size_ = limb_[1] != 0 ? 2 : (limb_[0] != 0 ? 1 : 0);
  }

  void multiplyByPow5(int k) {
    for (; k >= pow5Step; k -= pow5Step) multiply(pow5StepValue);
    if (k > 0) multiply(static_cast<uint32_t>(pow5[static_cast<std::size_t>(k)]));
  }
  // Returns whether the division left a remainder.
  bool divideByPow5(int k) {
    bool inexact = false;
    for (; k >= pow5Step; k -= pow5Step) inexact |= divide(pow5StepValue) != 0;
    if (k > 0) inexact |= divide(static_cast<uint32_t>(pow5[static_cast<std::size_t>(k)])) != 0;
    return inexact;
  }

  void shiftLeft(int bits) {
    if (size_ == 0) return;
    const int words = bits / 32, rest = bits % 32;
    if (rest != 0) {
      uint32_t carry = 0;
      for (int k = 0; k < size_; ++k) {
        const uint32_t v = limb_[k];
        limb_[k] = (v << rest) | carry;
        carry = v >> (32 - rest);
      }
      if (carry != 0) limb_[size_++] = carry;
    }
    if (words != 0) {
      std::memmove(limb_ + words, limb_, static_cast<std::size_t>(size_) * sizeof limb_[0]);
      std::memset(limb_, 0, static_cast<std::size_t>(words) * sizeof limb_[0]);
      size_ += words;
    }
  }

  // Returns whether any bit shifted out was set.
  bool shiftRight(int bits) {
    const int words = bits / 32, rest = bits % 32;
    if (words >= size_) {
      const bool lost = size_ != 0;
      size_ = 0;
      return lost;
    }
    bool lost = false;
    for (int k = 0; k < words; ++k) lost |= limb_[k] != 0;
    if (words != 0) {
      std::memmove(limb_, limb_ + words, static_cast<std::size_t>(size_ - words) * sizeof limb_[0]);
      size_ -= words;
    }
    if (rest != 0) {
      lost |= (limb_[0] & ((1u << rest) - 1)) != 0;
      for (int k = 0; k < size_; ++k) limb_[k] = (limb_[k] >> rest) | (k + 1 < size_ ? limb_[k + 1] << (32 - rest) : 0);
    }
    trim();
    return lost;
  }

  // The value; only called once it is below 2^128.
  u128 low128() const {
    u128 v = 0;
    for (int k = std::min(size_, 4) - 1; k >= 0; --k) v = (v << 32) | limb_[k];
    return v;
  }

 private:
  void multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (int k = 0; k < size_; ++k) {
      carry += static_cast<uint64_t>(limb_[k]) * factor;
      limb_[k] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limb_[size_++] = static_cast<uint32_t>(carry);
  }
  uint32_t divide(uint32_t divisor) {
    uint64_t rest = 0;
    for (int k = size_ - 1; k >= 0; --k) {
      const uint64_t current = (rest << 32) | limb_[k];
      limb_[k] = static_cast<uint32_t>(current / divisor);
      rest = current % divisor;
    }
    trim();
    return static_cast<uint32_t>(rest);
  }
  void trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
  }

  static constexpr int capacity = 520;
  uint32_t limb_[capacity];
  int size_;
};

// floor(m * 2^e * 10^k), and whether that cut anything off. Values from about 10^-9 to 10^45
// need no more than 128 bits; the others take the wide integer.
struct Scaled {
  u128 value;
  bool inexact;
};

Scaled scale(uint64_t m, int e, int k) {
  if (k >= 0) {
    // m * 5^k * 2^(e + k)
    const int shift = e + k;
    if (k < static_cast<int>(pow5.size())) {
      const u128 p = static_cast<u128>(m) * pow5[static_cast<std::size_t>(k)];
      if (shift < 0) {
        if (-shift >= 128) return {0, p != 0};
        return {p >> -shift, (p & ((static_cast<u128>(1) << -shift) - 1)) != 0};
      }
      if (bitWidth(p) + shift <= 128) return {p << shift, false};
    }
    BigInt b(m);
    b.multiplyByPow5(k);
    bool inexact = false;
    if (shift >= 0)
      b.shiftLeft(shift);
    else
      inexact = b.shiftRight(-shift);
    return {b.low128(), inexact};
  }
  // m * 2^(e - j) / 5^j
  const int j = -k, shift = e - j;
  if (j < static_cast<int>(pow5.size())) {
    const uint64_t divisor = pow5[static_cast<std::size_t>(j)];
    if (shift < 0) {
      const uint64_t whole = -shift >= 64 ? 0 : m >> -shift;
      const bool cut = -shift >= 64 ? m != 0 : (m & ((uint64_t{1} << -shift) - 1)) != 0;
      return {whole / divisor, cut || whole % divisor != 0};
    }
    if (std::bit_width(m) + shift <= 128) {
      const u128 n = static_cast<u128>(m) << shift;
      return {n / divisor, n % divisor != 0};
    }
  }
  BigInt b(m);
  bool inexact = false;
  if (shift >= 0)
    b.shiftLeft(shift);
  else
    inexact = b.shiftRight(-shift);
  inexact |= b.divideByPow5(j);
  return {b.low128(), inexact};
}

// 10^0 .. 10^27: exact as Reals (5^27 is below 2^64).
constexpr std::array<Real, 28> pow10 = [] {
  std::array<Real, 28> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}();

}  // namespace

Decimal18 toDecimal18(Real ax) {
  unsigned char bytes[sizeof(Real)];
  std::memcpy(bytes, &ax, sizeof ax);
  uint64_t m;
  uint16_t signAndExponent;
  std::memcpy(&m, bytes, sizeof m);
  std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
  if (m == 0) return {e17, 1};
  const int biased = signAndExponent & 0x7FFF;
  // ax = m * 2^e; a subnormal has the exponent of the smallest normal.
  const int e = (biased == 0 ? 1 : biased) - 16383 - 63;

  // 10^k brings ax to 19 digits (or 20): ax * 10^k is at least 10^18 and below 2 x 10^19.
  int k = 18 - floorLog10Pow2(e + std::bit_width(m) - 1);
  Scaled t = scale(m, e, k);
  while (t.value < e18) t = scale(m, e, ++k);  // not with the estimate above; kept for safety
  while (t.value >= e19) {
    t.inexact |= t.value % 10 != 0;
    t.value /= 10;
    --k;
  }
  const auto nineteen = static_cast<uint64_t>(t.value);
  uint64_t digits = nineteen / 10;
  const unsigned next = static_cast<unsigned>(nineteen % 10);
  int point = 19 - k;
  if (next > 5 || (next == 5 && (t.inexact || (digits & 1) != 0))) {
    if (++digits == e18) {
      digits = e17;
      ++point;
    }
  }
  return {digits, point};
}

bool decimalToReal(uint64_t mantissa, int exponent10, Real& value) {
  if (exponent10 < -27 || exponent10 > 27) return false;
  const Real m = static_cast<Real>(mantissa);
  value = exponent10 >= 0 ? m * pow10[static_cast<std::size_t>(exponent10)]
                          : m / pow10[static_cast<std::size_t>(-exponent10)];
  return true;
}
