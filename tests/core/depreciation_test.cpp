/*
 * Tests three depreciation methods: straight line (SL), sum of the years' digits (SOYD) and
 * declining balance (DB). Most cases load cost, salvage value, life and factor into the financial
 * registers, key a year and press the method's key, then read the amount for that year from X and
 * what is left to depreciate from Y. Other tests cover a life of zero, the sign of a zero result,
 * and direct calls to the declining balance function at its limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/errors.h"
#include "engine/headless_window.h"
#include "finance/depreciation.h"

namespace {

struct Asset {
  Real cost, salvage, life, factor;  // PV, FV, n, i as held (2 for 200 %)
};

constexpr Asset machine{10000, 1000, 5, 2};
// Cross-checked with the spreadsheet SYD and DDB definitions.
constexpr Asset van{25000, 2500, 7, 1.5L};

struct Case {
  Asset asset;
  const char* year;
  const char* method;
  Real amount, remaining;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.year << " " << c.method; }

class DepreciationKeys : public testing::TestWithParam<Case> {};

// Two results replace one operand, so the keyed year moves up to Z and the 7 below it to T.
TEST_P(DepreciationKeys, PutTheYearsDepreciationAndWhatRemainsOnTheStack) {
  const Case& c = GetParam();
  HeadlessWindow w;
  MachineState& s = w.state();
  s.finPV = c.asset.cost;
  s.finFV = c.asset.salvage;
  s.finN = c.asset.life;
  s.finI = c.asset.factor;
  // A marker other than the initial value, so that a write to LAST X by the key would be noticed.
  s.lastX = 42;
  ASSERT_TRUE(w.run(std::string("7 ENTER ") + c.year + " " + c.method));
  EXPECT_EQ(s.entryState, Idle);
  EXPECT_NEAR(static_cast<double>(s.stackX), static_cast<double>(c.amount), 1e-9);
  EXPECT_NEAR(static_cast<double>(s.stackY), static_cast<double>(c.remaining), 1e-9);
  EXPECT_EQ(s.stackZ, std::stold(c.year));  // the year as keyed
  EXPECT_EQ(s.stackT, 7);
  EXPECT_EQ(s.lastX, 42);
  EXPECT_EQ(s.stackLift, 1);
}

// The machine has 10000 - 1000 = 9000 to depreciate. SL gives 9000 / 5 = 1800 a year; a year of
// 2.7 counts as 2 and leaves 5400. SOYD year 1 is 9000 * 5 / 15 = 3000. DB takes 2 / 5 of the book
// value: 4000, 2400, 1440, 864. In year 5 that would be 518.4, but the last year is limited to the
// 296 that remain. Years past the life and negative years give 0 for both results.
INSTANTIATE_TEST_SUITE_P(
    Depreciation, DepreciationKeys,
    testing::Values(Case{machine, "3", "SL", 1800, 3600}, Case{machine, "6", "SL", 0, 0},
                    Case{machine, "0", "SL", 1800, 9000}, Case{machine, "2.7", "SL", 1800, 5400},
                    Case{machine, "-1", "SL", 0, 0}, Case{machine, "1e10", "SL", 0, 0},
                    Case{machine, "1", "SOYD", 3000, 6000}, Case{machine, "3", "SOYD", 1800, 1800},
                    Case{machine, "5", "SOYD", 600, 0}, Case{machine, "7", "SOYD", 0, 0},
                    Case{machine, "0", "SOYD", 3600, 9000}, Case{machine, "-1", "SOYD", 0, 0},
                    Case{machine, "1", "DB", 4000, 5000}, Case{machine, "2", "DB", 2400, 2600},
                    Case{machine, "4", "DB", 864, 296}, Case{machine, "5", "DB", 296, 0},
                    Case{machine, "0", "DB", 0, 9000}, Case{machine, "6", "DB", 0, 0}, Case{machine, "-2", "DB", 0, 0},
                    Case{van, "4", "SOYD", 3214.285714285714L,
                         22500 - (5625 + 4821.428571428572L + 4017.8571428571427L + 3214.285714285714L)},
                    Case{van, "3", "DB", 3307.2157434402334L,
                         22500 - (5357.142857142857L + 4209.183673469388L + 3307.2157434402334L)},
                    // A life of 0: nothing to divide for declining balance or past year 0.
                    Case{{10000, 1000, 0, 2}, "0", "DB", 0, 9000}, Case{{10000, 1000, 0, 2}, "1", "SL", 0, 0}));

// Year 0 is not past a life of 0, so the division is reached. The error must leave the stack as it
// was keyed.
TEST(DepreciationKeys, ALifeOfZeroInYearZeroDividesByZero) {
  for (const char* method : {"SL", "SOYD"}) {
    HeadlessWindow w;
    MachineState& s = w.state();
    s.finPV = 10000;
    s.finFV = 1000;
    ASSERT_TRUE(w.run(std::string("7 ENTER 0 ") + method));
    EXPECT_EQ(w.display().text(), "ERROR: Divisão por Zero") << method;
    EXPECT_EQ(s.stackX, 0);
    EXPECT_EQ(s.stackY, 7);  // not lifted
  }
}

// Nothing to depreciate over a negative life gives 0, not "-0.00".
TEST(DepreciationKeys, AZeroResultIsNeverANegativeZero) {
  // The first two sequences reach zero through equal cost and salvage, the third through a factor
  // of 0. Dividing that zero by the life of -5 gives a negative zero in floating point.
  for (const char* keys :
       {"10000 PV 10000 FV -5 n 3 SL", "10000 PV 10000 FV -5 n 3 SOYD", "10000 PV 1000 FV -5 n 0 i 3 DB"}) {
    HeadlessWindow w;
    ASSERT_TRUE(w.run(keys));
    EXPECT_EQ(w.displayLine(), " 0.00") << keys;
    // Negative zero compares equal to 0, so the sign bit is checked directly.
    EXPECT_FALSE(std::signbit(w.state().stackX)) << keys;
  }
}

TEST(Depreciation, DecliningBalanceCanPassTheSalvageValueAndIgnoresASalvageAboveCost) {
  // Factor 4 on 5 years: the book value falls below salvage in year 2, R goes negative.
  const Depreciation fast = depreciationDB(10000, 1000, 5, 2, 4);
  EXPECT_NEAR(static_cast<double>(fast.amount), 0.8 * 2000, 1e-9);
  EXPECT_NEAR(static_cast<double>(fast.remaining), 9000 - 8000 - 1600, 1e-9);
  const Depreciation above = depreciationDB(1000, 2000, 5, 2, 2);
  EXPECT_NEAR(static_cast<double>(above.amount), 240, 1e-9);
  // What remains is simply 1000 - 2000; the 400 and 240 taken in the two years are not subtracted
  // from it.
  EXPECT_EQ(above.remaining, -1000);
  // A negative life is a huge unsigned one: the book value doubles each year until it overflows.
  EXPECT_THROW(depreciationDB(10000, 1000, -1, 32767, 2), MathError);
}

}  // namespace
