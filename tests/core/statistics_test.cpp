/*
 * Key sequences run the statistics functions on a calculator without a window, and the tests read
 * the sums, the stack and the error line. The sums live in registers R1 to R6, so every result
 * depends on the pairs keyed before it. Successful functions are checked for how far they move a
 * known stack, failing ones for leaving it untouched.
 */
#include <cmath>

#include "engine/errors.h"
#include "stack_fixture.h"

namespace {

// The pairs (x 1, y 2) and (x 3, y 4).
class Statistics : public StackFixture {
 protected:
  // y is keyed first and lifted to Y by ENTER. The 4 replaces the count that the first S+ left in
  // X.
  void SetUp() override { keys("2 ENTER 1 S+ 4 ENTER 3 S+"); }
  void expectSums(Real n, Real sx, Real sxx, Real sy, Real syy, Real sxy) {
    // R1 to R6 hold n, Σx, Σx², Σy, Σy² and Σxy. For the two pairs Σx² is 1 + 9 = 10 and Σxy is 2
    // + 12 = 14.
    const Real want[6] = {n, sx, sxx, sy, syy, sxy};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(s().reg[k + 1], want[k]) << "R" << k + 1;
  }
};

TEST_F(Statistics, SigmaPlusAccumulatesAndShowsTheCount) {
  expectSums(2, 4, 10, 6, 20, 14);
  EXPECT_EQ(s().stackX, 2);
  EXPECT_EQ(s().stackY, 4);  // Y is left alone
  EXPECT_EQ(s().stackLift, 0);
  EXPECT_EQ(s().lastX, 0);
  keys("9");  // replaces the count
  EXPECT_EQ(s().stackX, 9);
  EXPECT_EQ(s().stackY, 4);
}

TEST_F(Statistics, SigmaMinusRemovesAPair) {
  keys("4 ENTER 3 S-");
  // Takes out the second pair; the sums left are those of (1, 2) alone.
  expectSums(1, 1, 1, 2, 4, 2);
  EXPECT_EQ(s().stackX, 1);
  EXPECT_EQ(s().stackLift, 0);
}

struct Result {
  const char* keys;
  Real x, y, z, t;
};

void PrintTo(const Result& c, std::ostream* os) { *os << c.keys; }

class StatisticsResults : public Statistics, public ::testing::WithParamInterface<Result> {};

TEST_P(StatisticsResults, GiveXAndYAndMoveTheStack) {
  const Result r = GetParam();
  setStack(7, 8, 9, 10);  // X 7 stands for the number keyed before x̂ and ŷ
  keys(r.keys);
  // Computed values may be off by rounding; Z and T are only moved, so they must match exactly.
  EXPECT_NEAR(s().stackX, r.x, 1e-15L);
  EXPECT_NEAR(s().stackY, r.y, 1e-15L);
  EXPECT_EQ(s().stackZ, r.z);
  EXPECT_EQ(s().stackT, r.t);
  EXPECT_EQ(s().stackLift, 1);
  EXPECT_EQ(s().entryState, Idle);
}

// Both x and y lie 1 from their means, so s is √(2 / 1). The pairs lie on y = x + 1, so X 7 gives
// ŷ 8 and x̂ 6, and xw is 14 / 4 = 3.5.
const Real root2 = std::sqrt(2.0L);
INSTANTIATE_TEST_SUITE_P(Cases, StatisticsResults,
                         ::testing::Values(Result{"mean", 2, 3, 7, 8}, Result{"s", root2, root2, 7, 8},
                                           Result{"yr", 8, 1, 8, 9},  // B 1, A 1, r 1
                                           Result{"xr", 6, 1, 9, 10}, Result{"xw", 3.5, 7, 8, 9}));

TEST_F(Statistics, EstimatesFromTheLine) {
  keys("5 yr");
  EXPECT_NEAR(s().stackX, 6, 1e-15L);
  EXPECT_NEAR(s().stackY, 1, 1e-15L);
  keys("6 xr");
  EXPECT_NEAR(s().stackX, 5, 1e-15L);
  EXPECT_NEAR(s().stackY, 1, 1e-15L);
}

// For equal values n·Σx² and (Σx)² should cancel, but rounding can leave a tiny negative
// difference, whose root would be an error.
TEST(StatisticsOfEqualValues, HaveNoSpreadRatherThanADomainError) {
  for (const char* v : {"1.1", "0.7", "123.456", "98765.4321"}) {
    HeadlessWindow w;
    const std::string pair = std::string("1 ENTER ") + v + " S+ ";
    ASSERT_TRUE(w.run(pair + pair + pair + "s"));
    EXPECT_NE(w.state().entryState, ErrorShown) << v;
    EXPECT_NEAR(w.state().stackX, 0, 1e-9L * std::stold(v)) << v;  // the rounding of the sums, rooted
  }
}

struct Failure {
  const char* sums;  // keys that set up the statistics registers
  const char* key;
  int error;
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.sums << ' ' << c.key; }

class StatisticsFailures : public StackFixture, public ::testing::WithParamInterface<Failure> {};

TEST_P(StatisticsFailures, LeaveTheStackAsItWas) {
  const Failure f = GetParam();
  keys(f.sums);
  // Set after the sums, because S+ itself changes X.
  setStack(7, 8, 9, 10);
  keys(f.key);
  EXPECT_EQ(s().entryState, ErrorShown);
  EXPECT_EQ(w.displayLine(), "ERROR: " + errorText(f.error));
  expectStack(7, 8, 9, 10);
}

// The second S+ in a row adds the same pair again, since the count 1 in X equals its x. In the
// last case n·Σx² - (Σx)² is 0 - 9, a negative number under the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsFailures,
    ::testing::Values(Failure{"CLSTAT", "mean", err::invalid},         // 0 / 0
                      Failure{"2 ENTER 1 S+", "s", err::invalid},      // one pair: 0 / 0
                      Failure{"2 ENTER 1 S+ S+", "yr", err::invalid},  // Sxx = 0
                      Failure{"2 ENTER 1 S+ S+", "xr", err::invalid},
                      Failure{"2 ENTER 1 S+ -2 ENTER -1 S+", "xw", err::divideByZero},   // Σx 0, Σxy 4
                      Failure{"2 ENTER 1 S+ 3 ENTER 2 S+ 0 STO 3", "s", err::domain}));  // Σx² edited to 0

}  // namespace
