/*
 * Carries out the arithmetic, stack and factorial keys on the calculator's MachineState. A handler
 * that completes sets entryState to Idle and chooses stackLift: 0 after ENTER and clear X, 1 after
 * the others.
 */
#include "engine/arithmetic.h"

#include <cmath>
#include <utility>

#include "engine/calculator.h"
#include "engine/entry.h"
#include "engine/errors.h"

namespace {
constexpr int largestFactorial = 1000;
constexpr Real wholeTolerance = 1e-30L;
}  // namespace

Real applyOperator(KeyCode op, Real left, Real right) {
  Real r;
  switch (op) {
    case key::add: r = checkArithmetic(left + right, left, right); break;
    case key::subtract: r = checkArithmetic(left - right, left, right); break;
    case key::multiply: r = checkArithmetic(left * right, left, right); break;
    // Any code other than the three above divides, so callers must pass only arithmetic keys.
    default: r = checkedDivide(left, right); break;
  }
  return withoutNegativeZero(r);
}

void arithmeticKey(Calculator& calc, KeyCode code) {
  MachineState& s = calc.state();
  if (s.prefix != 0) calc.clearPrefix();
  // Inside a STO sequence the key is only remembered as the operator; returning here leaves the
  // sequence pending and the stack alone.
  if (s.entryState == StoPending) {
    s.stoOperator = static_cast<int16_t>(code);
    return;
  }
  const Real r = applyOperator(code, s.stackY, s.stackX);  // faults leave the stack untouched
  dropStack(s);
  s.stackX = r;
  s.entryState = Idle;
  // stackX already holds the result, so LAST X comes from the copy that handleKey took before the
  // key acted.
  s.lastX = s.xBeforeKey;
  s.stackLift = 1;
}

void enterKey(Calculator& calc) {
  MachineState& s = calc.state();
  if (s.entryState == DigitEntry) {
    s.stackX = entryValue(s);
    s.entryState = Idle;
  }
  liftStack(s);
  s.stackLift = 0;
  s.exponentEntry = 0;
}

void lastXKey(Calculator& calc) {
  MachineState& s = calc.state();
  calc.clearPrefix();
  liftStack(s);
  s.stackX = s.lastX;
  s.stackLift = 1;
  s.entryState = Idle;
}

// The dispatcher shows X after these keys, so they do not show it themselves.
void swapXYKey(Calculator& calc) {
  MachineState& s = calc.state();
  std::swap(s.stackX, s.stackY);
  s.entryState = Idle;
  s.stackLift = 1;
}

void rollDownKey(Calculator& calc) {
  MachineState& s = calc.state();
  s.stackT = dropStack(s);
  s.entryState = Idle;
  s.stackLift = 1;
}

void clearXKey(Calculator& calc) {
  MachineState& s = calc.state();
  s.stackX = 0;
  s.fractionEntry = 0;
  s.stackLift = 0;
  s.entryState = Idle;
}

void factorialKey(Calculator& calc) {
  MachineState& s = calc.state();
  calc.clearPrefix();
  s.entryState = Idle;
  Real whole = 0;
  const Real fraction = std::modf(s.stackX, &whole);
  // Fractions, negative numbers, non-finite values and anything above 1000 end in an error with X
  // unchanged.
  if (!std::isfinite(s.stackX) || std::fabs(fraction) > wholeTolerance || whole > largestFactorial || whole < 0) {
    calc.showError(err::n);
    return;
  }
  int k = static_cast<int>(whole);
  Real r = 1;
  // For X = 4 the product runs 4 * 3 * 2 * 1 = 24; 0 skips the loop and keeps r at 1.
  if (k != 0) {
    r = s.stackX;
    while (k > 1) r *= --k;
  }
  s.stackX = r;
  s.stackLift = 1;
  s.entryState = Idle;
}
