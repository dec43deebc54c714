/*
 * Stores, recalls and clears registers directly in the calculator's MachineState.
 */
#include "engine/registers.h"

#include "engine/arithmetic.h"
#include "engine/calculator.h"

void registerDigitKey(Calculator& calc, int digit) {
  MachineState& s = calc.state();
  if (digit < 0 || digit > 9 || (s.regBank != 0 && s.regBank != 10)) return;
  // Bank 10 with digit 3 is reg[13], R.3; the check above keeps the index within 0 to 19.
  Real& r = s.reg[static_cast<std::size_t>(s.regBank + digit)];
  if (s.entryState == StoPending) {
    const int op = s.stoOperator;
    s.stoOperator = 0;  // cleared first, so a fault leaves no operator behind
    // The register is the left operand and takes the result; X stays as it was.
    r = op != 0 ? applyOperator(op, r, s.stackX) : s.stackX;
  } else {
    if (s.stackLift == 1) liftStack(s);
    s.stackX = r;
  }
  s.entryState = Idle;
  s.stackLift = 1;
}

void clearStatistics(Calculator& calc) {
  MachineState& s = calc.state();
  // Only R1 to R6, which hold the statistics sums; the other registers keep their values.
  for (int k = 1; k <= 6; ++k) s.reg[k] = 0;
  s.stackX = s.stackY = s.stackZ = s.stackT = 0;
}

void clearFinancial(Calculator& calc) {
  MachineState& s = calc.state();
  s.finN = s.finI = s.finPV = s.finPMT = s.finFV = 0;
}

void clearAllRegisters(Calculator& calc) {
  MachineState& s = calc.state();
  s.reg.fill(0);
  s.stackX = s.stackY = s.stackZ = s.stackT = 0;
  s.lastX = 0;
  clearFinancial(calc);
  s.nj.fill(0);
  s.programLine = 0;
}
