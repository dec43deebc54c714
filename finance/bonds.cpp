#include "finance/bonds.h"

#include <cmath>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "finance/solver.h"

namespace {

// Where settlement falls in the coupon chain; independent of the yield, so a yield search
// walks the chain once.
struct CouponPeriod {
  bool matured = true;    // maturity before settlement (or a date that is no date)
  int32_t coupons = 0;    // coupon dates on or after settlement, maturity included
  Real toNext = 0;        // days from settlement to the next coupon / days of the period
  Real accruedShare = 0;  // days from the previous coupon to settlement / days of the period
};

CouponPeriod couponPeriod(const DateRecord& settlement, const DateRecord& maturity) {
  CouponPeriod p;
  if (!isValidDate(settlement) || !isValidDate(maturity)) return p;
  const int32_t s = dayNumber(settlement);
  if (dayNumber(maturity) < s) return p;
  p.matured = false;
  // Walk the chain back from maturity to the first coupon date before settlement. The next coupon
  // is the chain date reached before it, not six months on from it: from a day clamped to a shorter
  // month that falls short (28 February + 6 months is 28 August, the coupon is paid on 31 August).
  DateRecord next = maturity, previous = maturity;
  while (dayNumber(previous) >= s) {
    ++p.coupons;
    next = previous;
    previous = addMonths(-6, previous);
  }
  const Real period = static_cast<Real>(dayNumber(next) - dayNumber(previous));
  p.toNext = static_cast<Real>(dayNumber(next) - s) / period;
  p.accruedShare = static_cast<Real>(s - dayNumber(previous)) / period;
  return p;
}

Real coupon(Real couponRate) { return 100 * couponRate / 2; }

// Clean price: every coupon and the redemption discounted at the half-yearly rate from settlement.
Real cleanPrice(const CouponPeriod& p, Real couponRate, Real yield) {
  if (p.matured) return 0;
  const Real q = 1 + yield / 2;
  const Real cp = coupon(couponRate);
  // q^-(k-1+f) for k = 1..N, one power and then a factor 1/q per coupon.
  Real discount = checkedPow(q, -p.toNext);
  const Real step = p.coupons > 1 ? checkedDivide(1, q) : 0;
  Real sum = 0;
  for (int32_t k = 1; k <= p.coupons; ++k) {
    sum += discount;
    if (k < p.coupons) discount *= step;
  }
  if (std::isinf(sum) || std::isinf(discount)) mathLibraryError(err::libOverflow);
  return checkResult(100 * discount + cp * sum - cp * p.accruedShare);
}

// Reads settlement (Y) and maturity (X); shows "Data errada" when either is no date.
bool bondDates(Calculator& calc, DateRecord& settlement, DateRecord& maturity) {
  const MachineState& s = calc.state();
  const bool mdy = s.mdyMode != 0;
  if (parseDate(s.stackY, mdy, settlement) && parseDate(s.stackX, mdy, maturity)) return true;
  calc.showError(err::badDate);
  return false;
}

}  // namespace

BondValue bondPrice(Real couponRate, Real yield, const DateRecord& settlement, const DateRecord& maturity) {
  const CouponPeriod p = couponPeriod(settlement, maturity);
  if (p.matured) return {};
  return {cleanPrice(p, couponRate, yield), coupon(couponRate) * p.accruedShare};
}

Real bondYield(Real couponRate, Real price, const DateRecord& settlement, const DateRecord& maturity) {
  const CouponPeriod p = couponPeriod(settlement, maturity);
  auto residual = [&](Real yield) { return price - cleanPrice(p, couponRate, yield); };
  // A bond priced exactly at its coupon's value yields the coupon.
  if (!p.matured && std::fabs(residual(couponRate)) < 1E-30L) return couponRate;
  const Real lowerLimit = price < 100 ? checkedDivide(couponRate, price) : -99.999L;
  Real a = 9E-5L, b = 9E-5L + 0.008L, fa, fb;
  bracketRoot(residual, lowerLimit, a, b, fa, fb);
  return findRoot(residual, a, b, fa, fb, solverTolerance);
}

bool priceKey(Calculator& calc) {
  DateRecord settlement, maturity;
  if (!bondDates(calc, settlement, maturity)) return false;
  MachineState& s = calc.state();
  const BondValue v = bondPrice(s.finPMT / 100, s.finI, settlement, maturity);
  s.stackX = v.price;
  s.stackY = v.accrued;
  return true;
}

bool ytmKey(Calculator& calc) {
  DateRecord settlement, maturity;
  if (!bondDates(calc, settlement, maturity)) return false;
  MachineState& s = calc.state();
  s.stackX = 100 * bondYield(s.finPMT / 100, s.finPV, settlement, maturity);
  return true;
}
