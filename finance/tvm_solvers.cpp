#include "finance/tvm_solvers.h"

#include <cmath>

#include "engine/errors.h"
#include "finance/solver.h"

namespace {
constexpr Real tiny = 1E-30L;

// PV grown over the odd first period (the fraction of n) when there is one.
Real withOddPeriod(Real pv, Real fraction, Real i, int c) {
  if (std::fabs(fraction) <= 0.001L) return pv;
  return c ? pv * checkedPow(1 + i, fraction) : pv * (1 + fraction * i);
}
struct Periods {
  Real whole, fraction;  // n truncated toward zero, and the rest
};
Periods splitPeriods(Real n) {
  Periods p;
  p.fraction = std::modf(n, &p.whole);
  return p;
}

// v = (1 + i)^-n and the annuity factor (1 - v) / i of whole periods n. A rate near zero goes
// through log1p and expm1: 1 + i itself keeps only the first digits of such a rate (at 1E-17 a
// twelve-payment loan's payment came out 0.25 % off, its schedule ending 2.54 from zero).
struct Discount {
  Real v, factor;
};
Discount discount(Real i, Real n) {
  if (std::fabs(i) >= 1E-4L) {
    const Real v = checkedPow(1 + i, -n);
    return {v, checkedDivide(1 - v, i)};
  }
  const Real t = checkResult(-n * std::log1p(i));
  return {checkedExp(t), checkResult(-std::expm1(t) / i)};
}

// The value of whole payments pmt at rate i with timing s.
Real annuityValue(Real pmt, Real i, int s, const Discount& d) { return pmt * (1 + i * s) * d.factor; }

// The zero-rate sums: a rounding residue counts as zero.
Real negligibleAsZero(Real t) {
  checkResult(t);
  return std::fabs(t) <= tiny ? 0 : t;
}
}  // namespace

Real exactPeriods(Real i, Real pv, Real pmt, Real fv, int s) {
  if (std::fabs(i) < tiny) {
    if (std::fabs(pmt) < tiny) return 0;
    const Real t = checkedDivide(fv + pv, pmt);
    return std::fabs(t) < 0.005L ? 0 : -t;
  }
  if (-pv * i - pmt - i * s * pmt < 0) {
    pv = -pv, pmt = -pmt, fv = -fv;
  }
  const Real timing = i * s * pmt;
  const Real high = fv * i - pmt - timing, low = -pv * i - pmt - timing;
  // Near a zero rate the two logarithms nearly cancel and 1 + i keeps only the first digits of
  // the rate (at 1E-17, twelve payments came out as 13): the same quotient from log1p.
  if (std::fabs(i) < 1E-4L && high > 0 && low > 0)
    return checkedDivide(checkResult(std::log1p(checkedDivide((fv + pv) * i, low))), std::log1p(i));
  return checkedDivide(checkedLog(high) - checkedLog(low), checkedLog(1 + i));
}

Real solveN(Real i, Real pv, Real pmt, Real fv, int s) {
  const Real n = exactPeriods(i, pv, pmt, fv, s);
  if (std::fabs(i) < tiny) return n;
  const Periods p = splitPeriods(n);
  return p.fraction > 0.005L ? p.whole + 1 : p.whole;
}

Real tvmResidual(const TvmProblem& p, Real x) {
  const Real v = checkedPow(1 + x, -p.n);
  // At x = 0 the annuity factor (1 - v) / x is n, its limit.
  const Real annuity = x == 0 ? p.n : (1 - v) / x;
  return checkResult(p.pv + annuity * (1 + x * p.s) * p.pmt + v * p.fv);
}

Real solveRate(Real n, Real pmt, Real pv, Real fv, int s) {
  if (n < 0) return solverFailure;
  const bool someBelow = pv < tiny || pmt < tiny || fv < tiny;
  const bool someAbove = pv > tiny || pmt > tiny || fv > tiny;
  if (!someBelow || !someAbove) return solverFailure;
  const TvmProblem problem{n, pmt, pv, fv, s};
  auto residual = [&problem](Real x) { return tvmResidual(problem, x); };
  Real a = 9E-5L, b = 9E-5L + 0.008L, fa, fb;
  bracketRoot(residual, rateLowerBound, a, b, fa, fb);
  const Real root = findRoot(residual, a, b, fa, fb, solverTolerance);
  return std::fabs(root) < 1E-8L ? 0 : root;
}

Real solvePMT(Real n, Real i, Real pv, Real fv, int s, int c) {
  const Periods p = splitPeriods(n);
  if (std::fabs(i) < tiny)
    return std::fabs(p.whole) < tiny ? 0 : withoutNegativeZero(checkedDivide(-(pv + fv), p.whole));
  pv = withOddPeriod(pv, p.fraction, i, c);
  const Discount d = discount(i, p.whole);
  return withoutNegativeZero(checkedDivide(-(pv + fv * d.v), annuityValue(1, i, s, d)));
}

Real solveFV(Real n, Real i, Real pv, Real pmt, int s, int c) {
  const Periods p = splitPeriods(n);
  if (std::fabs(i) < tiny) return negligibleAsZero(-(p.whole * pmt + pv));
  const Discount d = discount(i, p.whole);
  const Real annuity = annuityValue(pmt, i, s, d);
  pv = withOddPeriod(pv, p.fraction, i, c);
  return withoutNegativeZero(checkedDivide(-(pv + annuity), d.v));
}

Real solvePV(Real n, Real i, Real pmt, Real fv, int s, int c) {
  const Periods p = splitPeriods(n);
  if (std::fabs(i) < tiny) return negligibleAsZero(-(pmt * p.whole + fv));
  const Discount d = discount(i, p.whole);
  Real t = checkResult(annuityValue(pmt, i, s, d) + fv * d.v);
  if (std::fabs(p.fraction) > 0.001L) t = checkedDivide(t, withOddPeriod(1, p.fraction, i, c));
  return withoutNegativeZero(-t);
}
