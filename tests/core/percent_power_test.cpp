/*
 * Keys percentage, power and one-number functions into a HeadlessWindow and checks what they leave
 * on the stack, in LAST X and on the display. Each test runs a token string on a fresh calculator,
 * then reads its state. One table holds results, another holds arguments that must be refused with
 * X and Y as they were. The remaining tests cover the sign of zero and the stack around LSTx and
 * CLx.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/headless_window.h"

namespace {

struct Case {
  const char* keys;
  Real x, y, lastX;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.keys; }

class PercentPowerKeys : public testing::TestWithParam<Case> {};

// 7 sits in Z below every case's two numbers: only y^x moves it.
TEST_P(PercentPowerKeys, ComputeAndSetLastX) {
  const Case& c = GetParam();
  HeadlessWindow w;
  ASSERT_TRUE(w.run(std::string("7 ENTER ") + c.keys));
  const MachineState& s = w.state();
  EXPECT_EQ(s.entryState, Idle) << w.display().text();
  // X is computed, so the allowed error grows with it, about 1e-12 for 1024; Y and LAST X are only
  // moved and must match exactly.
  EXPECT_NEAR(static_cast<double>(s.stackX), static_cast<double>(c.x), 1e-15 * (1 + std::fabs(double(c.x))));
  EXPECT_EQ(s.stackY, c.y);
  EXPECT_EQ(s.lastX, c.lastX);
  EXPECT_EQ(s.stackLift, 1);
}

INSTANTIATE_TEST_SUITE_P(
    PercentPower, PercentPowerKeys,
    testing::Values(Case{"200 ENTER 15 %", 30, 200, 15}, Case{"200 ENTER 30 %T", 15, 200, 30},
                    Case{"200 ENTER 230 D%", 15, 200, 230}, Case{"200 ENTER 170 D%", -15, 200, 170},
                    Case{"2 ENTER 10 y^x", 1024, 7, 10}, Case{"0 ENTER 0 y^x", 1, 7, 0},
                    Case{"2 CHS ENTER 3 y^x", -8, 7, 3}, Case{"4 ENTER 0.5 CHS y^x", 0.5L, 7, -0.5L},
                    Case{"5 ENTER 4 1/x", 0.25L, 5, 4}, Case{"5 ENTER 9 sqrt", 3, 5, 9},
                    Case{"5 ENTER 1 e^x", 2.718281828459045L, 5, 1}, Case{"5 ENTER 100 LN", 4.605170185988091L, 5, 100},
                    Case{"5 ENTER 2.75 CHS FRAC", -0.75L, 5, -2.75L}, Case{"5 ENTER 2.75 CHS INTG", -2, 5, -2.75L}));

struct ErrorCase {
  const char* keys;
  const char* text;
  Real x, y;  // X put back, Y untouched
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.keys; }

class PercentPowerErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(PercentPowerErrors, RestoreXAndShowTheError) {
  const ErrorCase& c = GetParam();
  HeadlessWindow w;
  ASSERT_TRUE(w.run(c.keys));
  const MachineState& s = w.state();
  EXPECT_EQ(s.entryState, ErrorShown);
  EXPECT_EQ(w.display().text(), c.text);
  EXPECT_EQ(s.stackX, c.x);
  EXPECT_EQ(s.stackY, c.y);
  // LAST X still has its starting 0: a refused key must not store its argument, such as the -3 of
  // LN.
  EXPECT_EQ(s.lastX, 0);
}

INSTANTIATE_TEST_SUITE_P(PercentPower, PercentPowerErrors,
                         testing::Values(ErrorCase{"5 ENTER 0 1/x", "ERROR: Divisão por Zero", 0, 5},
                                         ErrorCase{"0 ENTER 5 %T", "ERROR: Divisão por Zero", 5, 0},
                                         ErrorCase{"0 ENTER 5 D%", "ERROR: Divisão por Zero", 5, 0},
                                         ErrorCase{"5 ENTER 3 CHS LN", "ERROR: Domain", -3, 5},
                                         ErrorCase{"5 ENTER 0 LN", "ERROR: Singularity", 0, 5},
                                         ErrorCase{"5 ENTER 4 CHS sqrt", "ERROR: Domain", -4, 5},
                                         ErrorCase{"2 CHS ENTER 0.5 y^x", "ERROR: Domain", 0.5L, -2},
                                         ErrorCase{"0 ENTER 1 CHS y^x", "ERROR: Singularity", -1, 0},
                                         ErrorCase{"10 ENTER 5000 y^x", "ERROR: Overflow", 5000, 10},
                                         ErrorCase{"5 ENTER 12000 e^x", "ERROR: Overflow", 12000, 5}));

// 0 % of a negative base, a change of nothing from a negative base, FRAC of a negative whole number:
// the zero is +0 and shows without a minus sign.
TEST(PercentPowerKeys, AZeroResultIsNeverANegativeZero) {
  for (const char* k : {"5 CHS ENTER 0 %", "5 CHS ENTER 0 %T", "5 CHS ENTER 5 CHS D%", "3 CHS FRAC", "0.5 CHS INTG"}) {
    HeadlessWindow w;
    ASSERT_TRUE(w.run(k));
    EXPECT_EQ(w.state().stackX, 0) << k;
    // -0 == 0 is true, so only the sign bit tells the two zeros apart.
    EXPECT_FALSE(std::signbit(w.state().stackX)) << k;
    EXPECT_EQ(w.displayLine(), " 0.00") << k;
  }
}

TEST(PercentPowerKeys, LastXRecallsTheReciprocalsArgument) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("4 1/x LSTx"));
  EXPECT_EQ(w.state().stackX, 4);
  EXPECT_EQ(w.state().stackY, 0.25L);
}

TEST(PercentPowerKeys, PercentagesOfOneTotalNeedNoReEntry) {
  HeadlessWindow w;
  // CLx leaves stack lift off, so 30 replaces the cleared X and 200 stays in Y: 30 / 200 = 15
  // percent. Were the 30 lifted, Y would be 0 and %T would fail.
  ASSERT_TRUE(w.run("200 ENTER 15 % CLx 30 %T"));
  EXPECT_NEAR(static_cast<double>(w.state().stackX), 15, 1e-15);
}

}  // namespace
