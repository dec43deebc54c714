#include "finance/percent_power.h"

#include <cmath>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "finance/bonds.h"
#include "finance/depreciation.h"

namespace {

// e^x is this constant raised to the power X, not the library exponential.
constexpr Real eulerConstant = 2.718281828459045;

void finishKey(MachineState& s) {
  s.entryState = Idle;
  s.stackLift = 1;
}

// X <- value; the function consumed X, so it becomes LAST X. A zero result is +0: a negative zero
// (0 % of a negative base, FRAC of -3) would show as "-0.00".
void setResult(MachineState& s, Real value) {
  s.stackX = withoutNegativeZero(value);
  s.lastX = s.xBeforeKey;
}

}  // namespace

void handlePowerKey(Calculator& calc, KeyCode code) {
  MachineState& s = calc.state();
  const int prefix = s.prefix;
  if (prefix != 0) calc.clearPrefix();
  const Real x = s.stackX;
  if (prefix == key::f) {
    if (!(code == key::power ? priceKey(calc) : ytmKey(calc))) return;  // "Data errada": nothing else
    s.lastX = s.xBeforeKey;
  } else if (prefix == key::g) {
    setResult(s, code == key::power ? checkedSqrt(x) : checkedPow(eulerConstant, x));
  } else if (code == key::power) {
    const Real result = checkedPow(s.stackY, x);
    dropStack(s);
    setResult(s, result);
  } else {
    setResult(s, checkedDivide(1, x));
  }
  finishKey(s);
}

void handlePercentKey(Calculator& calc, KeyCode code) {
  MachineState& s = calc.state();
  const int prefix = s.prefix;
  if (prefix != 0) calc.clearPrefix();
  const Real x = s.stackX, y = s.stackY;
  if (prefix == key::f) {
    depreciationKey(calc, code);  // LAST X stays
  } else if (prefix == key::g) {
    Real whole = 0;
    const Real fraction = std::modf(x, &whole);
    setResult(s, code == key::percentTotal ? checkedLog(x) : code == key::deltaPercent ? fraction : whole);
  } else if (code == key::percentTotal) {
    setResult(s, checkResult(checkedDivide(x, y) * 100));
  } else if (code == key::deltaPercent) {
    setResult(s, checkResult(checkedDivide(checkArithmetic(x - y, x, y), y) * 100));
  } else {
    setResult(s, checkArithmetic(y * x / 100, x, y));
  }
  finishKey(s);
}
