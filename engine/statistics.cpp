#include "engine/statistics.h"

#include <cfloat>
#include <cmath>

#include "engine/arithmetic.h"
#include "engine/calculator.h"
#include "engine/errors.h"

namespace {

constexpr Real roundingSlack = 64 * LDBL_EPSILON;

// R1..R6: n, Σx, Σx², Σy, Σy², Σxy.
struct Sums {
  Real n, sx, sxx, sy, syy, sxy;
};

Sums sumsOf(const MachineState& s) { return {s.reg[1], s.reg[2], s.reg[3], s.reg[4], s.reg[5], s.reg[6]}; }

// The arithmetic keys' operations: the same faults, and no result is a negative zero (which
// would show as "-0.00", say for x̂ at the intercept of a falling line).
Real add(Real a, Real b) { return applyOperator(key::add, a, b); }
Real sub(Real a, Real b) { return applyOperator(key::subtract, a, b); }
Real mul(Real a, Real b) { return applyOperator(key::multiply, a, b); }
Real div(Real a, Real b) { return applyOperator(key::divide, a, b); }
Real square(Real a) { return checkedPow(a, 2); }

// Σ+ and Σ-: every sum is computed before any register changes.
void accumulate(Calculator& calc, Real sign) {
  MachineState& s = calc.state();
  const Real x = s.stackX, y = s.stackY;
  const Real next[6] = {add(s.reg[1], sign),     add(s.reg[2], sign * x),         add(s.reg[3], sign * mul(x, x)),
                        add(s.reg[4], sign * y), add(s.reg[5], sign * mul(y, y)), add(s.reg[6], sign * mul(x, y))};
  for (int k = 0; k < 6; ++k) s.reg[k + 1] = next[k];
  s.stackX = s.reg[1];
  s.entryState = Idle;
  s.stackLift = 0;
}

// The line y = A + B·x through the pairs, and its correlation r.
struct Line {
  Real a, b, r;
};

Line fitLine(const Sums& t) {
  const Real sxy = sub(t.sxy, div(mul(t.sx, t.sy), t.n));
  const Real sxx = sub(t.sxx, div(square(t.sx), t.n));
  const Real syy = sub(t.syy, div(square(t.sy), t.n));
  const Real b = div(sxy, sxx);
  const Real a = sub(div(t.sy, t.n), mul(b, div(t.sx, t.n)));
  const Real r = div(sxy, checkedPow(mul(sxx, syy), 0.5L));
  return {a, b, r};
}

// Sample standard deviation from a count, a sum and a sum of squares. Equal values can leave
// n·Σx² − (Σx)² a few units of rounding below zero; that is 0, not a domain error. A clearly
// negative quantity (after Σ− or edited registers) still is one.
Real deviation(Real n, Real sum, Real sumSquares) {
  const Real scaled = mul(n, sumSquares);
  Real spread = sub(scaled, square(sum));
  if (spread < 0 && -spread <= roundingSlack * std::fabs(scaled)) spread = 0;
  return checkedPow(div(spread, mul(sub(n, 1), n)), 0.5L);
}

void finish(MachineState& s) {
  s.stackLift = 1;
  s.entryState = Idle;
}

// x̄ and s: the pair goes into X and Y above the old X and Y.
void pushPair(MachineState& s, Real x, Real y) {
  liftStack(s);
  liftStack(s);
  s.stackY = y;
  s.stackX = x;
  finish(s);
}

}  // namespace

void sigmaPlusKey(Calculator& calc) { accumulate(calc, 1); }

void sigmaMinusKey(Calculator& calc) { accumulate(calc, -1); }

void meanKey(Calculator& calc) {
  MachineState& s = calc.state();
  const Sums t = sumsOf(s);
  pushPair(s, div(t.sx, t.n), div(t.sy, t.n));
}

void stdDevKey(Calculator& calc) {
  MachineState& s = calc.state();
  const Sums t = sumsOf(s);
  pushPair(s, deviation(t.n, t.sx, t.sxx), deviation(t.n, t.sy, t.syy));
}

void estimateXKey(Calculator& calc) {
  MachineState& s = calc.state();
  const Line line = fitLine(sumsOf(s));
  const Real x = div(sub(s.stackX, line.a), line.b);
  s.stackX = x;
  s.stackY = line.r;
  finish(s);
}

void estimateYKey(Calculator& calc) {
  MachineState& s = calc.state();
  const Line line = fitLine(sumsOf(s));
  const Real y = add(mul(line.b, s.stackX), line.a);
  liftStack(s);
  s.stackX = y;
  s.stackY = line.r;
  finish(s);
}

void weightedMeanKey(Calculator& calc) {
  MachineState& s = calc.state();
  const Real mean = div(s.reg[6], s.reg[2]);
  liftStack(s);
  s.stackX = mean;
  finish(s);
}
