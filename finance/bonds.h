#pragma once

#include "engine/real.h"
#include "finance/dates.h"

class Calculator;

// A clean price per 100 of face value and the interest accrued since the last coupon.
struct BondValue {
  Real price = 0;
  Real accrued = 0;
};

// Semiannual coupons on the dates running back from maturity, redeemed at 100, actual day counts.
// Rates are fractions (0.06 for 6 %). Maturity before settlement gives 0 and 0.
BondValue bondPrice(Real couponRate, Real yield, const DateRecord& settlement, const DateRecord& maturity);
// The yield (a fraction) at which bondPrice gives price, or solverFailure.
Real bondYield(Real couponRate, Real price, const DateRecord& settlement, const DateRecord& maturity);

// f PRICE and f YTM (the caller has dropped the prefix and sets LAST X).
// Both return false when a date was refused ("Data errada" shown, stack unchanged).
bool priceKey(Calculator& calc);
bool ytmKey(Calculator& calc);
