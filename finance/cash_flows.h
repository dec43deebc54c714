#pragma once

#include <array>

#include "engine/machine_state.h"
#include "engine/real.h"

class Calculator;

constexpr int maxGroupCount = 99;
constexpr int maxCashFlows = cashFlowGroups * maxGroupCount;

// The cash flows expanded one per period (element k at the end of period k). Lives on the stack of
// the computation that needs it: no allocation.
struct CashFlowSeries {
  std::array<Real, maxCashFlows> flows;
  int count = 0;
};

// The flow and the count of each of the 21 groups, as the keys or the cash-flow editor hold them.
struct CashFlowGroups {
  std::array<Real, cashFlowGroups> flows{};
  std::array<int, cashFlowGroups> counts{};  // below 1: the flow occurs once
};

// Expands groups 0..last into series; 0, or the error number when it cannot (last outside
// 0..20, a count above 99).
int expandGroups(const CashFlowGroups& groups, Real last, CashFlowSeries& series);
// Expands groups 0..finN of the state into series; 0, or the error number when it cannot.
int expandCashFlows(const MachineState& s, CashFlowSeries& series);
// F[0] + sum of F[k] / (1 + x)^k; a term whose power is exactly 0 is left out.
Real netPresentValue(Real x, const Real* flows, int count);
// The rate at which the flows' present value is zero, as a fraction: -1 when there is no positive
// flow (or the positive ones are negligible), 0 when they sum to zero, solverFailure when the
// search finds nothing.
Real internalRateOfReturn(Real guess, const Real* flows, int count);

// The cash-flow keys (the caller has dropped the prefix).
void cfoKey(Calculator& calc);
void cfjKey(Calculator& calc);
void njKey(Calculator& calc);
void npvKey(Calculator& calc);
void irrKey(Calculator& calc);
