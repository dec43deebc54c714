#include "finance/loan.h"

#include <cmath>

#include "engine/machine_state.h"

Loan loanFromRegisters(const MachineState& s) {
  Loan loan;
  const Real whole = std::trunc(s.finN);
  // The count is a 16-bit integer; beyond it (or NaN) the loan has no schedule.
  if (!(whole >= -1))
    loan.n = -1;
  else if (whole > 32767)
    loan.n = 32767;
  else
    loan.n = static_cast<int>(whole);
  loan.i = s.finI;
  loan.pv = s.finPV;
  loan.fv = s.finFV;
  loan.s = s.beginMode >= 1 ? 1 : 0;
  return loan;
}
