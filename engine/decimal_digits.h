#pragma once

#include <cstdint>

#include "engine/real.h"

// A positive number to 18 significant decimal digits: digits (10^17 <= digits < 10^18) and
// point, the number of digits before the decimal point (1 for values from 1 up to 10, 0 for
// values from 0.1 up to 1, negative below). The value is about 0.digits x 10^point.
struct Decimal18 {
  uint64_t digits;
  int point;
};

// ax (finite, above zero) rounded to 18 significant digits, to nearest with exact ties to the
// even digit. Worked out from the value's binary mantissa and exponent with integer arithmetic
// only, so the digits are exact for every value a Real can hold.
Decimal18 toDecimal18(Real ax);

// mantissa x 10^exponent10 rounded to the nearest Real (ties to even), when that is a single
// correctly rounded operation: the mantissa below 2^64 and the power of ten exact. False
// otherwise (value left alone).
bool decimalToReal(uint64_t mantissa, int exponent10, Real& value);
