#include "finance/cash_flows.h"

#include <cmath>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "finance/solver.h"

namespace {

constexpr Real negligible = 2.220446049250313E-15L;
// The IRR residual below the lowest rate: the largest single-precision value, negated.
constexpr Real belowLowerBound = -3.4028234663852886E+38L;

// F[0] + F[1] / (1 + x) + ... with the powers built up one period at a time. skipZeroPowers leaves
// out a term whose power has become exactly 0 (NPV); the IRR residual keeps every term.
Real presentValue(Real x, const Real* flows, int count, bool skipZeroPowers) {
  if (count <= 0) return 0;
  Real sum = flows[0];
  if (count == 1) return sum;
  const Real growth = 1 + x;
  sum += checkedDivide(flows[1], growth);
  Real power = growth;
  for (int k = 2; k < count; ++k) {
    power *= growth;
    if (power == 0 && skipZeroPowers) continue;
    sum += flows[k] / power;
  }
  return checkResult(sum);
}

// Group j's flow: R0..R.9 for groups 0..19, FV for group 20.
Real& groupFlow(MachineState& s, int j) { return j < registerCount ? s.reg[j] : s.finFV; }
Real groupFlow(const MachineState& s, int j) { return j < registerCount ? s.reg[j] : s.finFV; }

// CFj and Nj work on a group that can still be followed: 0 <= finN < 20.
bool groupOpen(Calculator& calc) {
  const Real n = calc.state().finN;
  if (!(n >= 0 && n < cashFlowGroups - 1)) {  // NaN included
    calc.showError(err::n);
    return false;
  }
  return true;
}

}  // namespace

int expandGroups(const CashFlowGroups& groups, Real last, CashFlowSeries& series) {
  if (!(last >= 0 && last <= cashFlowGroups - 1)) return err::n;
  const int end = static_cast<int>(last);
  // Counts come from the keys (0..99), the editor or a state file; one out of range would overrun.
  for (int j = 0; j <= end; ++j)
    if (groups.counts[j] > maxGroupCount) return err::nj;
  int k = 0;
  for (int j = 0; j <= end; ++j) {
    const int repeats = groups.counts[j] < 1 ? 1 : groups.counts[j];
    for (int r = 0; r < repeats; ++r) series.flows[k++] = groups.flows[j];
  }
  series.count = k;
  return 0;
}

int expandCashFlows(const MachineState& s, CashFlowSeries& series) {
  CashFlowGroups groups;
  for (int j = 0; j < cashFlowGroups; ++j) {
    groups.flows[j] = groupFlow(s, j);
    groups.counts[j] = s.nj[j];
  }
  return expandGroups(groups, s.finN, series);
}

Real netPresentValue(Real x, const Real* flows, int count) { return presentValue(x, flows, count, true); }

Real internalRateOfReturn(Real guess, const Real* flows, int count) {
  Real positive = 0, negative = 0;
  for (int k = 0; k < count; ++k) (flows[k] >= 0 ? positive : negative) += flows[k];
  if (std::fabs(positive) <= negligible) return -1;
  if (std::fabs(positive + negative) <= negligible) return 0;

  auto residual = [flows, count](Real x) {
    return x < rateLowerBound ? belowLowerBound : presentValue(x, flows, count, false);
  };
  if (negative != 0 && std::fabs(positive / negative) < 1E-5L && residual(rateLowerBound) * negative > 0) return -1;

  Real a = guess - 0.05L;
  if (a < rateLowerBound) a = guess >= rateLowerBound ? guess : rateLowerBound;
  Real b = a + 0.1L, fa, fb;
  bracketRoot(residual, rateLowerBound, a, b, fa, fb);
  return findRoot(residual, a, b, fa, fb, solverTolerance);
}

void cfoKey(Calculator& calc) {
  MachineState& s = calc.state();
  s.finN = 0;
  s.reg[0] = s.stackX;
  s.nj.fill(0);
}

void cfjKey(Calculator& calc) {
  if (!groupOpen(calc)) return;
  MachineState& s = calc.state();
  s.finN += 1;
  groupFlow(s, static_cast<int>(s.finN)) = s.stackX;
}

void njKey(Calculator& calc) {
  if (!groupOpen(calc)) return;
  MachineState& s = calc.state();
  const int j = static_cast<int>(s.finN);
  const Real count = std::trunc(s.stackX);
  if (!(count >= 0 && count <= maxGroupCount)) {
    s.nj[j] = 0;
    calc.showError(err::nj);
    return;
  }
  s.nj[j] = static_cast<int16_t>(count);
}

namespace {
// The expanded series of the state, or the error shown.
bool expandOrReport(Calculator& calc, CashFlowSeries& series) {
  const int error = expandCashFlows(calc.state(), series);
  if (error) calc.showError(error);
  return error == 0;
}
}  // namespace

void npvKey(Calculator& calc) {
  MachineState& s = calc.state();
  CashFlowSeries series;
  if (!expandOrReport(calc, series)) return;
  s.stackX = s.finPV = netPresentValue(s.finI, series.flows.data(), series.count);
}

void irrKey(Calculator& calc) {
  MachineState& s = calc.state();
  CashFlowSeries series;
  if (!expandOrReport(calc, series)) return;
  const Real r = internalRateOfReturn(s.finI, series.flows.data(), series.count);
  if (r < -1) {
    calc.showError(err::noIrr);
    return;
  }
  s.finI = r;
  s.stackX = 100 * r;
}
