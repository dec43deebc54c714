#pragma once

#include "engine/real.h"

struct MachineState;

// A loan as the schedule and AMORT see it: whole payments, the rate per period (a fraction), the
// amount, the balance left after the last payment, and the timing (1: at the start of the period).
struct Loan {
  int n = 0;
  Real i = 0, pv = 0, fv = 0;
  int s = 0;
};

// The loan in the financial registers: n is the integer part of finN (out of the 16-bit range it
// is pinned to -1 or 32767, which no schedule takes).
Loan loanFromRegisters(const MachineState& s);

// One payment against the balance: the period's interest (none for a payment at the start of the
// first period) and the part that reduces the balance, with the cash-flow signs (interest owed on a
// positive balance is negative, like the payment).
struct PaymentSplit {
  Real principal, interest;
};
inline PaymentSplit splitPayment(Real balance, Real rate, Real payment, bool interestFree) {
  const Real interest = interestFree ? 0 : -balance * rate;
  return {payment - interest, interest};
}
