/*
 * Turns a loan into its table of payments. The two systems in cents get their rows allocated here
 * and filled by fillCentSchedule. The price system runs in this function: one level payment is
 * split each period into interest and principal, and the closing balance of one row feeds the
 * next.
 */
#include "finance/schedule.h"

#include <cmath>

#include "engine/errors.h"
#include "finance/tvm_solvers.h"

namespace {
// Rounding leftovers below a hundredth of a cent count as nothing, so a paid-off loan ends at 0
// and the rows after it continue from 0.
constexpr Real negligible = 0.0001L;

Real withoutDust(Real v) { return std::fabs(v) < negligible ? Real(0) : v; }
}  // namespace

bool computeSchedule(const Loan& loan, Schedule& out, AmortisationSystem system) {
  out.rows.clear();
  out.payment = out.lastPayment = out.totalPrincipal = out.totalInterest = 0;
  out.loan = loan;
  out.system = system;
  if (loan.n < 0 || loan.n > maxSchedulePayments) return false;
  if (system != AmortisationSystem::price) {
    // fillCentSchedule indexes the rows without growing the vector, so all n + 1 must exist first.
    out.rows.assign(static_cast<std::size_t>(loan.n) + 1, ScheduleRow{});
    fillCentSchedule(system, out);
    return true;
  }

  const Real payment = solvePMT(loan.n, loan.i, loan.pv, loan.fv, loan.s, 0);
  out.payment = payment;
  out.rows.resize(static_cast<std::size_t>(loan.n) + 1);
  out.rows[0] = {0, 0, loan.pv};
  Real balance = loan.pv, principalSum = 0, interestSum = 0;
  for (int k = 1; k <= loan.n; ++k) {
    const PaymentSplit split = splitPayment(balance, loan.i, payment, loan.s == 1 && k == 1);
    const Real principal = withoutDust(checkResult(split.principal));
    const Real interest = withoutDust(checkResult(split.interest));
    // The balance moves by the unfiltered split.principal: a part too small to show in its row
    // still counts here.
    balance = withoutDust(checkResult(balance + split.principal));
    out.rows[static_cast<std::size_t>(k)] = {principal, interest, balance};
    principalSum += principal;
    interestSum += interest;
  }
  if (loan.n > 0) out.lastPayment = out.rows.back().principal + out.rows.back().interest;
  out.totalPrincipal = checkResult(principalSum);
  out.totalInterest = checkResult(interestSum);
  return true;
}
