#include "finance/amortisation.h"

#include <cmath>
#include <limits>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "finance/loan.h"
#include "finance/tvm_solvers.h"

namespace {
// The count of payments is a 16-bit integer.
constexpr Real maxPayments = 32767;

// A payment keyed rounded to cents leaves the exact term a little off a whole number (360.006 for
// a 360-payment loan); within 0.01 of a whole number it counts as that number.
constexpr Real wholeAllowance = 0.01L;
bool nearlyWhole(Real periods) { return std::fabs(periods - std::round(periods)) <= wholeAllowance; }

// The whole periods left on the loan: the nearly whole exact term, else solveN's rounding up
// rather than a further, nearly empty period.
Real remainingTerm(Real i, Real pv, Real pmt, Real fv, int s) {
  const Real exact = exactPeriods(i, pv, pmt, fv, s);
  if (nearlyWhole(exact)) return std::round(exact);
  return std::trunc(solveN(i, pv, pmt, fv, s));
}

// How far the registers' exact BEGIN term, with the balance valued as given, lies from the nearest
// whole number of payments (infinite when no term solves them).
struct TermFit {
  Real whole, miss;
};

TermFit termFit(const MachineState& s, Real balance) {
  try {
    const Real exact = exactPeriods(s.finI, balance, s.finPMT, s.finFV, 1);
    if (std::isfinite(exact)) return {std::round(exact), std::fabs(exact - std::round(exact))};
  } catch (const MathError&) {
  }
  return {0, std::numeric_limits<Real>::infinity()};
}

// In BEGIN mode a loan as keyed stands on a payment date, before that payment. Once AMORT has run
// (n counts the payments amortised and is no longer 0) the balance stands just after a payment: the
// next falls a period later and carries that period's interest. The stored payment tells which: it
// pays off a whole number of payments either of the balance as it stands or of the balance grown by
// a period. When both readings come within the allowance for a payment keyed to the cent (at low
// rates, or by chance), or neither does (a payment keyed to the cent on a long loan), n decides: on
// the first payment date it still holds the whole term of the balance as it stands, as it does
// after the PMT key, and where both fit that reading must fit at least as closely.
bool justAfterPayment(const MachineState& s) {
  if (s.beginMode < 1 || s.finN == 0) return false;
  const TermFit asItStands = termFit(s, s.finPV), grown = termFit(s, s.finPV * (1 + s.finI));
  const bool standsFits = asItStands.miss <= wholeAllowance, grownFits = grown.miss <= wholeAllowance;
  if (standsFits != grownFits) return grownFits;
  const bool nHoldsTheTerm = s.finN == asItStands.whole;
  if (!standsFits) return !nHoldsTheTerm;
  return !(nHoldsTheTerm && asItStands.miss <= grown.miss);
}
}  // namespace

void amortise(Calculator& calc) {
  MachineState& s = calc.state();
  Real count;
  if (std::fabs(std::modf(s.stackX, &count)) > 1E-30L) {
    calc.showError(err::mustBeInteger);
    return;
  }
  if (!(count >= 0 && count <= maxPayments)) {
    calc.showError(err::mustBePositive);
    return;
  }
  const int S = s.beginMode >= 1 ? 1 : 0;
  const int payments = static_cast<int>(count);
  // The remaining payments are valued on the date of the next one.
  const bool afterPayment = justAfterPayment(s);
  const Real due = afterPayment ? checkResult(s.finPV * (1 + s.finI)) : s.finPV;
  const Real term = remainingTerm(s.finI, due, s.finPMT, s.finFV, S);
  const Real payment = solvePMT(term, s.finI, due, s.finFV, S, 0);

  // Each payment splits as in the schedule's rows; one paid at the start of the first period
  // carries no interest, none having accrued yet.
  const bool firstInterestFree = S == 1 && !afterPayment;
  Real balance = s.finPV, principal = 0;
  for (int k = 0; k < payments; ++k) {
    const Real reduction = splitPayment(balance, s.finI, payment, firstInterestFree && k == 0).principal;
    principal += reduction;
    balance += reduction;
  }
  principal = checkResult(principal);
  // 0 payments of a negative payment leave -0, which would show as "-0.00".
  const Real interest = withoutNegativeZero(checkResult(payments * payment - principal));

  liftStack(s);
  s.stackX = principal;
  liftStack(s);
  s.stackX = interest;
  s.finN += payments;
  s.finPV += principal;
}

void simpleInterest(Calculator& calc) {
  MachineState& s = calc.state();
  const Real interest365 = withoutNegativeZero(checkResult(s.finN / 365 * (-s.finPV) * s.finI));
  const Real interest360 = withoutNegativeZero(checkResult(s.finN / 360 * (-s.finPV) * s.finI));
  liftStack(s);
  s.stackX = interest365;
  liftStack(s);
  s.stackX = withoutNegativeZero(-s.finPV);
  liftStack(s);
  s.stackX = interest360;
}
