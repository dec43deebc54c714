/*
 * Checks the calculator's plain state and the small helpers around it: the initial values, the
 * four-level stack, the mapping between digits and key codes, and the fixed-size texts. The stack
 * helpers change the state passed to them, so each check sets all four levels first.
 */
#include <gtest/gtest.h>

#include "engine/machine_state.h"

TEST(MachineState, FreshStateHasItsInitialValues) {
  MachineState s;
  EXPECT_EQ(s.stackX, 0);
  EXPECT_EQ(s.fixDigits, 2);
  EXPECT_EQ(s.beginMode, 0);
  EXPECT_EQ(s.mdyMode, 1);
  EXPECT_EQ(s.sciMode, 0);
  EXPECT_EQ(s.entryState, PowerOn);
  EXPECT_EQ(s.stackLift, 1);
}

// Lifting copies X into Y and loses the old T: 5, 1, 2, 3 becomes 5, 5, 1, 2. Dropping returns the
// old X and repeats T: 5, 1, 2, 3 becomes 1, 2, 3, 3.
TEST(MachineState, LiftAndDropMoveTheStack) {
  MachineState s;
  s.stackX = 5, s.stackY = 1, s.stackZ = 2, s.stackT = 3;
  liftStack(s);
  EXPECT_EQ(s.stackX, 5);
  EXPECT_EQ(s.stackY, 5);
  EXPECT_EQ(s.stackZ, 1);
  EXPECT_EQ(s.stackT, 2);

  s.stackX = 5, s.stackY = 1, s.stackZ = 2, s.stackT = 3;
  EXPECT_EQ(dropStack(s), 5);
  EXPECT_EQ(s.stackX, 1);
  EXPECT_EQ(s.stackY, 2);
  EXPECT_EQ(s.stackZ, 3);
  EXPECT_EQ(s.stackT, 3);
}

TEST(KeyCodes, DigitKeysAndTheirValues) {
  // The index is the digit, so the same table proves both directions of the mapping.
  const int codes[10] = {47, 37, 38, 39, 27, 28, 29, 17, 18, 19};
  for (int d = 0; d < 10; ++d) {
    EXPECT_TRUE(isDigitKey(codes[d]));
    EXPECT_EQ(digitOfKey(codes[d]), d);
    EXPECT_EQ(keyOfDigit(d), codes[d]);
  }
  EXPECT_FALSE(isDigitKey(46));
  EXPECT_EQ(digitOfKey(40), -1);
  // 46 lies between valid codes yet is no key, so a mere range check would not do.
  EXPECT_FALSE(isKeyCode(46));
  EXPECT_FALSE(isKeyCode(50));
  EXPECT_TRUE(isKeyCode(10));
}

// The state's short texts hold what fits and never half a character.
TEST(MachineState, ShortTextsCutBeforeACharacterThatDoesNotFit) {
  std::string accents;  // 16 two-byte characters, 32 bytes: the sixteenth does not fit in 31
  for (int k = 0; k < 16; ++k) accents += "é";
  const struct {
    std::string text, kept;
  } cases[] = {
      {"R$", "R$"},
      {"", ""},
      {std::string(31, 'x'), std::string(31, 'x')},
      {std::string(40, 'x'), std::string(31, 'x')},
      {accents, accents.substr(0, 30)},
      {"x" + accents, "x" + accents.substr(0, 30)},
  };
  for (const auto& c : cases) {
    // With "x" in front, 1 + 15 * 2 bytes fill all 31; without it the cut falls at 30 and one byte
    // stays unused.
    const ShortText<31> t = c.text;
    EXPECT_EQ(std::string_view(t), c.kept) << c.text;
  }
}
