// Undo and redo: each change goes back to the exact machine state (and display) it started
// from, and forward again to the state it made.

#include "engine/key_tokens.h"
#include "engine/programs.h"
#include "engine/tape_recorder.h"
#include "stack_fixture.h"

namespace {

struct ChangeCase {
  const char* name;
  const char* setup;   // keys before the change
  const char* change;  // the keys of one change
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class OneChange : public StackFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(OneChange, UndoRestoresTheStateBeforeAndRedoTheStateAfter) {
  keys(GetParam().setup);
  const MachineState before = s();
  const std::string beforeLine = w.displayLine();
  keys(GetParam().change);
  const MachineState after = s();
  const std::string afterLine = w.displayLine();
  // A change that left the state as it was would let the undo and redo checks pass without testing
  // anything.
  ASSERT_FALSE(after == before);

  keys("UNDO");
  EXPECT_TRUE(s() == before);
  EXPECT_EQ(w.displayLine(), beforeLine);
  keys("REDO");
  EXPECT_TRUE(s() == after);
  EXPECT_EQ(w.displayLine(), afterLine);
  // Only that one change: the next undo goes back past the setup's last key.
  keys("UNDO UNDO");
  EXPECT_FALSE(s() == before);
}

// A change may take several keys, such as STO + 1 or GTO 0 5, and must still be a single undo
// level. Its prefix keys therefore can't leave levels of their own, or one UNDO would stop
// halfway.
INSTANTIATE_TEST_SUITE_P(
    Changes, OneChange,
    ::testing::Values(
        ChangeCase{"Arithmetic", "5 ENTER 3", "+"}, ChangeCase{"DigitOfANumber", "12", "3"},
        ChangeCase{"BackspaceInANumber", "123", "BS"}, ChangeCase{"StoreWithArithmetic", "7 STO 1 2", "STO + 1"},
        ChangeCase{"RecallDotRegister", "3 STO . 2 CLx", "RCL . 2"},
        ChangeCase{"FinancialSolve", "12 n 1 i 1000 PV 0 FV", "PMT"}, ChangeCase{"PrefixedFunction", "2", "sqrt"},
        ChangeCase{"GoTo", "1", "GTO 0 5"}, ChangeCase{"ClearRegisters", "4 STO 3 5 n", "CLREG"},
        ChangeCase{"ModeKey", "1", "BEG"}, ChangeCase{"ProgramLineFromTwoKeys", "P/R 1", "STO 1"},
        ChangeCase{"ProgramRunFromRunToStop", "P/R 1 + P/R 5", "R/S"}, ChangeCase{"MathError", "5 ENTER 0", "/"},
        ChangeCase{"KeyThatClearsAnError", "5 ENTER 0 /", "1"}));

TEST_F(StackFixture, HundredLevelsBackAndNoMore) {
  keys("0");
  std::vector<std::string> displays;  // after each of 150 changes
  for (int k = 0; k < 75; ++k) {
    keys("1");
    displays.push_back(w.displayLine());
    keys("+");
    displays.push_back(w.displayLine());
  }
  for (int k = 1; k <= 100; ++k) {
    ASSERT_TRUE(w.calculator().undo()) << k;
    // After k undos the display must be the one that followed change 150 - k. At k = 100 that is
    // displays[49], the fiftieth change, and the older levels, with the opening 0, have been
    // dropped.
    EXPECT_EQ(w.displayLine(), displays[displays.size() - 1 - k]) << k;
  }
  EXPECT_FALSE(w.calculator().canUndo());
  EXPECT_FALSE(w.calculator().undo());
  EXPECT_EQ(s().stackX, 25);  // the first 50 of the 150 changes remain: 1 + added 25 times
  for (int k = 0; k < 100; ++k) ASSERT_TRUE(w.calculator().redo());
  EXPECT_EQ(s().stackX, 75);
  EXPECT_FALSE(w.calculator().canRedo());
}

TEST_F(StackFixture, ANewChangeDropsTheRedoChain) {
  // The two undos take back + and then the 2, leaving the 1 that ENTER finished. The 5 is then a
  // new change from that point, so a later UNDO returns to 1.00.
  keys("1 ENTER 2 + UNDO UNDO");
  EXPECT_TRUE(w.calculator().canRedo());
  keys("5");
  EXPECT_FALSE(w.calculator().canRedo());
  keys("REDO");
  EXPECT_EQ(w.displayLine(), " 5.");
  keys("UNDO");
  EXPECT_EQ(w.displayLine(), " 1.00");
}

TEST_F(StackFixture, NoUndoWhileAProgramRunsAndTheRunIsOneChange) {
  keys("P/R 1 + GTO 0 1 P/R 7");  // adds 1 until a key stops it
  const MachineState before = s();
  w.pressKey(key::runStop);
  // The steps are run by hand, so the test decides how far the program gets. Its closing GTO 0 1
  // makes it loop, which is why it is still running after 50 steps.
  for (int step = 0; step < 50; ++step) executeStep(w.calculator());
  ASSERT_EQ(s().runState, run::running);
  EXPECT_FALSE(w.calculator().canUndo());
  const MachineState running = s();
  EXPECT_FALSE(w.calculator().undo());
  EXPECT_TRUE(s() == running);

  w.pressKey(key::enter);  // a user key only stops the program
  ASSERT_NE(s().runState, run::running);
  // One undo must pass over the key that stopped the program and all 50 steps, back to the state
  // before R/S.
  ASSERT_TRUE(w.calculator().undo());
  EXPECT_TRUE(s() == before);
}

TEST_F(StackFixture, AChangeFromOutsideTheKeysIsUndoneAsOne) {
  keys("2 ENTER 3");
  const MachineState before = s();
  // The stack is shifted from T downwards so that each value is copied before it is overwritten.
  s().stackT = s().stackZ, s().stackZ = s().stackY, s().stackY = s().stackX, s().stackX = 42;
  s().entryState = Idle;
  const MachineState pasted = s();
  // recordChange gets the earlier state once the new one is already in place; REDO must later
  // bring back that new state.
  w.calculator().recordChange(before, tape_mark::pasted);
  keys("UNDO");
  EXPECT_TRUE(s() == before);
  EXPECT_EQ(w.displayLine(), " 3.");
  keys("REDO");
  EXPECT_TRUE(s() == pasted);
}

TEST_F(StackFixture, UndoKeepsTheSeparatorsOfNow) {
  keys("1234 ENTER 1");
  // The separators are changed without recording a change, so UNDO takes back only the last key,
  // and the restored 1234 is shown with the new separators.
  s().thousandsSep = '.', s().decimalSep = ',';
  keys("UNDO");
  EXPECT_EQ(s().decimalSep, ',');
  EXPECT_EQ(w.displayLine(), " 1.234,00");
}

}  // namespace
