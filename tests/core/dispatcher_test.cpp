/*
 * Tests how key presses are routed, depending on what the calculator is in the middle of: a
 * prefix, a pending STO, RCL or GTO, a number being keyed, an error on display or a running
 * program. Each test sends key sequences through the stack fixture and then reads the machine
 * state, the annunciators or what the headless window recorded. State carries over between calls
 * of keys() within one test, so later sequences start from the stack and modes left by earlier
 * ones. The closing tests check the single text made from the whole display for a screen reader.
 */
#include <cmath>

#include "stack_fixture.h"

namespace {

class Dispatcher : public StackFixture {};

struct PrefixCase {
  const char* keys;
  int prefix;
  const char* marks;  // the annunciators shown
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.keys; }

// The fixture already brings a gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second one.
class Prefixes : public StackFixture, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(Prefixes, FAndGReplaceOrCancelEachOther) {
  keys(GetParam().keys);
  EXPECT_EQ(s().prefix, GetParam().prefix);
  EXPECT_EQ(w.display().annunciatorText(), GetParam().marks);
  // The mask leaves out other marks such as BEGIN, which may be lit at the same time.
  EXPECT_EQ(s().annunciators & (ann::f | ann::g), GetParam().prefix == key::f   ? ann::f
                                                  : GetParam().prefix == key::g ? ann::g
                                                                                : 0);
}

// A prefix is used up by the next key even where the pair has no function, as with f RDN.
INSTANTIATE_TEST_SUITE_P(Cases, Prefixes,
                         ::testing::Values(PrefixCase{"f", key::f, "f"}, PrefixCase{"f g", key::g, "g"},
                                           PrefixCase{"g f", key::f, "f"}, PrefixCase{"f f", 0, ""},
                                           PrefixCase{"g g", 0, ""}, PrefixCase{"f RDN", 0, ""},
                                           PrefixCase{"g S+", 0, ""}, PrefixCase{"f +", 0, ""},
                                           PrefixCase{"BEG f", key::f, "f BEGIN"}));

TEST_F(Dispatcher, SecondStoOrRclOnlyBeepsAndStaysPending) {
  keys("7 STO STO");
  EXPECT_EQ(w.beeps, 1);
  EXPECT_EQ(s().entryState, StoPending);
  keys("1");
  EXPECT_EQ(s().reg[1], 7);
  keys("RCL RCL");
  EXPECT_EQ(w.beeps, 2);
  EXPECT_EQ(s().entryState, RclPending);
  keys("1");
  EXPECT_EQ(s().stackX, 7);
}

// The digit after ENTER still names the register: 5 goes to register 2 and no new number is
// started.
TEST_F(Dispatcher, EnterInsideAStoSequenceLiftsAndKeepsItPending) {
  keys("5 STO ENTER");
  EXPECT_EQ(s().entryState, StoPending);
  EXPECT_EQ(s().stackY, 5);
  keys("2");
  EXPECT_EQ(s().reg[2], 5);
  EXPECT_EQ(s().entryState, Idle);
}

TEST_F(Dispatcher, RclOrAFinancialKeyEndsARegisterArithmeticSequence) {
  s().reg[3] = 4;
  keys("2 STO + RCL 3");
  // The pending + has to be dropped; if it survived, the 3 would add 2 to register 3 and make it 6
  // instead of recalling the 4.
  EXPECT_EQ(s().stoOperator, 0);
  EXPECT_EQ(s().stackX, 4);
  EXPECT_EQ(s().reg[3], 4);
  keys("STO + PV");  // so does a financial key, which stores
  EXPECT_EQ(s().stoOperator, 0);
  EXPECT_EQ(s().finPV, 4);
}

TEST_F(Dispatcher, APointAfterAPrefixEndsAStoOrRclSequenceWithItsShiftedFunction) {
  keys("9 STO f .");  // f . : scientific display, not the second bank
  EXPECT_EQ(s().sciMode, 1);
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(s().prefix, 0);
  keys("1");
  // Had the point selected the second bank, the 1 would have stored 9 in register 11. Instead it
  // starts a new number and lifts the 9 to Y.
  EXPECT_EQ(s().reg[11], 0);
  EXPECT_EQ(s().stackX, 1);
  EXPECT_EQ(s().stackY, 9);
  keys("2 ENTER 1 S+ 4 ENTER 3 S+ RCL g .");  // g . : the standard deviations
  EXPECT_EQ(s().entryState, Idle);
  // The x values are 1 and 3 with mean 2, so the sample deviation is the square root of (1 + 1) /
  // (2 - 1).
  EXPECT_NEAR(s().stackX, std::sqrt(2.0L), 1e-15L);
}

TEST_F(Dispatcher, TheExponentSignBelongsToTheNumberBeingKeyed) {
  // The + ends the number, so CHS negates the sum of 100. Taken as the sign of the exponent, it
  // would have led to 0.01.
  keys("1 EEX 2 + CHS");
  EXPECT_EQ(s().stackX, -100);
  EXPECT_EQ(s().entryState, Idle);
}

// GTO takes two digits and completes on the second, without starting a number or redrawing the
// display.
TEST_F(Dispatcher, GotoDigitsSetTheLineAndLeaveTheDisplay) {
  keys("12.5 GTO");
  const std::string before = w.displayLine();
  keys("0 5");
  EXPECT_EQ(s().programLine, 5);
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(w.displayLine(), before);
  keys("GTO 4 2");
  EXPECT_EQ(s().programLine, 42);
}

TEST_F(Dispatcher, AnotherKeyEndsGotoAndActs) {
  setStack(4, 3);
  keys("GTO 0 +");
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(s().stackX, 7);
  EXPECT_EQ(s().programLine, 0);
}

// The first 3 is swallowed by the error display, and the operands of the failed division, 0 and 5,
// are still on the stack. The second 3 is entered normally.
TEST_F(Dispatcher, AKeyWhileAnErrorIsShownOnlyClearsIt) {
  keys("5 ENTER 0 / 3");
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(s().stackX, 0);
  EXPECT_EQ(s().stackY, 5);
  keys("3");
  EXPECT_EQ(s().stackX, 3);
}

TEST_F(Dispatcher, AUserKeyStopsARunningProgramAndIsNotActedOn) {
  keys("9");
  s().runState = run::running;
  w.calculator().dispatchKey(key::d5);  // keySource is still the keyboard's
  EXPECT_EQ(s().runState, run::stopped);
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(s().stackX, 9);
  // The interrupted entry of 9 is closed with the lift enabled, so the next number will push it up
  // instead of overwriting it.
  EXPECT_EQ(s().stackLift, 1);
}

// Number entry continues across these keys, so 1 2 and the later 3 form 123. A pending STO
// likewise survives an unknown key code.
TEST_F(Dispatcher, KeysWithoutAFunctionChangeNothing) {
  keys("1 2 #46 f S+ f RDN 3");
  EXPECT_EQ(s().stackX, 123);
  EXPECT_EQ(s().entryState, DigitEntry);
  keys("STO #46 4");
  EXPECT_EQ(s().reg[4], 123);
}

TEST_F(Dispatcher, StoEexTogglesCompounding) {
  keys("STO EEX");
  EXPECT_EQ(s().compoundC, 1);
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(w.display().annunciatorText(), "C");
  // The f between STO and EEX makes no difference: the sequence still toggles, here back to off.
  keys("STO f EEX");
  EXPECT_EQ(s().compoundC, 0);
  EXPECT_EQ(w.display().annunciatorText(), "");
}

TEST_F(Dispatcher, ModeKeysSetTheirMarksAndMirrors) {
  keys("BEG D.MY");
  EXPECT_EQ(s().beginMode, 1);
  EXPECT_EQ(s().mdyMode, 0);
  EXPECT_EQ(w.display().annunciatorText(), "BEGIN D.MY");
  keys("END M.DY");
  EXPECT_EQ(s().beginMode, 0);
  EXPECT_EQ(s().mdyMode, 1);
  EXPECT_EQ(s().stackLift, 1);
}

// The 5 was keyed before BEG, and the mode key ends its claim to be stored. PMT therefore solves:
// 88.8488 at the end of each period, divided by 1.01, is 87.9691, negative as the opposite flow to
// the PV.
TEST_F(Dispatcher, AfterBeginTheNextFinancialKeyComputes) {
  keys("12 n 1 i 1000 PV 0 FV 5 BEG PMT");
  EXPECT_NE(s().finPMT, 5);
  EXPECT_NEAR(s().stackX, -87.9691, 1e-4);  // an annuity due: the end payment over 1.01
  keys("5 PMT");                            // a number keyed: PMT stores it
  EXPECT_EQ(s().finPMT, 5);
}

TEST_F(Dispatcher, RunStopLiftsWhenTheLiftIsEnabled) {
  setStack(6, 1);
  keys("R/S");  // the empty program stops at once
  EXPECT_EQ(s().stackY, 6);
  EXPECT_EQ(s().stackZ, 1);
}

TEST_F(Dispatcher, PauseAndOff) {
  keys("PSE");
  // ASSERT, because the next line reads the first element and must not run on an empty list.
  ASSERT_EQ(w.pauses.size(), 1u);
  EXPECT_EQ(w.pauses[0], 1000);
  EXPECT_EQ(s().prefix, 0);
  keys("Off");
  EXPECT_TRUE(w.closeRequested);
}

TEST_F(Dispatcher, LastKeyClassFollowsTheFinancialKeys) {
  keys("1000 PV");
  EXPECT_EQ(s().lastKeyClass, 1);
  keys("ENTER");
  EXPECT_EQ(s().lastKeyClass, 5);
}

// What a screen reader is given for the display: the text, the exponent field and every lit
// annunciator in one text, as the face shows them together.
struct SpokenCase {
  const char* keys;
  const char* spoken;
};

void PrintTo(const SpokenCase& c, std::ostream* os) { *os << c.keys; }

class SpokenDisplay : public StackFixture, public ::testing::WithParamInterface<SpokenCase> {};

TEST_P(SpokenDisplay, HoldsTextExponentAndAnnunciators) {
  keys(GetParam().keys);
  EXPECT_EQ(w.display().spokenText(), GetParam().spoken);
}

// The marks come in a fixed order, not the order of the keys: BEG D.MY f reads f, BEGIN, D.MY. A
// number still being keyed keeps its bare point, as in "-2.", and its exponent stays apart until
// ENTER formats it. Then 1.5 EEX 6 is written out in full, while 1.5 EEX 20 keeps the exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpokenDisplay,
    ::testing::Values(SpokenCase{"1 2 ENTER 3 +", "15.00"}, SpokenCase{"5 ENTER 0 /", "ERROR: Divisão por Zero"},
                      SpokenCase{"1.5 EEX 6", "1.5 E 6"}, SpokenCase{"1.5 EEX 6 CHS", "1.5 E -6"},
                      SpokenCase{"1.5 EEX 6 ENTER", "1,500,000.00"}, SpokenCase{"1.5 EEX 20 ENTER", "1.50 E 20"},
                      SpokenCase{"2 CHS", "-2."}, SpokenCase{"BEG", "0.00, BEGIN"},
                      SpokenCase{"BEG D.MY f", "0.00, f, BEGIN, D.MY"}, SpokenCase{"STO EEX g", "0.00, g, C"}));

// In the Brazilian conventions a number being keyed ends in its decimal comma, which the text joins
// to the annunciators with no second comma.
TEST_F(SpokenDisplay, DecimalCommaBeforeAnAnnunciatorIsNotDoubled) {
  s().thousandsSep = '.', s().decimalSep = ',';
  keys("BEG 1");
  EXPECT_EQ(w.display().spokenText(), "1, BEGIN");
  // After ENTER the text ends in a digit, so the joining comma is needed again.
  keys("ENTER");
  EXPECT_EQ(w.display().spokenText(), "1,00, BEGIN");
}

}  // namespace
