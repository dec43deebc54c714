#include "dialogs/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/machine_state.h"

namespace {

struct Case {
  const char* text;
  char thousands, decimal;
  bool ok;
  double value;
  const char* currency = "$";
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseNumberText : public ::testing::TestWithParam<Case> {};

TEST_P(ParseNumberText, ReadsTheUsersConventions) {
  const Case& c = GetParam();
  MachineState s;
  s.thousandsSep = c.thousands;
  s.decimalSep = c.decimal;
  s.currencySym = c.currency;
  Real v = 12345;
  EXPECT_EQ(parseNumberText(s, c.text, v), c.ok) << c.text;
  if (c.ok) {
    EXPECT_DOUBLE_EQ(static_cast<double>(v), c.value) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberText,
    ::testing::Values(Case{"1,234.50", ',', '.', true, 1234.5}, Case{"$ 100", ',', '.', true, 100},
                      Case{"3,5", '.', ',', true, 3.5}, Case{"12abc", ',', '.', false, 0},
                      Case{"1.2.3", ',', '.', true, 1.2}, Case{"E5", ',', '.', true, 0}, Case{"", ',', '.', true, 0},
                      Case{"1E1000", ',', '.', false, 0}, Case{"-1E1000", ',', '.', false, 0},
                      // A sign of several characters goes whole, and only whole.
                      Case{"R$ 1.234,56", '.', ',', true, 1234.56, "R$"}, Case{"-R$12", '.', ',', true, -12, "R$"},
                      Case{"R 12", '.', ',', false, 0, "R$"}, Case{"$12", '.', ',', false, 0, "R$"}));

}  // namespace

TEST(ParseNumberTextLimits, NineE999IsAcceptedAndNegativeZeroIsPositive) {
  MachineState s;
  Real v = 0;
  ASSERT_TRUE(parseNumberText(s, "9E999", v));
  EXPECT_EQ(v, std::strtold("9E999", nullptr));
  ASSERT_TRUE(parseNumberText(s, "-0", v));
  EXPECT_FALSE(std::signbit(v));
  // The clipboard's reading keeps the sign of zero.
  ASSERT_TRUE(readNumberText(s, "-0", v));
  EXPECT_TRUE(std::signbit(v));
}

TEST(ParseNumberTextLimits, OnlyThirtyEightCharactersAreRead) {
  MachineState s;
  Real v = 0;
  const std::string text = std::string(38, '1') + "x";  // the x lies beyond what is read
  ASSERT_TRUE(parseNumberText(s, text, v));
  EXPECT_FALSE(readNumberText(s, text, v));
}

TEST(FullPrecisionText, FifteenSignificantDigits) {
  EXPECT_EQ(fullPrecisionText(1.0L / 3.0L), "0.333333333333333");
  EXPECT_EQ(fullPrecisionText(1.5e20L), "1.5E+20");
  EXPECT_EQ(fullPrecisionText(0.0L), "0");
  EXPECT_EQ(fullPrecisionText(-2.5L), "-2.5");
}

struct SeparatorCase {
  const char* name;
  char thousands, decimal;
  bool changed;
  const char* text;  // the display's text after the change (when it was changed)
  char thousandsAfter, decimalAfter;
};

class ChangeSeparators : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(ChangeSeparators, RewritesTheDisplayInOnePass) {
  const SeparatorCase& c = GetParam();
  MachineState s;
  s.thousandsSep = ',';
  s.decimalSep = '.';
  std::string text = "-1,234,567.89";
  EXPECT_EQ(changeSeparators(s, c.thousands, c.decimal, text), c.changed);
  if (c.changed) {
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(s.thousandsSep, c.thousandsAfter);
  EXPECT_EQ(s.decimalSep, c.decimalAfter);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeSeparators,
                         ::testing::Values(SeparatorCase{"Brazilian", '.', ',', true, "-1.234.567,89", '.', ','},
                                           SeparatorCase{"Same", ',', '.', true, "-1,234,567.89", ',', '.'},
                                           SeparatorCase{"DecimalOnly", ',', ';', true, "-1,234,567;89", ',', ';'},
                                           SeparatorCase{"DecimalIsADollar", ' ', '$', true, "-1 234 567$89", ' ', '$'},
                                           SeparatorCase{"ThousandsDollarRefused", '$', ',', false, "", ',', '.'},
                                           SeparatorCase{"DecimalHashStopsAfterThousands", '.', '#', false, "", '.',
                                                         '.'}),
                         [](const auto& info) { return std::string(info.param.name); });
