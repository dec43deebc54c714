/*
 * Types key sequences through the fixture's keys() and checks the state they leave: storage
 * registers, stack, entry state, lift flag and pending store operator. A parameterised table
 * covers sequences that end idle, and separate tests cover lifting, division by zero and stores
 * interrupted by CLx or a prefix. The clearing tests first fill the state with nonzero values, so
 * that each key shows both what it wipes and what it keeps.
 */
#include "engine/errors.h"
#include "stack_fixture.h"

namespace {

class Registers : public StackFixture {};

struct RegisterCase {
  const char* keys;
  // Registers reached with the point key follow the first ten, so "STO . 5" is index 15.
  int index;
  Real value;  // of reg[index] afterwards
  Real x;
};

// Googletest finds this by argument-dependent lookup and shows a case by its keys instead of the
// struct's bytes.
void PrintTo(const RegisterCase& c, std::ostream* os) { *os << c.keys; }

class RegisterSequences : public StackFixture, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(RegisterSequences, StoreComputeAndRecall) {
  const RegisterCase c = GetParam();
  keys(c.keys);
  EXPECT_EQ(s().reg[c.index], c.value);
  EXPECT_EQ(s().stackX, c.x);
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(s().stackLift, 1);
  EXPECT_EQ(s().stoOperator, 0);
}

// In "3 STO 2 STO - / 2" only the division runs: 3 / 3 = 1, where the minus would have left 0.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterSequences,
                         ::testing::Values(RegisterCase{"7 STO 3", 3, 7, 7}, RegisterCase{"7 STO 3 2 STO + 3", 3, 9, 2},
                                           RegisterCase{"10 STO 3 4 STO - 3", 3, 6, 4},  // register minus X
                                           RegisterCase{"10 STO 3 4 STO * 3", 3, 40, 4},
                                           RegisterCase{"10 STO 3 4 STO / 3", 3, 2.5, 4},
                                           RegisterCase{"10 STO . 5", 15, 10, 10},
                                           RegisterCase{"10 STO . 5 CLx RCL . 5", 15, 10, 10},
                                           RegisterCase{"10 STO . 5 2 STO + . 5", 15, 12, 2},
                                           RegisterCase{"0 STO 4 5 CHS STO * 4", 4, 0, -5},  // a product is +0
                                           RegisterCase{"3 STO 2 STO - / 2", 2, 1, 3},  // a later operator replaces it
                                           RegisterCase{"9 STO f 1", 1, 9, 9}, RegisterCase{"9 STO g 1", 1, 9, 9},
                                           RegisterCase{"9 STO . . 1", 11, 9, 9}));

TEST_F(Registers, BankRegistersAreApartFromTheFirstTen) {
  keys("10 STO . 5");
  EXPECT_EQ(s().reg[5], 0);
  keys("RCL . 5");
  EXPECT_EQ(s().stackX, 10);
}

TEST_F(Registers, RecallLiftsOnlyWhenTheLiftIsEnabled) {
  s().reg[1] = 8;
  keys("5 ENTER RCL 1");  // replaces the copy made by ENTER
  EXPECT_EQ(s().stackX, 8);
  EXPECT_EQ(s().stackY, 5);
  // A lift would have pushed the second 5 up into Z.
  EXPECT_EQ(s().stackZ, 0);
  // 5 + 1 leaves 6 with the lift on, so RCL moves it to Y.
  keys("CLx 5 ENTER 1 + RCL 1");  // pushes the sum up
  EXPECT_EQ(s().stackX, 8);
  EXPECT_EQ(s().stackY, 6);
}

TEST_F(Registers, StoreLeavesTheStackAndEnablesTheLift) {
  setStack(4, 3, 2, 1);
  // ENTER turns the lift off, so the 1 checked below comes from STO.
  keys("ENTER STO 7");
  expectStack(4, 4, 3, 2);
  EXPECT_EQ(s().stackLift, 1);
}

TEST_F(Registers, RegisterDivisionByZeroKeepsTheRegister) {
  keys("6 STO 3 0 STO / 3");
  EXPECT_EQ(s().entryState, ErrorShown);
  EXPECT_EQ(w.displayLine(), "ERROR: Divisão por Zero");
  EXPECT_EQ(s().reg[3], 6);
  EXPECT_EQ(s().stackX, 0);
  // With the division still pending, 5 STO 3 would leave 6 / 5 = 1.2.
  keys("CLx 5 STO 3");  // no operator left over
  EXPECT_EQ(s().reg[3], 5);
}

TEST_F(Registers, ClearXEndsTheSequenceSoTheDigitStartsANumber) {
  // Were STO + still waiting, the 5 would finish it and put 3 into register 5.
  keys("3 STO + CLx 5");
  EXPECT_EQ(s().reg[5], 0);
  EXPECT_EQ(s().stackX, 5);
  EXPECT_EQ(s().entryState, DigitEntry);
  EXPECT_EQ(s().stoOperator, 0);
}

TEST_F(Registers, APrefixInsideTheSequenceStaysPendingForTheNextKey) {
  keys("9 STO f 1");
  EXPECT_EQ(s().prefix, key::f);
  EXPECT_NE(w.displayLine().find('f'), std::string::npos);
  // The pending f takes this digit, which sets fixDigits instead of starting a number.
  keys("4");
  EXPECT_EQ(s().fixDigits, 4);
  EXPECT_EQ(s().reg[4], 0);
}

class Clearing : public StackFixture {
 protected:
  void SetUp() override {
    for (int k = 0; k < registerCount; ++k) s().reg[k] = k + 1;
    s().finN = 1, s().finI = 2, s().finPV = 3, s().finPMT = 4, s().finFV = 5;
    s().nj.fill(7);
    s().program[1] = 12345;
    s().programLine = 1;
    s().lastX = 9;
    setStack(1, 2, 3, 4);
  }
  // Compares all five with one value, which SetUp's 1 to 5 can't satisfy until they are cleared.
  void expectFinancial(Real value) {
    for (Real r : {s().finN, s().finI, s().finPV, s().finPMT, s().finFV}) EXPECT_EQ(r, value);
  }
};

TEST_F(Clearing, StatisticsClearsR1ToR6AndTheStack) {
  keys("CLSTAT");
  for (int k = 0; k < registerCount; ++k) EXPECT_EQ(s().reg[k], k >= 1 && k <= 6 ? 0 : k + 1) << k;
  expectStack(0, 0, 0, 0);
  EXPECT_EQ(s().lastX, 9);
  // With the lift off, the next number replaces the zero in X.
  EXPECT_EQ(s().stackLift, 0);
  EXPECT_EQ(s().finPV, 3);
}

TEST_F(Clearing, FinancialClearsOnlyTheFiveRegisters) {
  keys("CLFIN");
  expectFinancial(0);
  EXPECT_EQ(s().reg[1], 2);
  EXPECT_EQ(s().nj[0], 7);
  expectStack(1, 2, 3, 4);
  EXPECT_EQ(s().stackLift, 1);
}

TEST_F(Clearing, AllRegistersKeepsTheProgramAndTheFormat) {
  keys("FIX4 CLREG");
  for (Real r : s().reg) EXPECT_EQ(r, 0);
  for (int16_t n : s().nj) EXPECT_EQ(n, 0);
  expectFinancial(0);
  expectStack(0, 0, 0, 0);
  EXPECT_EQ(s().lastX, 0);
  EXPECT_EQ(s().programLine, 0);
  EXPECT_EQ(s().program[1], 12345u);
  EXPECT_EQ(s().fixDigits, 4);
  EXPECT_EQ(s().stackLift, 1);
  EXPECT_EQ(s().prefix, 0);
}

TEST_F(Clearing, StatisticsSumsComeBackToZero) {
  // The first CLSTAT removes SetUp's values, so the second has only the sums made by S+ to clear.
  keys("CLSTAT 2 ENTER 1 S+ CLSTAT");
  EXPECT_EQ(s().reg[1], 0);
  expectStack(0, 0, 0, 0);
}

}  // namespace
