/*
 * Drives the financial keys through strings of key names and compares the machine state and
 * display line with reference values; a few tests call the solver functions directly. In a key
 * string a number followed by a financial key stores that number, and a financial key pressed with
 * no new number solves for its own register from the others. State carries over between keys calls
 * inside one test, so tests that loop over unrelated strings make a new HeadlessWindow for each.
 */
#include <cmath>

#include "finance/tvm_solvers.h"
#include "stack_fixture.h"

namespace {

// Expected values are the spreadsheet definitions (PMT, FV, PV, NPER, RATE) evaluated to 30 digits.
struct SolveCase {
  const char* keys;
  Real x;  // full precision
  const char* shown;
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.keys; }

// The TEST_F tests below share this fixture but have no parameter, so they must not call GetParam.
class TvmSolve : public StackFixture, public ::testing::WithParamInterface<SolveCase> {};

TEST_P(TvmSolve, GivesTheReferenceValue) {
  const SolveCase c = GetParam();
  keys(c.keys);
  // The absolute part keeps the check usable near zero: for an expected 0 the relative part
  // vanishes and 1E-13 remains, while for 1000 the limit is about 1.1E-12.
  EXPECT_NEAR(s().stackX, c.x, std::fabs(c.x) * 1E-15L + 1E-13L) << c.keys;
  // Only as many characters as the expected text has are compared. Its first character is the sign
  // column, a blank for positive results.
  EXPECT_EQ(w.displayLine().substr(0, std::string(c.shown).size()), c.shown) << c.keys;
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(s().stackLift, 1);
}

// Money received is positive and money paid negative, so 1000 PV gives a negative PMT. The two
// 12.5 n cases differ only in STO EEX and both show -89.29; just the full-precision value tells
// them apart. A solved n becomes whole at a non-zero rate, 10.5886 giving 11 but 10.004 giving 10,
// so it isn't a plain round-up. At a zero rate the fraction stays: 1000 / 95.238 gives 10.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, TvmSolve,
    ::testing::Values(SolveCase{"12 n 1 i 1000 PV 0 FV PMT", -88.848788678341707339987831228L, "-88.85"},
                      SolveCase{"12 n 1 i 1000 PV 0 FV BEG PMT", -87.9690977013284231088988428L, "-87.97"},
                      SolveCase{"12.5 n 1 i 1000 PV 0 FV PMT", -89.2930326217334158766877703841L, "-89.29"},
                      SolveCase{"STO EEX 12.5 n 1 i 1000 PV 0 FV PMT", -89.2919275304588089375639557546L, "-89.29"},
                      SolveCase{"1 i 12 n 0 PV 100 CHS PMT FV", 1268.25030131969720661201L, " 1,268.25"},
                      SolveCase{"12 n 1 i -88.848788678341 PMT 0 FV PV", 999.999999999992038833636865854L, " 1,000.00"},
                      SolveCase{"12 n 1 i 1000 PV -88.848788678341 PMT FV", -8.97084152702425842528334104503e-12L,
                                "-8.97  -012"},
                      SolveCase{"12 n 1000 PV 0 FV -88.848788678341 PMT i", 0.999999999999873997704152883167L, " 1.00"},
                      SolveCase{"12 n 1000 PV 0 FV -88.85 PMT i", 1.00021577846499694786954896127L, " 1.00"},
                      SolveCase{"10 n 1000 PV 0 FV -100 PMT i", 0, " 0.00"},
                      SolveCase{"1 i 1000 PV -100 PMT 0 FV n", 11, " 11.00"},                // exact 10.5886
                      SolveCase{"1 i 1000 PV -105.5419261076363 PMT 0 FV n", 10, " 10.00"},  // exact 10.004
                      SolveCase{"1 i 1000 CHS PV 100 PMT 0 FV n", 11, " 11.00"},             // signs reversed
                      SolveCase{"10 n 0 i 1000 PV 0 FV PMT", -100, "-100.00"},
                      SolveCase{"0 i 1000 PV -100 PMT 0 FV n", 10, " 10.00"},
                      SolveCase{"0 i 1000 PV -95.238095238095 PMT 0 FV n", 10.5000000000000262500000000001L, " 10.50"},
                      SolveCase{"10 n 0 i 100 CHS PMT 0 FV PV", 1000, " 1,000.00"}));

TEST_F(TvmSolve, NoRateGivesItsErrorAndKeepsIAndX) {
  // The last number keyed is FV, stored just before i solves.
  for (const char* k : {"12 n 1000 PV 100 PMT 7 STO i 10 FV i", "12 n 0 PV 0 PMT 7 STO i 0 FV i",
                        "12 CHS n 1000 PV -88.85 PMT 7 STO i 0 FV i", "12 n 1000 PV 0 PMT 7 STO i 0 FV i"}) {
    HeadlessWindow fresh;
    ASSERT_TRUE(fresh.run(k));
    EXPECT_EQ(fresh.displayLine(), "ERROR: Impossível Calcular i") << k;
    // The rate is held as a fraction, so 7 STO i leaves 0.07, and a failed solve must not
    // overwrite it.
    EXPECT_EQ(fresh.state().finI, 0.07L) << k;
    EXPECT_EQ(fresh.state().stackX, fresh.state().finFV) << k;
  }
}

TEST_F(TvmSolve, UnsolvableProblemsEndInAMathErrorWithXRestored) {
  struct Case {
    const char* keys;
    const char* error;
  } cases[] = {
      {"1 i 1000 PV -5 PMT 7 FV n", "ERROR: Domain"},           // payments that never repay
      {"1 i 1000 PV -10 PMT 7 FV n", "ERROR: Singularity"},     // payment equal to the interest
      {"0 n 1 i 1000 PV 7 FV PMT", "ERROR: Divisão por Zero"},  // no periods at a non-zero rate
  };
  for (const auto& c : cases) {
    HeadlessWindow fresh;
    ASSERT_TRUE(fresh.run(c.keys));
    EXPECT_EQ(fresh.displayLine(), c.error) << c.keys;
    // Each string keys 7 as its last number, so X must hold 7 again after the failed solve.
    EXPECT_EQ(fresh.state().stackX, 7) << c.keys;
    ASSERT_TRUE(fresh.run("CLx"));
    EXPECT_EQ(fresh.state().entryState, Idle);
  }
}

// Negative zero compares equal to zero, so only signbit can tell them apart.
TEST_F(TvmSolve, ZeroResultsArePositiveZero) {
  EXPECT_FALSE(std::signbit(solvePMT(10, 0, 0, 0, 0, 0)));
  EXPECT_FALSE(std::signbit(solveFV(10, 0, 0, 0, 0, 0)));
  EXPECT_FALSE(std::signbit(solvePV(10, 0.01L, 0, 0, 1, 0)));
  EXPECT_FALSE(std::signbit(solvePMT(10, 0.01L, 0, 0, 1, 0)));
}

// Only whole periods count here: 10.5 is taken as 10, giving PMT = -1000 / 10 = -100, FV = -(1000
// - 10 * 50) = -500 and PV = -(-50 * 10 + 100) = 400.
TEST_F(TvmSolve, ZeroRateIgnoresTimingOddPeriodAndCompounding) {
  EXPECT_EQ(solvePMT(10.5L, 0, 1000, 0, 1, 1), -100);
  EXPECT_EQ(solveFV(10.5L, 0, 1000, -50, 1, 1), -500);
  EXPECT_EQ(solvePV(10.5L, 0, -50, 100, 1, 0), 400);
}

TEST_F(TvmSolve, OddPeriodChangesPVAndFVOnlyAboveAThousandth) {
  EXPECT_EQ(solvePV(12.0005L, 0.01L, -100, 0, 0, 0), solvePV(12, 0.01L, -100, 0, 0, 0));
  EXPECT_NEAR(solvePV(12.5L, 0.01L, -100, 0, 0, 0), solvePV(12, 0.01L, -100, 0, 0, 0) / 1.005L, 1E-15L);
  EXPECT_NEAR(solveFV(12.5L, 0.01L, 1000, 0, 0, 1), -1000 * std::pow(1.01L, 12.5L), 1E-12L);
}

// The store-or-solve decision.
TEST_F(TvmSolve, KeyedNumbersStoreAndASecondFinancialKeySolves) {
  keys("1000 PV");
  EXPECT_EQ(s().finPV, 1000);
  EXPECT_EQ(s().stackLift, 0);
  keys("12 n 1 i PMT");
  EXPECT_NEAR(s().finPMT, -88.848788678341707L, 1E-13L);
  EXPECT_EQ(s().stackY, 0);  // a store does not lift, so 12 and 1 replaced X
  // No number was keyed since the last solve, so this PMT solves again instead of storing X.
  keys("PMT");
  EXPECT_NEAR(s().stackX, -88.848788678341707L, 1E-13L);
  keys("PV");  // still solving
  EXPECT_NEAR(s().stackX, 1000, 1E-12L);
}

TEST_F(TvmSolve, RecallLiftsAndTheNextFinancialKeyStores) {
  keys("250 PV 3 ENTER RCL PV");
  EXPECT_EQ(s().stackX, 250);
  EXPECT_EQ(s().stackY, 3);
  EXPECT_EQ(s().stackLift, 1);
  keys("FV");
  EXPECT_EQ(s().finFV, 250);
  // The register holds 0.01, but the recall turns it back into the percentage that was keyed.
  keys("1 i RCL i");
  EXPECT_EQ(s().stackX, 1);
  keys("7 STO n");
  EXPECT_EQ(s().finN, 7);
}

TEST_F(TvmSolve, StoAlwaysStoresAndBeginOrEndMakesTheNextKeySolve) {
  keys("12 n 1 i 1000 PV 0 FV PMT 5 STO PMT");
  EXPECT_EQ(s().finPMT, 5);
  // A recalled number would normally be stored by the next financial key; BEG in between makes PMT
  // solve instead.
  keys("RCL PV BEG PMT");
  EXPECT_NEAR(s().stackX, -87.969097701328423L, 1E-13L);
  keys("END PMT");
  EXPECT_NEAR(s().stackX, -88.848788678341707L, 1E-13L);
  keys("STO + n");  // the operator of a pending STO does not survive into a later number
  EXPECT_EQ(s().stoOperator, 0);
}

TEST_F(TvmSolve, TwelveTimesAndTwelveDivideAndTheirRecall) {
  // 12x stores 12 * 12 = 144 in n, and 12/ stores 6 / 12 = 0.5 percent, held as 0.005. The recalls
  // below reverse this: 144 / 12 = 12 and 0.5 * 12 = 6.
  keys("12 12x");
  EXPECT_EQ(s().finN, 144);
  EXPECT_EQ(s().stackX, 144);
  EXPECT_EQ(s().stackLift, 0);
  keys("6 12/");
  EXPECT_EQ(s().stackX, 0.5L);
  EXPECT_EQ(s().finI, 0.005L);
  keys("RCL 12x");
  EXPECT_EQ(s().stackX, 12);
  EXPECT_EQ(s().stackY, 0.5L);
  keys("RCL 12/");
  EXPECT_EQ(s().stackX, 6);
  keys("7 PV RCL g PV");  // the g is dropped for PV, PMT and FV
  EXPECT_EQ(s().stackX, 7);
  EXPECT_EQ(s().annunciators & (ann::f | ann::g), 0);
  keys("FV");
  EXPECT_EQ(s().finFV, 7);
}

struct RoundCase {
  const char* keys;
  Real x;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.keys; }

class RoundKey : public StackFixture, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundKey, RoundsXToTheDisplay) {
  const RoundCase c = GetParam();
  // The addition leaves 3 in LastX before the case's own keys, so the later check shows that RND
  // doesn't write it.
  keys(std::string("3 ENTER 3 + CLx ") + c.keys + " RND");
  EXPECT_EQ(s().stackX, c.x) << c.keys;
  EXPECT_EQ(s().lastX, 3);  // untouched
}

// The comparison is exact. SCI keeps three significant digits here, so 12345.678 becomes 12300,
// and FIX0 takes -2.51 to -3.
INSTANTIATE_TEST_SUITE_P(Cases, RoundKey,
                         ::testing::Values(RoundCase{"1234.5678", 1234.57L}, RoundCase{"-2.346", -2.35L},
                                           RoundCase{"FIX4 2.00004999", 2}, RoundCase{"SCI 12345.678", 12300},
                                           RoundCase{"FIX0 -2.51", -3}, RoundCase{"SCI 1.234e-20", 1.23E-20L},
                                           RoundCase{"FIX9 1.0000000004", 1}));

}  // namespace
