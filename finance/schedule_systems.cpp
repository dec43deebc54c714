#include "finance/schedule_systems.h"

#include <cmath>

#include "engine/errors.h"
#include "finance/schedule.h"
#include "finance/tvm_solvers.h"
#include "resources/strings.h"

namespace {

namespace text {
constexpr int priceChoice = 34001, roundedChoice = 34002, sacChoice = 34003, roundedTitle = 34004, sacTitle = 34005;
}

// Cents are whole numbers in a Real up to 2^64; beyond 1E18 cents (10^16 of money) a cent can no
// longer be told apart, and such a loan makes no schedule in cents.
constexpr Real maxCents = 1E18L;

Real inCents(Real amount) {
  const Real cents = roundCents(checkResult(amount * 100));
  if (!(std::fabs(cents) < maxCents)) floatingPointFault(err::overflow);
  return cents;
}

Real money(Real cents) { return withoutNegativeZero(cents / 100); }

}  // namespace

std::string_view systemWord(AmortisationSystem system) {
  switch (system) {
    case AmortisationSystem::rounded: return "rounded";
    case AmortisationSystem::sac: return "sac";
    case AmortisationSystem::price: break;
  }
  return "price";
}

std::optional<AmortisationSystem> systemOfWord(std::string_view word) {
  for (AmortisationSystem s : {AmortisationSystem::price, AmortisationSystem::rounded, AmortisationSystem::sac})
    if (systemWord(s) == word) return s;
  return std::nullopt;
}

std::string systemChoiceText(AmortisationSystem system) {
  return loadText(system == AmortisationSystem::sac       ? text::sacChoice
                  : system == AmortisationSystem::rounded ? text::roundedChoice
                                                          : text::priceChoice);
}

std::string systemTitle(AmortisationSystem system) {
  return loadText(system == AmortisationSystem::sac       ? text::sacTitle
                  : system == AmortisationSystem::rounded ? text::roundedTitle
                                                          : text::priceChoice);
}

Real roundCents(Real cents) {
  const Real half = std::round(2 * cents) / 2;
  // A binary product of decimal figures misses an exact half cent by a few units of its last
  // digit; a real amount this close to one does not come from figures keyed in cents.
  if (std::fabs(half - std::trunc(half)) == 0.5L && std::fabs(cents - half) <= 1E-13L * std::fmax(1, std::fabs(half)))
    cents = half;
  return withoutNegativeZero(std::round(cents));  // std::round rounds halves away from zero
}

void fillCentSchedule(AmortisationSystem system, Schedule& out) {
  const Loan& loan = out.loan;
  const int n = loan.n;
  const Real pv = inCents(loan.pv), fv = inCents(loan.fv);
  out.rows[0].balance = money(pv);
  // No payments: no table to round, but a rate without a term faults as the level payment does.
  if (n == 0) {
    (void)solvePMT(n, loan.i, loan.pv, loan.fv, loan.s, 0);
    return;
  }

  // The closing balance is -FV; the level installment (rounded) or the level principal (sac).
  const Real target = -fv;
  const Real level = system == AmortisationSystem::sac ? -roundCents(checkedDivide(pv + fv, n))
                                                       : inCents(solvePMT(n, loan.i, loan.pv, loan.fv, loan.s, 0));
  Real balance = pv, principalSum = 0, interestSum = 0;
  for (int k = 1; k <= n; ++k) {
    const bool interestFree = loan.s == 1 && k == 1;
    const Real interest = interestFree ? Real(0) : -roundCents(checkResult(balance * loan.i));
    Real principal = system == AmortisationSystem::sac ? level : level - interest;
    if (k == n) principal = target - balance;
    balance = checkResult(balance + principal);
    if (!(std::fabs(balance) < maxCents)) floatingPointFault(err::overflow);
    out.rows[static_cast<std::size_t>(k)] = {money(principal), money(interest), money(balance)};
    principalSum += principal;
    interestSum += interest;
    if (k == 1) out.payment = money(principal + interest);
    if (k == n) out.lastPayment = money(principal + interest);
  }
  out.totalPrincipal = money(principalSum);
  out.totalInterest = money(interestSum);
}
