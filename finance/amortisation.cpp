#include "finance/amortisation.h"

#include <cmath>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "finance/tvm_solvers.h"

namespace {
// The count of payments is a 16-bit integer.
constexpr Real maxPayments = 32767;

// The whole periods left on the loan. A payment keyed rounded to cents leaves the exact term a
// little off a whole number (360.006 for a 360-payment loan); within 0.01 of a whole number we take
// that number rather than rounding up to a further, nearly empty period.
Real remainingTerm(Real i, Real pv, Real pmt, Real fv, int s) {
  const Real exact = exactPeriods(i, pv, pmt, fv, s);
  const Real nearest = std::round(exact);
  if (std::fabs(exact - nearest) <= 0.01L) return nearest;
  return std::trunc(solveN(i, pv, pmt, fv, s));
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
  const Real term = remainingTerm(s.finI, s.finPV, s.finPMT, s.finFV, S);
  const Real payment = solvePMT(term, s.finI, s.finPV, s.finFV, S, 0);

  Real balance = s.finPV, principal = 0;
  int k = 0;
  if (S == 1 && payments >= 1) {
    // Paid at the start of the first period: no interest has accrued yet.
    balance += payment;
    principal = payment;
    k = 1;
  }
  for (; k < payments; ++k) {
    const Real reduction = payment + balance * s.finI;
    principal += reduction;
    balance += reduction;
  }
  principal = checkResult(principal);
  const Real interest = checkResult(payments * payment - principal);

  liftStack(s);
  s.stackX = principal;
  liftStack(s);
  s.stackX = interest;
  s.finN += payments;
  s.finPV += principal;
}

void simpleInterest(Calculator& calc) {
  MachineState& s = calc.state();
  const Real interest365 = checkResult(s.finN / 365 * (-s.finPV) * s.finI);
  const Real interest360 = checkResult(s.finN / 360 * (-s.finPV) * s.finI);
  liftStack(s);
  s.stackX = interest365;
  liftStack(s);
  s.stackX = -s.finPV;
  liftStack(s);
  s.stackX = interest360;
}
