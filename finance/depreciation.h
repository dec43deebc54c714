#pragma once

#include <cstdint>

#include "engine/real.h"

class Calculator;

// One year of an asset's life: that year's depreciation and the depreciable value left after it.
struct Depreciation {
  Real amount = 0;
  Real remaining = 0;
};

// cost C, salvage S, life L and year k in whole years (16 bits, as the keys take them; a negative
// year is beyond the life); factor F for declining balance (2 is double declining balance).
// A life of 0 in year 0 divides by zero for SL and SOYD (MathError).
Depreciation depreciationSL(Real cost, Real salvage, int16_t life, int16_t year);
Depreciation depreciationSOYD(Real cost, Real salvage, int16_t life, int16_t year);
Depreciation depreciationDB(Real cost, Real salvage, int16_t life, int16_t year, Real factor);

// f SL, f SOYD and f DB (key 23, 24, 25) on PV, FV, n, i and the year in X.
void depreciationKey(Calculator& calc, int method);
