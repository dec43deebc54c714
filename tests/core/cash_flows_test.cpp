/*
 * Exercises cash flow entry, net present value and internal rate of return, first as key sequences
 * and then as direct calls. CFo starts a series, each CFj adds a group and Nj sets the count of
 * the latest one. NPV and IRR expand these groups from the registers into single flows before
 * computing. n holds the index of the last group, so a wrong n spoils the whole series. The direct
 * calls cover sizes and special results that are awkward to key in.
 */
#include <cmath>
#include <vector>

#include "engine/errors.h"

#include "finance/cash_flows.h"
#include "finance/solver.h"
#include "stack_fixture.h"

namespace {

// Expected values are the spreadsheet NPV and IRR definitions evaluated to 30 digits.
struct CashFlowCase {
  const char* keys;
  Real x;
  const char* shown;
};

void PrintTo(const CashFlowCase& c, std::ostream* os) { *os << c.keys; }

// The parameter interface is mixed into the stack fixture so that the TEST_P table and the TEST_F
// cases below share one class. The TEST_F cases must not call GetParam.
class CashFlowKeys : public StackFixture, public ::testing::WithParamInterface<CashFlowCase> {};

TEST_P(CashFlowKeys, GiveTheReferenceValue) {
  const CashFlowCase c = GetParam();
  keys(c.keys);
  // The rate searches stop within solverTolerance of the root (a rate in percent on the display).
  EXPECT_NEAR(s().stackX, c.x, std::fabs(c.x) * 1E-15L + 100 * solverTolerance) << c.keys;
  EXPECT_EQ(w.displayLine(), c.shown) << c.keys;
  EXPECT_EQ(s().stackLift, 1);
}

// In the third case the growth factor g solves 1000 g² = 500 g + 600, giving g = 1.06394 and so
// 6.39 percent. A series of CFo alone is not discounted, so its 10 percent has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, CashFlowKeys,
    ::testing::Values(CashFlowCase{"-1000 CFo 300 CFj 4 Nj 10 i NPV", -49.0403660952120756778908544497L, "-49.04"},
                      CashFlowCase{"-1000 CFo 300 CFj 4 Nj IRR", 7.71384729520835511359752839162L, " 7.71"},
                      CashFlowCase{"-1000 CFo 500 CFj 600 CFj IRR", 6.39410298049853193676507954992L, " 6.39"},
                      CashFlowCase{"-500 CFo 10 i NPV", -500, "-500.00"},
                      CashFlowCase{"-100 CFo -50 CFj 0 CFj IRR", -100, "-100.00"},  // no positive flow
                      CashFlowCase{"-100 CFo 50 CFj 50 CFj IRR", 0, " 0.00"}));

TEST_F(CashFlowKeys, ResultsGoToTheirRegistersWithoutLifting) {
  keys("-1000 CFo 300 CFj 4 Nj 10 i 7 ENTER 8 NPV");
  // The result replaces the 8 in X, which leaves the 7 in Y. NPV also stores it in PV, and IRR
  // stores its rate in i as a fraction, hence the factor 100 below.
  EXPECT_EQ(s().finPV, s().stackX);
  EXPECT_EQ(s().stackY, 7);
  keys("IRR");
  EXPECT_EQ(s().finI * 100, s().stackX);
  EXPECT_EQ(s().stackY, 7);
  EXPECT_EQ(s().finN, 1);
  EXPECT_EQ(s().reg[0], -1000);
  EXPECT_EQ(s().reg[1], 300);
  EXPECT_EQ(s().nj[1], 4);
}

TEST_F(CashFlowKeys, TwentyFlowsFillTheGroupsAndFVThenNIsRefused) {
  keys("3 Nj 1 CFo");
  EXPECT_EQ(s().nj[0], 0);  // CFo clears every count
  for (int j = 1; j <= 19; ++j) keys(std::to_string(j + 1) + " CFj");
  EXPECT_EQ(s().finN, 19);
  EXPECT_EQ(s().reg[19], 20);
  keys("21 CFj");
  EXPECT_EQ(s().finN, 20);
  // Groups 0 to 19 have registers of their own; the flow of group 20 is kept in FV.
  EXPECT_EQ(s().finFV, 21);
  keys("22 CFj");
  EXPECT_EQ(w.displayLine(), "ERROR: N");
  EXPECT_EQ(s().finN, 20);
  keys("CLx 2 Nj");
  EXPECT_EQ(w.displayLine(), "ERROR: N");
  keys("CLx NPV");  // 21 groups are still a valid series
  // No rate was keyed, so i is 0 and the value is the plain sum 1 + 2 + ... + 21 = 231.
  EXPECT_EQ(s().stackX, 231);
}

TEST_F(CashFlowKeys, NjTakesTheIntegerPartAndRefusesCountsOver99) {
  keys("-10 CFo 5 CFj 2.9 Nj");
  EXPECT_EQ(s().nj[1], 2);
  keys("100 Nj");
  EXPECT_EQ(w.displayLine(), "ERROR: Nj");
  // A refused count does not leave the earlier 2 in place but resets it to 0, which expands to a
  // single flow.
  EXPECT_EQ(s().nj[1], 0);
  keys("CLx 99 Nj");
  EXPECT_EQ(s().nj[1], 99);
  keys("CLx 1 CHS Nj");
  EXPECT_EQ(w.displayLine(), "ERROR: Nj");
  EXPECT_EQ(s().nj[1], 0);
}

TEST_F(CashFlowKeys, BadSeriesAndFailedSearchesKeepXAndTheRegisters) {
  struct Case {
    const char* keys;
    const char* error;
  } cases[] = {
      {"21 n 1 i 5 NPV", "ERROR: N"},
      {"1 CHS n 1 i 5 IRR", "ERROR: N"},
      {"100 CFo 100 CFj 1 i 5 IRR", "ERROR: Impossível Calcular IRR"},  // all positive: no root
  };
  for (const auto& c : cases) {
    // Each case needs its own window, since registers and a shown error would carry over to the
    // next.
    HeadlessWindow fresh;
    ASSERT_TRUE(fresh.run(c.keys));
    EXPECT_EQ(fresh.displayLine(), c.error) << c.keys;
    EXPECT_EQ(fresh.state().stackX, 5) << c.keys;
    EXPECT_EQ(fresh.state().finI, 0.01L) << c.keys;
    EXPECT_EQ(fresh.state().finPV, 0) << c.keys;
  }
}

TEST(CashFlowSeriesTest, ExpandsGroupsAndRefusesCountsItCannotHold) {
  MachineState s;
  CashFlowSeries series;
  s.finN = 2;
  s.reg[0] = -5, s.reg[1] = 1, s.reg[2] = 2;
  s.nj[0] = -3, s.nj[1] = 3, s.nj[2] = 0;  // a count below 1 is a single flow
  ASSERT_EQ(expandCashFlows(s, series), 0);
  EXPECT_EQ(std::vector<Real>(series.flows.begin(), series.flows.begin() + series.count),
            (std::vector<Real>{-5, 1, 1, 1, 2}));
  s.nj[2] = 100;  // only a state file could hold this
  // 15026 reports a count above 99, 15025 an n out of range. The n of 20.5 is refused, not cut to
  // 20.
  EXPECT_EQ(expandCashFlows(s, series), 15026);
  s.nj[2] = 0;
  s.finN = 20.5L;
  EXPECT_EQ(expandCashFlows(s, series), 15025);
}

TEST(CashFlowFunctions, LargestSeriesMatchesTheReference) {
  std::vector<Real> flows(maxCashFlows, 80);
  std::fill(flows.begin(), flows.begin() + maxGroupCount, -1000);
  const Real irr = internalRateOfReturn(0, flows.data(), maxCashFlows);
  EXPECT_NEAR(irr, 0.0004895166074736129191331485816L, solverTolerance);
  EXPECT_NEAR(netPresentValue(0.001L, flows.data(), maxCashFlows), -31796.06414344507733894904362L, 1E-9L);
  // The tolerance is wider than that of the rate, because a tiny error in the rate is multiplied
  // by the slope of the present value over the whole series.
  EXPECT_NEAR(netPresentValue(irr, flows.data(), maxCashFlows), 0, 1E-7L);
}

TEST(CashFlowFunctions, SpecialResultsOfIrr) {
  const Real none[] = {-100, -50, 0};
  EXPECT_EQ(internalRateOfReturn(0, none, 3), -1);
  const Real even[] = {-100, 50, 50};
  // The flows sum to exactly 0, so the answer is exactly 0 whatever the guess.
  EXPECT_EQ(internalRateOfReturn(0.2L, even, 3), 0);
  // A negligible positive flow with the sum negative down to the lowest rate.
  const Real negligible[] = {-1000, 0.001L, -1000};
  EXPECT_EQ(internalRateOfReturn(0, negligible, 3), -1);
  const Real positive[] = {100, 100};
  EXPECT_EQ(internalRateOfReturn(0, positive, 2), solverFailure);
  // A guess below the lowest rate starts the search there.
  const Real loss[] = {-1000, 1};
  // The root is exact: 1000 = 1 / (1 + r) gives r = -0.999.
  EXPECT_NEAR(internalRateOfReturn(-5, loss, 2), -0.999L, 1E-15L);
}

TEST(CashFlowFunctions, NpvOfOneFlowAndOfARateOfMinusOne) {
  const Real one[] = {42};
  EXPECT_EQ(netPresentValue(-1, one, 1), 42);
  EXPECT_EQ(netPresentValue(0.5L, one, 1), 42);
  const Real two[] = {42, 1};
  // The second flow is divided by 1 + rate, which is 0 here. The first flow is never divided, so a
  // single flow passes above.
  EXPECT_THROW(netPresentValue(-1, two, 2), MathError);
}

}  // namespace
