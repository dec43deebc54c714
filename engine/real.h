#pragma once

// Every register and every intermediate result is held in 80-bit extended precision.
using Real = long double;

// A result equal to zero is +0: a negative zero would show as "-0.00" and CHS could not clear it.
constexpr Real withoutNegativeZero(Real v) { return v == 0 ? Real(0) : v; }
