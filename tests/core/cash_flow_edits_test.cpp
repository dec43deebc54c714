/*
 * Tests the path from machine state to cash flow editor and back, without any dialog on screen.
 * The state becomes a set of edits; the edits are either expanded into a period-by-period series,
 * which is then written as tab-separated text, or applied to the state again. The limits on the
 * last group and the parsing of integer fields are checked separately. The last test follows a
 * number field that keeps the entered text apart from the numeric value, so that a refused entry
 * can be shown again without losing the value.
 */
#include "dialogs/cash_flow_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialogs/number_field.h"

namespace {

struct LastGroupCase {
  const char* name;
  Real finN;
  int shown;
};

class EditorLastGroup : public ::testing::TestWithParam<LastGroupCase> {};

// The range has to be applied before the conversion to int: converting 1E300 or a NaN directly is
// undefined in C++. A NaN falls to the lower limit, 1, while 1E300 goes to the upper one, 20.
TEST_P(EditorLastGroup, IsFinNTruncatedWithinOneToTwenty) {
  MachineState s;
  s.finN = GetParam().finN;
  EXPECT_EQ(cashFlowEditsOf(s).lastGroup, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(FinN, EditorLastGroup,
                         ::testing::Values(LastGroupCase{"zero", 0, 1}, LastGroupCase{"fraction", 3.7L, 3},
                                           LastGroupCase{"above", 25, 20}, LastGroupCase{"negative", -3, 1},
                                           LastGroupCase{"huge", 1E300L, 20},
                                           LastGroupCase{"nan", std::numeric_limits<Real>::quiet_NaN(), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IntegerCase {
  const char* name;
  const char* text;
  int value;
  const char* shown;
};

class CountFieldText : public ::testing::TestWithParam<IntegerCase> {};

// Leading blanks are skipped and reading stops at the first character that is not a digit, so "
// -5x" gives -5 and "1a2" gives 1. Too many digits saturate at the largest int instead of
// wrapping. On the way back, 0 and -5 both become an empty text.
TEST_P(CountFieldText, ReadsTheLeadingSignedNumber) {
  const IntegerCase& c = GetParam();
  const int v = readFieldInteger(c.text);
  EXPECT_EQ(v, c.value);
  EXPECT_EQ(integerFieldText(v), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CountFieldText,
    ::testing::Values(IntegerCase{"leadingZero", "07", 7, "7"}, IntegerCase{"zero", "0", 0, ""},
                      IntegerCase{"letter", "a", 0, ""}, IntegerCase{"empty", "", 0, ""},
                      IntegerCase{"blanksAndSign", "  -5x", -5, ""}, IntegerCase{"plus", "+3", 3, "3"},
                      IntegerCase{"endsAtLetter", "1a2", 1, "1"},
                      IntegerCase{"beyondInt", "99999999999999", std::numeric_limits<int>::max(), "2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CashFlowEdits, LastGroupLimitsAndEnablingRule) {
  EXPECT_EQ(limitGroupCount(0), 1);
  EXPECT_EQ(limitGroupCount(-4), 1);
  EXPECT_EQ(limitGroupCount(5), 5);
  EXPECT_EQ(limitGroupCount(99), 20);
  for (int k = 0; k < cashFlowGroups; ++k) {
    // Index 0 is the initial flow and counts as enabled beside the groups, so a last group of 1
    // enables indices 0 and 1.
    EXPECT_EQ(groupFieldsEnabled(k, 1), k < 2) << k;
    EXPECT_EQ(groupFieldsEnabled(k, 5), k <= 5) << k;
    EXPECT_TRUE(groupFieldsEnabled(k, 20)) << k;
  }
}

// CF0 -1000, CF1 300 four times: periods 0 to 4 at full precision.
TEST(CashFlowEdits, CopyTextOfTheExpandedFlows) {
  CashFlowEdits e;
  e.values[0] = -1000;
  e.values[1] = 300;
  e.values[2] = 7;  // beyond the last group
  e.counts[1] = 4;
  e.lastGroup = 1;
  CashFlowSeries series;
  ASSERT_EQ(expandCashFlowEdits(e, series), 0);
  EXPECT_EQ(cashFlowCopyText(series), "Period\tCash Flow\r\n0\t-1000\r\n1\t300\r\n2\t300\r\n3\t300\r\n4\t300\r\n");
  e.values[0] = 1.0L / 3;
  // A count of 0 still yields one period: the 300 appears once, as period 1. The return value 0
  // means success; a last group of 21 or -1 gives a nonzero one.
  e.counts[1] = 0;
  ASSERT_EQ(expandCashFlowEdits(e, series), 0);
  EXPECT_EQ(cashFlowCopyText(series), "Period\tCash Flow\r\n0\t0.333333333333333\r\n1\t300\r\n");
  e.lastGroup = 21;
  EXPECT_NE(expandCashFlowEdits(e, series), 0);
  e.lastGroup = -1;
  EXPECT_NE(expandCashFlowEdits(e, series), 0);
}

// Opening the editor and pressing OK at once normalises n and recomputes i from its percentage.
TEST(CashFlowEdits, OkWritesTheEditorsViewBack) {
  MachineState s;
  s.finN = 3.7L;
  s.finI = 0.1L;
  s.finFV = 55;
  s.finPV = 12;
  // Both entries lie beyond the last group, which is 3 after truncation of 3.7, and must survive
  // the write-back.
  s.reg[19] = 19;
  s.nj[20] = 4;
  applyCashFlowEdits(s, cashFlowEditsOf(s));
  EXPECT_EQ(s.finN, 3);
  EXPECT_NEAR(s.finI, 0.1L, 1E-18L);
  EXPECT_EQ(s.finFV, 55);
  EXPECT_EQ(s.finPV, 12);
  EXPECT_EQ(s.reg[19], 19);
  EXPECT_EQ(s.nj[20], 4);
}

TEST(NumberFieldTest, RefusedTextComesBackAndTheValueStays) {
  MachineState s;
  NumberField f;
  f.reset(1.0L / 3);
  EXPECT_EQ(f.entryText(s), "0.333333333333333");
  // Left as it was entered: the value keeps its digits beyond the fifteenth.
  EXPECT_TRUE(f.leave(s, "0.333333333333333"));
  EXPECT_EQ(f.workingValue, 1.0L / 3);
  // A refusal sets the error flag and keeps the text for display, but the working value stays at
  // 1/3.
  EXPECT_FALSE(f.leave(s, "12abc"));
  EXPECT_TRUE(f.fieldInError);
  EXPECT_EQ(f.entryText(s), "12abc");
  EXPECT_EQ(f.workingValue, 1.0L / 3);
  // A refused text left again unchanged is still refused.
  EXPECT_FALSE(f.leave(s, "12abc"));
  EXPECT_TRUE(f.leave(s, "-0"));
  EXPECT_FALSE(f.fieldInError);
  // Negative zero compares equal to 0, so the sign bit has to be tested by itself. The accepted
  // entry also clears the earlier error flag.
  EXPECT_FALSE(std::signbit(f.workingValue));
  EXPECT_EQ(f.entryText(s), "0");
  // With a comma for decimals the field is entered in that form, which reads back the same.
  s.thousandsSep = '.';
  s.decimalSep = ',';
  f.reset(3.5L);
  EXPECT_EQ(f.entryText(s), "3,5");
  EXPECT_TRUE(f.leave(s, "3,5"));
  EXPECT_EQ(f.workingValue, 3.5L);
  f.reset(1.5E-20L);
  EXPECT_EQ(f.entryText(s), "1,5E-20");
  s.thousandsSep = ',';
  s.decimalSep = '.';
  EXPECT_EQ(displayFieldText(s, 1234.5L), " 1,234.50 ");
  EXPECT_EQ(rateFieldText(s, 10), " 10.00000 ");
  EXPECT_EQ(fieldErrorText(), "Error");
  // The field holds 22 characters, not bytes: a refused text of wide characters comes back whole.
  const std::string euros = "€€€€€€€€€€€€€€€€€€€€€€";
  // The text has 23 characters, and the entry comes back cut to the first 22. Each euro sign takes
  // three bytes in UTF-8, so a limit counted in bytes would cut much earlier.
  EXPECT_FALSE(f.leave(s, euros + "x"));
  EXPECT_EQ(f.entryText(s), euros);
}

}  // namespace
