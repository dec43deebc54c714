#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/headless_window.h"
#include "engine/key_tokens.h"
#include "engine/programs.h"

namespace {

uint32_t word(int k1, int k2, int k3) { return (uint32_t(k1) << 16) | (uint32_t(k2) << 8) | uint32_t(k3); }

struct RecordCase {
  const char* keys;   // keyed after f P/R
  uint32_t step;      // the word on line 1 (0: nothing stored)
  const char* shown;  // the display after the keys
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.keys; }

class Recording : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Recording, KeysBecomeOneStepShownInProgramForm) {
  const RecordCase& c = GetParam();
  HeadlessWindow w;
  ASSERT_TRUE(w.run(std::string("P/R ") + c.keys));
  EXPECT_EQ(w.state().entryState, ProgramMode);
  EXPECT_EQ(w.state().program[1], c.step);
  EXPECT_EQ(w.state().program[2], 0u);
  EXPECT_EQ(w.state().programLine, c.step ? 1 : 0);
  EXPECT_EQ(w.display().text(), c.shown);
  EXPECT_EQ(w.state().annunciators & (ann::f | ann::g), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, Recording,
                         ::testing::Values(RecordCase{"1", 37, " 01 -            1"},
                                           RecordCase{"+", 40, " 01 -            40"},
                                           RecordCase{"STO 1", word(0, 44, 37), " 01 -     44   1"},
                                           RecordCase{"STO + 1", word(44, 40, 37), " 01 - 44, 40    1"},
                                           RecordCase{"STO . 1", word(44, 48, 37), " 01 - 44, 48    1"},
                                           RecordCase{"RCL 12x", word(45, 43, 11), " 01 - 45, 43   11"},
                                           RecordCase{"STO 12x", word(0, 44, 11), " 01 -     44   11"},
                                           RecordCase{"RCL PV", word(0, 45, 13), " 01 -     45   13"},
                                           RecordCase{"GTO 05", word(43, 33, 5), " 01 - 43, 33   05"},
                                           RecordCase{"PSE", word(0, 43, 31), " 01 -     43   31"},
                                           RecordCase{"x<=y", word(0, 43, 34), " 01 -     43   34"},
                                           RecordCase{"FIX2", word(0, 42, 38), " 01 -     42   2"},
                                           RecordCase{"f CHS", 16, " 01 -            16"},
                                           RecordCase{"DATE", word(0, 43, 16), " 01 -     43   16"},
                                           RecordCase{"CLSTAT", word(0, 42, 32), " 01 -     42   32"},
                                           RecordCase{"g +", 40, " 01 -            40"},
                                           RecordCase{"f g n", word(0, 43, 11), " 01 -     43   11"},
                                           RecordCase{"CLREG", 0, " 00 -"}, RecordCase{"PREFIX", 0, " 00 -"},
                                           RecordCase{"STO STO", 0, " 00 -"}, RecordCase{"#46", 0, " 00 -"}));

TEST(Programs, RecordThenLeaveProgramMode) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 1 +"));
  EXPECT_EQ(w.state().program[1], 37u);
  EXPECT_EQ(w.state().program[2], 40u);
  EXPECT_EQ(w.displayLine(), " 02 -            40  PRGM");
  ASSERT_TRUE(w.run("P/R"));
  EXPECT_EQ(w.state().entryState, Idle);
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.state().annunciators & ann::prgm, 0);
  HeadlessWindow fresh;
  ASSERT_TRUE(fresh.run("CLx"));
  EXPECT_EQ(w.display().text(), fresh.display().text());  // X again, not a line
  // Entering again shows line 00; a step keyed now overwrites line 1.
  ASSERT_TRUE(w.run("P/R"));
  EXPECT_EQ(w.display().text(), " 00 -");
  ASSERT_TRUE(w.run("2"));
  EXPECT_EQ(w.state().program[1], 38u);
  EXPECT_EQ(w.state().program[2], 40u);
}

TEST(Programs, NavigationInProgramMode) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 1 2 3 4 5 6 7 8 9 + P/R P/R"));
  ASSERT_EQ(lastUsedLine(w.calculator()), 10);
  // GTO . nn moves (to the last used line at most) and stores nothing.
  ASSERT_TRUE(w.run("GTO . 50"));
  EXPECT_EQ(w.state().programLine, 10);
  EXPECT_EQ(w.display().text(), " 10 -            40");
  EXPECT_EQ(lastUsedLine(w.calculator()), 10);
  ASSERT_TRUE(w.run("GTO . 03"));
  EXPECT_EQ(w.state().programLine, 3);
  EXPECT_EQ(w.display().text(), " 03 -            3");
  // SST past the last step returns to 00; BST from 00 goes to the last step.
  ASSERT_TRUE(w.run("GTO . 10 SST"));
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.display().text(), " 00 -");
  ASSERT_TRUE(w.run("BST"));
  EXPECT_EQ(w.state().programLine, 10);
  ASSERT_TRUE(w.run("BST BST"));
  EXPECT_EQ(w.state().programLine, 8);
  ASSERT_TRUE(w.run("GTO . 01 BST"));
  EXPECT_EQ(w.state().programLine, 0);
  // A step keyed at line 3 overwrites line 4; nothing is inserted.
  ASSERT_TRUE(w.run("GTO . 03 STO 1"));
  EXPECT_EQ(w.state().programLine, 4);
  EXPECT_EQ(w.state().program[4], word(0, 44, 37));
  EXPECT_EQ(w.state().program[5], 28u);
  EXPECT_EQ(lastUsedLine(w.calculator()), 10);
  // CLEAR PRGM empties the memory and stays in program mode.
  ASSERT_TRUE(w.run("CLPRGM"));
  EXPECT_EQ(lastUsedLine(w.calculator()), 0);
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.state().entryState, ProgramMode);
  EXPECT_EQ(w.display().text(), " 00 -");
}

TEST(Programs, FullMemoryRefusesTheHundredthStepAndLeavesProgramMode) {
  HeadlessWindow w;
  std::string keys = "P/R";
  for (int i = 0; i < 99; ++i) keys += " +";
  ASSERT_TRUE(w.run(keys));
  EXPECT_EQ(w.state().programLine, 99);
  EXPECT_EQ(w.state().program[99], 40u);
  const int beepsBefore = w.beeps;
  ASSERT_TRUE(w.run("1"));
  EXPECT_GT(w.beeps, beepsBefore);
  EXPECT_NE(w.state().entryState, ProgramMode);
  EXPECT_EQ(w.state().annunciators & ann::prgm, 0);
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.state().program[99], 40u);
  EXPECT_EQ(w.state().program[0], 0u);
}

TEST(Programs, PendingStoOrGotoDoesNotOutliveProgramMode) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R STO P/R P/R 5"));
  EXPECT_EQ(w.state().program[1], 28u);
  ASSERT_TRUE(w.run("GTO 1 P/R P/R 5"));
  EXPECT_EQ(w.state().program[1], 28u);
  EXPECT_EQ(w.state().program[2], 0u);
}

// Steps carried out by the run loop itself, on a memory filled directly.
class RunLoopSteps : public ::testing::Test {
 protected:
  void load(std::vector<uint32_t> steps) {
    for (size_t i = 0; i < steps.size(); ++i) w.state().program[i + 1] = steps[i];
    w.state().entryState = Idle;
    w.state().runState = run::running;
  }
  int step() { return executeStep(w.calculator()); }
  HeadlessWindow w;
};

TEST_F(RunLoopSteps, TestsSkipTheNextLine) {
  const struct {
    uint32_t test;
    Real x, y;
    int lineAfter;
  } cases[] = {
      {word(0, 43, 34), 3, 5, 2},      {word(0, 43, 34), 5, 5, 2},       {word(0, 43, 34), 5, 3, 3},
      {word(0, 43, 35), 0, 0, 2},      {word(0, 43, 35), 1e-100L, 0, 2}, {word(0, 43, 35), -1e-99L, 0, 2},
      {word(0, 43, 35), 2e-99L, 0, 3}, {word(0, 43, 35), -1, 0, 3},
  };
  for (const auto& c : cases) {
    load({c.test, 40, 30});
    w.state().programLine = 0;
    w.state().stackX = c.x;
    w.state().stackY = c.y;
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(w.state().programLine, c.lineAfter) << double(c.x) << " " << double(c.y);
    EXPECT_EQ(w.state().stackX, c.x);
  }
}

TEST_F(RunLoopSteps, StopsAtRunStopGotoZeroAndTheEnd) {
  load({word(0, 0, 31), word(43, 33, 4), 0, word(43, 33, 0)});
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().programLine, 2);  // R/S continues after itself

  w.state().runState = run::running;
  w.state().stackLift = 0;
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(w.state().programLine, 4);
  EXPECT_EQ(w.state().runState, run::running);
  EXPECT_EQ(step(), 0);  // GTO 00
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().stackLift, 1);

  w.state().runState = run::running;
  w.state().programLine = 3;  // the empty line
  w.state().stackLift = 0;
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().stackLift, 1);
  EXPECT_EQ(w.state().entryState, Idle);
}

TEST_F(RunLoopSteps, PauseShowsXAndWaitsOneSecond) {
  load({word(0, 43, 31)});
  w.state().stackX = 7;
  w.display().setText("junk");
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(w.pauses, std::vector<int>{1000});
  EXPECT_NE(w.display().text(), "junk");
  EXPECT_EQ(w.state().runState, run::running);
  EXPECT_EQ(w.state().programLine, 2);
}

TEST_F(RunLoopSteps, TheEndOfMemoryAndStrayGotosEndTheProgram) {
  // A step on line 99 is the last one; a go-to read from a file may name any line.
  w.state().program[99] = word(0, 0, 31);
  w.state().programLine = 99;
  w.state().runState = run::running;
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(w.state().runState, run::stopped);
  w.state().runState = run::running;
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().programLine, 0);

  load({word(43, 33, 250)});
  w.state().programLine = 0;
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().programLine, 0);
  // And program mode shows such lines without reading past the memory.
  ASSERT_TRUE(w.run("P/R SST"));
  EXPECT_EQ(w.display().text(), " 01 - 43, 33   250");
}

// Single steps stay within the memory: stepping past line 99 comes back to line 0, as running does.
TEST(Programs, SingleStepsWrapAtTheEndOfMemory) {
  const struct {
    const char* last;  // the step on line 99
    const char* keys;
    int line;
  } cases[] = {
      {"+", "BST SST", 0},      {"+", "BST BST SST SST", 0},
      {"+", "BST BST SST", 99}, {"x=0", "BST BST 0 SST SST", 0},  // line 98 + then x=0 true on 99
      {"x=0", "BST 1 SST", 0},                                    // x=0 false skips past the memory
  };
  for (const auto& c : cases) {
    HeadlessWindow w;
    std::string keys = "P/R";
    for (int i = 0; i < 98; ++i) keys += " +";
    keys += std::string(" ") + c.last + " P/R";
    ASSERT_TRUE(w.run(keys));
    ASSERT_TRUE(w.run(c.keys)) << c.keys;
    EXPECT_EQ(w.state().programLine, c.line) << c.last << " " << c.keys;
  }
}

TEST(Programs, RunModeStepKeys) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 1 2 3 P/R"));
  // g GTO nn sets the line without showing it, also beyond the last step.
  const std::string before = w.display().text();
  ASSERT_TRUE(w.run("GTO 42"));
  EXPECT_EQ(w.state().programLine, 42);
  EXPECT_EQ(w.display().text(), before);
  ASSERT_TRUE(w.run("GTO 01 BST"));
  EXPECT_EQ(w.state().programLine, 0);
  ASSERT_TRUE(w.run("BST"));
  EXPECT_EQ(w.state().programLine, 3);
  // x<=y, x=0 and PSE outside a program: no effect on the stack or the line.
  ASSERT_TRUE(w.run("x<=y x=0 PSE"));
  EXPECT_EQ(w.state().programLine, 3);
  EXPECT_EQ(w.pauses, std::vector<int>{1000});
  EXPECT_NE(w.state().runState, run::running);
}

// Programs that need the keys of the whole calculator.

TEST(Programs, SingleStepRunsOneStepAfterTheKey) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 7 ENTER 3 + P/R"));
  ASSERT_TRUE(w.run("SST"));
  EXPECT_EQ(w.state().programLine, 2);
  EXPECT_EQ(w.state().stackX, 7);
  ASSERT_TRUE(w.run("SST SST SST"));
  EXPECT_EQ(w.state().stackX, 10);
  EXPECT_EQ(w.state().programLine, 5);
  ASSERT_TRUE(w.run("SST"));  // the empty line
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.state().runState, run::stopped);
}

TEST(Programs, SingleSteppingKeysAProgramsNumberAsRunningDoes) {
  // The program's digits make one number across the SST presses; the user's own number ends at SST.
  HeadlessWindow stepped, ran;
  ASSERT_TRUE(stepped.run("P/R 1.05 * P/R 100 SST SST SST SST SST"));
  ASSERT_TRUE(ran.run("P/R 1.05 * P/R 100 R/S"));
  EXPECT_EQ(ran.display().text(), " 105.00");
  EXPECT_EQ(stepped.state().stackX, ran.state().stackX);
  EXPECT_EQ(stepped.display().text(), ran.display().text());
}

TEST(Programs, LoopSumsASeriesAndStopsWithTheTest) {
  // R0 counts down from 10, R1 sums the counter: 10 + 9 + ... + 1.
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R RCL 0 STO + 1 1 STO - 0 RCL 0 x=0 GTO 09 GTO 01 RCL 1 P/R"));
  ASSERT_EQ(lastUsedLine(w.calculator()), 9);
  EXPECT_EQ(w.state().program[2], word(44, 40, 37));
  ASSERT_TRUE(w.run("10 STO 0 0 STO 1 R/S"));
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().stackX, 55);
  EXPECT_EQ(w.state().reg[1], 55);
  EXPECT_EQ(w.state().reg[0], 0);
  EXPECT_EQ(w.state().programLine, 0);
  // Run again from the start with another count.
  ASSERT_TRUE(w.run("4 STO 0 0 STO 1 R/S"));
  EXPECT_EQ(w.state().stackX, 10);
}

TEST(Programs, ProgramThatNeverEndsIsStoppedByTheStepLimit) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 1 + GTO 01 P/R"));
  EXPECT_FALSE(w.run("R/S", 3000));
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().stackX, 1000);
  EXPECT_EQ(w.state().stackLift, 1);
  EXPECT_EQ(w.state().entryState, Idle);
}

TEST(Programs, UserKeyOrBackspaceStopsARunningProgram) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 1 + GTO 01 P/R"));
  for (KeyCode stopKey : {key::d5, key::backspace}) {
    w.pressKey(key::runStop);
    for (int i = 0; i < 30; ++i) executeStep(w.calculator());
    ASSERT_EQ(w.state().runState, run::running);
    const Real x = w.state().stackX;
    w.pressKey(stopKey, source::click);
    EXPECT_EQ(w.state().runState, run::stopped);
    EXPECT_EQ(w.state().stackX, x);  // the key only stopped the program
  }
}

TEST(Programs, PauseInAProgram) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 5 ENTER PSE 6 + P/R R/S"));
  EXPECT_EQ(w.pauses, std::vector<int>{1000});
  EXPECT_EQ(w.state().stackX, 11);
  EXPECT_EQ(w.state().runState, run::stopped);
}

TEST(Programs, FaultStopsTheProgramAndReturnsToLineZero) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 1 ENTER 0 / 5 P/R R/S"));
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().entryState, ErrorShown);
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.state().stackX, 0);  // restored, and the 5 never keyed
  EXPECT_EQ(w.display().text().rfind("ERROR: ", 0), 0u);
}

TEST(Programs, ReportedErrorDoesNotStopTheProgram) {
  // n! of a fraction reports an error; the keys of later steps are dropped, GTO still acts
  // (had it not, the R/S on line 4 would leave the line at 05).
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R n! 5 GTO 05 R/S P/R 2.5 R/S"));
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().stackX, 2.5L);
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.display().text().rfind("ERROR: ", 0), 0u);
}

TEST(Programs, ErrorReportedByTheLastStepsStaysUntilTheNextKey) {
  // The program ends at the empty line or at GTO 00 while the error is shown: the next key only
  // clears it, as for any error.
  for (const char* program : {"P/R n! P/R", "P/R n! GTO 00 P/R"}) {
    HeadlessWindow w;
    ASSERT_TRUE(w.run(std::string(program) + " 2.5 R/S"));
    EXPECT_EQ(w.state().runState, run::stopped) << program;
    EXPECT_EQ(w.state().entryState, ErrorShown) << program;
    EXPECT_EQ(w.display().text().rfind("ERROR: ", 0), 0u) << program;
    ASSERT_TRUE(w.run("7"));
    EXPECT_EQ(w.state().entryState, Idle) << program;
    EXPECT_EQ(w.state().stackX, 2.5L) << program;
  }
}

TEST(Programs, RunStopStepFinishesTheNumberBeingKeyed) {
  // A number keyed at the stop is a new number, with the program's number lifted into Y.
  HeadlessWindow w;
  ASSERT_TRUE(w.run("P/R 1 2 R/S + P/R 5 ENTER R/S"));
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().entryState, Idle);
  HeadlessWindow twelve;
  ASSERT_TRUE(twelve.run("12 ENTER"));
  EXPECT_EQ(w.display().text(), twelve.display().text());
  ASSERT_TRUE(w.run("3"));
  EXPECT_EQ(w.state().stackX, 3);
  EXPECT_EQ(w.state().stackY, 12);
}

TEST(Programs, GotoTestsAndPauseFinishTheNumberBeingKeyed) {
  // As their keys do when pressed by hand: the digits of the next step start a new number.
  const struct {
    const char* keys;
    Real x;
  } cases[] = {
      {"P/R 1 GTO 03 2 + P/R 5 R/S", 3},
      {"P/R 0 x=0 3 + P/R 5 R/S", 3},
      {"P/R 1 PSE 2 + P/R 5 R/S", 3},
      {"P/R RCL 1 100 x<=y GTO 08 GTO 00 2 x P/R 500 STO 1 R/S", 200},
  };
  for (const auto& c : cases) {
    HeadlessWindow w;
    ASSERT_TRUE(w.run(c.keys));
    EXPECT_EQ(w.state().runState, run::stopped) << c.keys;
    EXPECT_EQ(w.state().stackX, c.x) << c.keys;
  }
}

TEST(Programs, LoanPaymentForSeveralRates) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("360 n 100000 PV 0 FV P/R i PMT P/R"));
  const struct {
    const char* rate;
    double payment;
  } cases[] = {{"0.5", -599.55}, {"0.75", -804.62}, {"1", -1028.61}};
  for (const auto& c : cases) {
    ASSERT_TRUE(w.run(std::string(c.rate) + " R/S"));
    EXPECT_NEAR(double(w.state().stackX), c.payment, 0.005) << c.rate;
    EXPECT_EQ(w.state().runState, run::stopped);
  }
}

TEST(Programs, AnySequenceOfKeysIsSafe) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> keyDist(8, 52);
  for (int round = 0; round < 30; ++round) {
    HeadlessWindow w;
    for (int i = 0; i < 300; ++i) {
      if (i % 7 == 0) w.pressKey(key::f), w.pressKey(key::runStop);  // in and out of program mode
      int k = keyDist(rng);
      if (k == key::off) k = key::f;
      if (k == 52) k = key::backspace;
      w.pressKey(k);
      w.runProgram(200);
      ASSERT_NE(w.state().runState, run::running);
      ASSERT_EQ(w.state().program[0], 0u);
      ASSERT_GE(w.state().programLine, 0);
    }
  }
}

TEST(Programs, AnyProgramWordIsSafe) {
  // Program memory read from a file may hold any word.
  std::mt19937 rng(777);
  std::uniform_int_distribution<uint32_t> wordDist(0, 0xFFFFFF);
  std::uniform_int_distribution<int> keyDist(10, 49);
  for (int round = 0; round < 200; ++round) {
    HeadlessWindow w;
    for (int line = 1; line < programLines; ++line) {
      const int kind = line % 4;
      const int k = keyDist(rng);
      w.state().program[line] = kind == 0   ? wordDist(rng)
                                : kind == 1 ? word(0, 0, k)
                                : kind == 2 ? word(0, keyDist(rng), k)
                                            : word(keyDist(rng), keyDist(rng), k);
    }
    w.pressKey(key::runStop);
    w.runProgram(300);
    ASSERT_NE(w.state().runState, run::running);
    w.pressKey(key::f);
    w.pressKey(key::runStop);
    for (int line = 0; line < programLines; ++line) w.pressKey(key::sst);
  }
}

TEST(Programs, ProgramModeReachedByAStepEndsTheRun) {
  HeadlessWindow w;
  w.state().program[1] = word(0, 42, 31);
  w.state().program[2] = 37;
  w.state().program[3] = word(43, 33, 2);
  EXPECT_TRUE(w.run("R/S", 100));  // stopped before the step limit
  EXPECT_EQ(w.state().runState, run::stopped);
  EXPECT_EQ(w.state().entryState, ProgramMode);
  EXPECT_EQ(w.state().program[3], word(43, 33, 2));  // nothing recorded over the program
}

}  // namespace
