/*
 * Drives the calculator through key strings and checks the four operations, the stack keys and the
 * factorial by what they leave in the machine state and on the display line. Each test presets X,
 * Y, Z and T or keys them in, runs the keys, then compares the stack, LAST X, the lift flag and
 * the entry state. Parameterised tables supply operands and faults, and the plain tests trace
 * sequences in which one key's lift setting decides what the next key does.
 */
#include <cmath>

#include "engine/errors.h"
#include "stack_fixture.h"

namespace {

struct ArithmeticCase {
  const char* key;
  // y is the left operand: {"-", 3, 4, -1} means 3 - 4. setStack takes X first, so the test passes
  // the two in the opposite order.
  Real y, x, result;
};

void PrintTo(const ArithmeticCase& c, std::ostream* os) { *os << "y " << c.y << ", x " << c.x << ", " << c.key; }

class ArithmeticKeys : public StackFixture, public ::testing::WithParamInterface<ArithmeticCase> {};

TEST_P(ArithmeticKeys, CombineYAndXDropTheStackAndKeepLastX) {
  const ArithmeticCase c = GetParam();
  setStack(c.x, c.y, 7, 9);
  keys(c.key);
  // 7 drops from Z to Y and 9 from T to Z, while T keeps its own 9.
  expectStack(c.result, 7, 9, 9);
  EXPECT_EQ(s().lastX, c.x);
  EXPECT_EQ(s().stackLift, 1);
  EXPECT_EQ(s().entryState, Idle);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArithmeticKeys,
                         ::testing::Values(ArithmeticCase{"+", 3, 4, 7}, ArithmeticCase{"-", 3, 4, -1},
                                           ArithmeticCase{"*", 3, 4, 12}, ArithmeticCase{"/", 6, 3, 2},
                                           ArithmeticCase{"f +", 1, 2, 3}, ArithmeticCase{"g /", 1, 4, 0.25}));

class NoNegativeZero : public StackFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoNegativeZero, AZeroResultIsShownWithoutAMinusSign) {
  keys(GetParam());
  EXPECT_EQ(s().stackX, 0);
  // -0 compares equal to 0, so the check above passes for either; only the sign bit tells them
  // apart.
  EXPECT_FALSE(std::signbit(s().stackX));
  EXPECT_EQ(w.displayLine(), " 0.00");
}

INSTANTIATE_TEST_SUITE_P(Cases, NoNegativeZero,
                         ::testing::Values("0 ENTER 5 CHS *", "0 ENTER 5 CHS /", "5 CHS ENTER 0 *",
                                           "0 STO 1 5 CHS STO / 1 RCL 1",
                                           "2 ENTER 1 S+ 1 ENTER 2 S+ 3 xr",  // the intercept of y = 3 - x
                                           "0 ENTER 1 CHS S+ xw", "0.5 CHS BS ENTER", "9 CHS EEX 9 9 9 9 CHS ENTER"));

struct FaultCase {
  const char* key;
  // The overflow rows need a result past the largest long double, about 1.19E4932: 1E4000 times
  // 1E990 is 1E4990.
  Real y, x;
  int error;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << "y " << c.y << ", x " << c.x << ", " << c.key; }

class ArithmeticFaults : public StackFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ArithmeticFaults, LeaveTheStackAsItWasAndShowTheFault) {
  const FaultCase c = GetParam();
  setStack(c.x, c.y, 7, 9);
  s().entryState = Idle;
  // 42 is no operand of any row, so a LAST X overwritten before the fault was noticed would show.
  s().lastX = 42;
  keys(c.key);
  EXPECT_EQ(s().entryState, ErrorShown);
  expectStack(c.x, c.y, 7, 9);
  EXPECT_EQ(s().lastX, 42);
  EXPECT_EQ(w.displayLine(), "ERROR: " + errorText(c.error));
  EXPECT_EQ(w.beeps, 1);
  keys("CLx");  // only clears the error
  EXPECT_EQ(s().entryState, Idle);
  expectStack(c.x, c.y, 7, 9);
}

// Y is not limited by the display, so it can hold what overflows a Real when multiplied.
INSTANTIATE_TEST_SUITE_P(Cases, ArithmeticFaults,
                         ::testing::Values(FaultCase{"/", 5, 0, err::divideByZero}, FaultCase{"/", 0, 0, err::invalid},
                                           FaultCase{"*", 1e4000L, 1e990L, err::overflow},
                                           FaultCase{"/", 1e4000L, 1e-990L, err::overflow}));

// TEST_F borrows the parameterised fixture for its helpers; GetParam has no value here and must
// not be called.
TEST_F(ArithmeticKeys, DivisionByZeroShowsItsTextAndTheNextKeyRestoresX) {
  keys("5 ENTER 0 /");
  EXPECT_EQ(w.displayLine(), "ERROR: Divisão por Zero");
  // ENTER is used up by clearing the error: had it also lifted, Y would hold 0 instead of 5.
  keys("ENTER");
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(s().stackX, 0);
  EXPECT_EQ(s().stackY, 5);
}

TEST_F(ArithmeticKeys, StackLiftAfterArithmeticAndAfterEnter) {
  keys("3 ENTER 4 + 7");
  EXPECT_EQ(s().stackX, 7);
  EXPECT_EQ(s().stackY, 7);
  keys("CLx CLx 3 ENTER 4 ENTER 7");
  EXPECT_EQ(s().stackX, 7);
  EXPECT_EQ(s().stackY, 4);
}

TEST_F(ArithmeticKeys, EnterLiftsAndDisablesTheLift) {
  setStack(5, 1, 2, 3);
  keys("ENTER");
  // The lift pushes the old T, 3, off the stack.
  expectStack(5, 5, 1, 2);
  EXPECT_EQ(s().stackLift, 0);
  keys("7");
  expectStack(7, 5, 1, 2);
}

TEST_F(ArithmeticKeys, EnterTakesTheExponentOfTheNumberBeingKeyed) {
  keys("1.5e3 ENTER");
  EXPECT_EQ(s().stackX, 1500);
  EXPECT_EQ(s().stackY, 1500);
  EXPECT_EQ(s().exponentEntry, 0);
  EXPECT_EQ(s().entryState, Idle);
}

TEST_F(ArithmeticKeys, LastXLiftsWhateverTheLift) {
  keys("2 ENTER 3 + LSTx");
  EXPECT_EQ(s().stackX, 3);
  EXPECT_EQ(s().stackY, 5);
  keys("ENTER LSTx");  // lift disabled by ENTER, LAST X lifts anyway
  // LSTx, ENTER, LSTx goes from 3 5 through 3 3 5 to 3 3 3 5; a recall obeying the disabled lift
  // would leave 5 in Z.
  expectStack(3, 3, 3, 5);
  EXPECT_EQ(s().stackLift, 1);
}

TEST_F(ArithmeticKeys, SwapAndRollDown) {
  setStack(1, 2, 3, 4);
  keys("x<>y");
  expectStack(2, 1, 3, 4);
  EXPECT_EQ(s().stackLift, 1);
  keys("RDN");
  expectStack(1, 3, 4, 2);
  // With the RDN above this makes four, a full turn, so the swapped stack returns.
  keys("RDN RDN RDN");
  expectStack(2, 1, 3, 4);
  EXPECT_EQ(s().stackLift, 1);
}

TEST_F(ArithmeticKeys, ClearXIsReplacedByTheNextNumber) {
  setStack(1, 2, 3, 4);
  keys("CLx");
  expectStack(0, 2, 3, 4);
  EXPECT_EQ(s().stackLift, 0);
  // The lift is off after CLx, so 7 takes the place of the 0 and Y keeps its 2.
  keys("7");
  expectStack(7, 2, 3, 4);
}

struct FactorialCase {
  Real x, result;
};

void PrintTo(const FactorialCase& c, std::ostream* os) { *os << c.x; }

class Factorial : public StackFixture, public ::testing::WithParamInterface<FactorialCase> {};

TEST_P(Factorial, ReplacesXWithoutLiftOrLastX) {
  setStack(GetParam().x, 8);
  s().lastX = 42;
  keys("n!");
  EXPECT_EQ(s().stackX, GetParam().result);
  EXPECT_EQ(s().stackY, 8);
  EXPECT_EQ(s().lastX, 42);
  EXPECT_EQ(s().stackLift, 1);
  EXPECT_EQ(s().prefix, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Factorial,
                         ::testing::Values(FactorialCase{5, 120}, FactorialCase{0, 1}, FactorialCase{1, 1},
                                           FactorialCase{10, 3628800}, FactorialCase{-0.0L, 1}));

TEST_F(Factorial, LargeFactorialsAreExactProductsAndAThousandFits) {
  setStack(170);
  keys("n!");
  // Dividing by the expected value makes the tolerance relative; an absolute 1e-15 would mean
  // nothing near 1E306.
  EXPECT_NEAR(s().stackX / 7.257415615307998967e306L, 1, 1e-15);
  setStack(1000);
  keys("n!");  // about 4E2567: the display then keeps X at its limit value
  EXPECT_TRUE(std::isfinite(s().stackX));
  EXPECT_GE(s().stackX, 9.99e999L);
  EXPECT_NE(s().entryState, ErrorShown);
}

class FactorialOutsideItsDomain : public StackFixture, public ::testing::WithParamInterface<Real> {};

TEST_P(FactorialOutsideItsDomain, ShowsNAndChangesNothing) {
  setStack(GetParam(), 8);
  s().entryState = Idle;
  // A successful n! sets the lift to 1, so starting from 0 shows that a refused one leaves it
  // alone.
  s().stackLift = 0;
  s().lastX = 42;
  keys("n!");
  EXPECT_EQ(s().entryState, ErrorShown);
  EXPECT_EQ(w.displayLine(), "ERROR: N");
  // NaN never equals itself, so the NAN row needs the second condition.
  EXPECT_TRUE(s().stackX == GetParam() || std::isnan(GetParam()));
  EXPECT_EQ(s().stackLift, 0);
  EXPECT_EQ(s().lastX, 42);
}

INSTANTIATE_TEST_SUITE_P(Cases, FactorialOutsideItsDomain, ::testing::Values(2.5L, -1.0L, 1001.0L, -0.5L, 1e300L, NAN));

}  // namespace
