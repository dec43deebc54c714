/*
 * Checks the texts that the stack, financial and statistics viewers make from a machine state. The
 * tests fill a MachineState by hand, call the text functions without any window and compare the
 * strings exactly, including the sign column and trailing spaces.
 */
#include <gtest/gtest.h>

#include "dialogs/viewer_texts.h"
#include "engine/machine_state.h"

namespace {

struct StackCase {
  const char* name;
  Real value;
  int sci;
  int digits;
  int fieldChars;
  const char* text;
};

class StackFieldText : public testing::TestWithParam<StackCase> {};

// The fixed form while it fits the field, whatever the display's form; the scientific form
// field by field when it does not. The exponent is the formatter's text (no padding).
TEST_P(StackFieldText, FixedWhereItFitsElseScientific) {
  const StackCase& c = GetParam();
  MachineState s;
  s.sciMode = static_cast<int16_t>(c.sci);
  s.fixDigits = static_cast<int16_t>(c.digits);
  EXPECT_EQ(stackFieldText(s, c.value, c.fieldChars), c.text);
}

// The sign column and the trailing space count towards the width: 123,456,789.50 is 14 characters
// and needs a field of 16, so 15 turns it scientific. The small negative value would fit in fixed
// form but show no digit other than zero, and it is expected in scientific form as well.
const StackCase stackCases[] = {
    {"fits", 1234.5L, 0, 2, 14, " 1,234.50 "},
    {"exactly_fits", 123456789.5L, 0, 2, 16, " 123,456,789.50 "},
    {"one_too_long", 123456789.5L, 0, 2, 15, " 1.23 8 "},
    {"many_decimals", 98765.4321L, 0, 9, 14, " 9.876543210 4 "},
    {"negative_small", -0.000000000125L, 0, 2, 14, "-1.25 -10 "},
    {"sci_display_keeps_fixed", 1234.5L, 1, 2, 14, " 1,234.50 "},
    {"beyond_fixed_range", 1.5E20L, 0, 2, 30, " 1.50 20 "},
};
// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Viewers, StackFieldText, testing::ValuesIn(stackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewerTexts, StackFieldsFallBackOneByOne) {
  MachineState s;
  s.stackX = 3;
  s.stackY = 5;
  s.stackZ = 123456789.5L;
  s.lastX = -2;
  // The order is X, Y, Z, T, LAST X. At width 15 just Z is too long, and its neighbours keep the
  // fixed form.
  const auto t = stackViewerTexts(s, 15);
  EXPECT_EQ(t[0], " 3.00 ");
  EXPECT_EQ(t[1], " 5.00 ");
  EXPECT_EQ(t[2], " 1.23 8 ");
  EXPECT_EQ(t[3], " 0.00 ");
  EXPECT_EQ(t[4], "-2.00 ");
}

TEST(ViewerTexts, FinancialRegistersFollowTheDisplay) {
  MachineState s;
  s.finN = 360;
  s.finI = 0.01L;
  s.finPV = 100000;
  s.finPMT = -1028.61L;
  const auto fixed = financialViewerTexts(s);
  EXPECT_EQ(fixed[0], " 360.00 ");
  // The register holds the fraction 0.01 and the text shows it as a percentage.
  EXPECT_EQ(fixed[1], " 1.00 % ");
  EXPECT_EQ(fixed[2], " 100,000.00 ");
  EXPECT_EQ(fixed[3], "-1,028.61 ");
  EXPECT_EQ(fixed[4], " 0.00 ");
  EXPECT_EQ(fixed[5], "END ");
  s.sciMode = 1;
  s.beginMode = 1;
  const auto sci = financialViewerTexts(s);
  EXPECT_EQ(sci[0], " 3.60 2");
  EXPECT_EQ(sci[1], " 1.00 000% ");
  EXPECT_EQ(sci[5], "BEGIN ");
}

TEST(ViewerTexts, StatisticsShowTheSummationRegisters) {
  MachineState s;
  // Ten times the index gives each register a value of its own, so a shifted register shows up.
  // The first text comes from register 1, not 0.
  for (int i = 0; i < 20; ++i) s.reg[i] = i * 10;
  const auto t = statisticsViewerTexts(s);
  EXPECT_EQ(t[0], " 10.00  ");
  EXPECT_EQ(t[5], " 60.00  ");
  s.sciMode = 1;
  EXPECT_EQ(statisticsViewerTexts(s)[1], " 2.00 1 ");
}

}  // namespace
