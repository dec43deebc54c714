#include "dialogs/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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
  // No case expects 12345, so a text accepted as 0, such as the empty one, must really have
  // written v.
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

namespace {

// The texts of other programs in both conventions: a separator that cannot group thousands is a
// decimal point, so that no amount is scaled by a thousand or a hundred; where both readings fit,
// the user's comes first. A refused text is NaN. The editors differ only where a second decimal
// point ends their number.
struct ConventionCase {
  const char* text;
  bool brazilian;
  double pasted;
  double edited;
};

void PrintTo(const ConventionCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" in " << (c.brazilian ? "pt_BR" : "en_US");
}

constexpr double refused = std::numeric_limits<double>::quiet_NaN();

class TextsOfOtherPrograms : public ::testing::TestWithParam<ConventionCase> {};

TEST_P(TextsOfOtherPrograms, NeverScaleTheAmount) {
  const ConventionCase& c = GetParam();
  MachineState s;
  s.thousandsSep = c.brazilian ? '.' : ',';
  s.decimalSep = c.brazilian ? ',' : '.';
  s.currencySym = c.brazilian ? "R$" : "$";
  for (const bool editor : {false, true}) {
    const double expected = editor ? c.edited : c.pasted;
    Real v = 777;
    const bool ok = editor ? parseNumberText(s, c.text, v) : readNumberText(s, c.text, v);
    EXPECT_EQ(ok, !std::isnan(expected)) << (editor ? "editor" : "paste");
    // A refused text leaves the value alone.
    EXPECT_DOUBLE_EQ(static_cast<double>(v), ok ? expected : 777) << (editor ? "editor" : "paste");
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothConventions, TextsOfOtherPrograms,
    ::testing::Values(
        // A lone separator where it cannot group is the decimal point.
        ConventionCase{"0.5", true, 0.5, 0.5}, ConventionCase{"1234.56", true, 1234.56, 1234.56},
        ConventionCase{"12.34", true, 12.34, 12.34}, ConventionCase{"1.2345", true, 1.2345, 1.2345},
        ConventionCase{".5", true, 0.5, 0.5}, ConventionCase{"-0.001", true, -0.001, -0.001},
        ConventionCase{"0,250", false, 0.25, 0.25}, ConventionCase{"1.5E+20", true, 1.5e20, 1.5e20},
        ConventionCase{"0,5", false, 0.5, 0.5}, ConventionCase{"1234,56", false, 1234.56, 1234.56},
        ConventionCase{"1,5E3", false, 1500, 1500},
        // Groups of three are the user's thousands, ambiguous or not.
        ConventionCase{"1.234", true, 1234, 1234}, ConventionCase{"1.234,56", true, 1234.56, 1234.56},
        ConventionCase{"R$ 350.000,00", true, 350000, 350000},
        ConventionCase{"-1.234.567,5", true, -1234567.5, -1234567.5}, ConventionCase{"1,234", false, 1234, 1234},
        ConventionCase{"1.234", false, 1.234, 1.234}, ConventionCase{"$1,234,567.5", false, 1234567.5, 1234567.5},
        // Neither reading fits.
        ConventionCase{"12.34.5", true, refused, refused}, ConventionCase{"12,34,5", false, refused, refused},
        ConventionCase{"1.23,4", true, refused, refused}, ConventionCase{"1,234.5", true, refused, refused},
        ConventionCase{"1.234.56", true, refused, refused}, ConventionCase{"1,23.4", false, refused, refused},
        ConventionCase{"1,234.5,6", false, refused, refused}, ConventionCase{"1.2E3.4", true, refused, refused},
        // A second decimal point: refused by the paste, the end of the number in the editors.
        ConventionCase{"12.34.5", false, refused, 12.34}, ConventionCase{"1,2,3", true, refused, 1.2},
        ConventionCase{"1.234,5,6", true, refused, 1234.5}));

}  // namespace

TEST(ParseNumberTextLimits, NineE999IsAcceptedAndNegativeZeroIsPositive) {
  MachineState s;
  Real v = 0;
  ASSERT_TRUE(parseNumberText(s, "9E999", v));
  // 9E999 is beyond the range of a double, so the expected value comes from strtold and not from a
  // double literal.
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
  // The same 39 characters are refused here, so the two readers must not share the cut at 38.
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
  // Checked after a refusal too: with '.' and '#' the thousands separator is already stored when
  // the decimal one is refused, whereas '$' for thousands leaves both as they were.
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
