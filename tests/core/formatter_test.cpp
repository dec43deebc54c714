/*
 * Checks how a Real becomes the text on the display. toDecimal18 gives the 18 significant digits
 * of a binary value, formatNumber lays a number out in fixed or scientific form, and showX applies
 * the format held in the state and limits X to the displayable range. The tests take these steps
 * one at a time, then press keys to cover the format changes. They also cover timing: drawing is
 * put off until the display is looked at, yet a pause or repaint must show the current number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/decimal_digits.h"
#include "engine/formatter.h"
#include "engine/headless_window.h"
#include "engine/key_tokens.h"

namespace {

struct DisplayCase {
  Real value;
  int sci;  // 0 fixed, 1 scientific
  int digits;
  const char* text;
  const char* exponent;  // as the display line shows it; "" when the field is hidden
};

// Shows value as X in the given format and returns the display line's parts.
void showValue(HeadlessWindow& w, Real value, int sci, int digits) {
  // Set directly in the state, since an infinity or a value like 0.1234e-9 in a chosen format is
  // awkward to reach by keys.
  w.state().stackX = value;
  w.state().sciMode = static_cast<int16_t>(sci);
  w.state().fixDigits = static_cast<int16_t>(digits);
  w.calculator().showX();
}

// The field is padded with blanks, "  005 " for instance, which gives "005" here. A shown field
// must hold a non-blank character, because substr throws when the search finds none.
std::string shownExponent(const DisplayControl& d) {
  if (!d.exponentShown()) return "";
  const std::string field = d.exponentField();
  const auto first = field.find_first_not_of(' ');
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

}  // namespace

TEST(Formatter, DisplayOfXInFixedAndScientificFormat) {
  const DisplayCase cases[] = {
      {0, 0, 2, " 0.00", ""},
      {1234.5L, 0, 2, " 1,234.50", ""},
      {-0.5L, 0, 2, "-0.50", ""},
      {9.996L, 0, 2, " 10.00", ""},
      {9.6L, 0, 0, " 10.", ""},
      {0.005L, 0, 2, " 0.005", ""},
      {0.6L, 0, 0, " 0.6", ""},
      {123456789, 0, 2, " 123,456,789.00", ""},
      {999999999.994L, 0, 2, " 999,999,999.99", ""},
      {1234567890, 0, 2, " 1.23", "009"},
      {0.000000001234L, 0, 4, " 0.000000001", ""},
      {0.0000000001234L, 0, 4, " 1.2340", "-010"},
      {-1234567890123.0L, 0, 3, "-1.235", "012"},
      {123456789.123456789L, 0, 9, " 123,456,789.123457000", ""},
      // A rounding carry into the other form shows the digits of that form.
      {999999999.999L, 0, 2, " 1.00", "009"},
      {9.9999e-10L, 0, 2, " 0.000000001", ""},
      {0.09999L, 1, 2, " 0.10", "000"},
      // Exact ties round to the even digit.
      {0.125L, 0, 2, " 0.12", ""},
      {0.375L, 0, 2, " 0.38", ""},
      {2.5L, 0, 0, " 2.", ""},
      // A decimal typed as a tie is one, although its binary value lies just below it.
      {2.675L, 0, 2, " 2.68", ""},
      {1.15L, 0, 1, " 1.2", ""},
      {0.95L, 0, 1, " 1.0", ""},
      {0.285L, 0, 2, " 0.28", ""},
      {3.5L, 0, 0, " 4.", ""},
      {12345, 1, 2, " 1.23", "004"},
      {5, 1, 2, " 5.00", "000"},
      {0.5L, 1, 2, " 0.50", "000"},
      {0.05L, 1, 2, " 5.00", "-002"},
      {9.999L, 1, 2, " 1.00", "001"},
      {-123456, 1, 4, "-1.2346", "005"},
      {1e999L, 0, 2, " 1.00", "999"},
      {1e-999L, 0, 2, " 1.00", "-999"},
      {1e1000L, 0, 2, " 9.999999999", "999"},
      {1e1000L, 1, 5, " 9.999999999", "999"},
      {-1e-1000L, 0, 2, "-9.999999999", "-999"},
      {9.9999e999L, 0, 2, " 9.999999999", "999"},
      {std::numeric_limits<Real>::infinity(), 0, 2, " 9.999999999", "999"},
      {-std::numeric_limits<Real>::infinity(), 1, 2, "-9.999999999", "999"},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << static_cast<double>(c.value) << (c.sci ? " sci " : " fix ")
                                    << c.digits);
    // showX may replace X, so each case gets its own window.
    HeadlessWindow w;
    showValue(w, c.value, c.sci, c.digits);
    EXPECT_EQ(w.display().text(), c.text);
    EXPECT_EQ(shownExponent(w.display()), c.exponent);
  }
}

// Showing X can change it: a magnitude past either end of the range is replaced by the limit with
// its sign kept, and later calculations go on from that. The parts carry the sign in text only;
// integerPart is "9" for the negative limit.
TEST(Formatter, ShowXKeepsTheLimitValueInX) {
  HeadlessWindow w;
  showValue(w, 1e1000L, 0, 2);
  EXPECT_EQ(w.state().stackX, 9.999999999e999L);
  showValue(w, -1e-1000L, 0, 2);
  EXPECT_EQ(w.state().stackX, -9.999999999e-999L);
  showValue(w, 1e999L, 0, 2);  // within the range: untouched
  EXPECT_EQ(w.state().stackX, 1e999L);

  FormattedNumber parts;
  w.state().stackX = -1e2000L;
  showX(w.calculator(), &parts);
  EXPECT_STREQ(parts.text, "-9.999999999");
  EXPECT_STREQ(parts.integerPart, "9");
  EXPECT_STREQ(parts.fraction, "999999999");
  EXPECT_STREQ(parts.exponent, "999");
}

TEST(Formatter, UserSeparators) {
  HeadlessWindow w;
  w.state().thousandsSep = '.';
  w.state().decimalSep = ',';
  showValue(w, 1234.5L, 0, 2);
  EXPECT_EQ(w.display().text(), " 1.234,50");
  showValue(w, 12345, 1, 2);  // scientific form never groups
  EXPECT_EQ(w.display().text(), " 1,23");
  // A null separator turns grouping off and leaves the decimal separator in use.
  w.state().thousandsSep = '\0';
  showValue(w, 1234567.5L, 0, 1);
  EXPECT_EQ(w.display().text(), " 1234567,5");
}

TEST(Formatter, PartsOfTheResult) {
  // The 9 is the number of integer digits allowed before the exponent form takes over, the 2 is
  // the decimals, and the pair is thousands separator, then decimal separator.
  const FormattedNumber r = formatNumber(-1234567.891L, 9, 2, {',', '.'});
  EXPECT_STREQ(r.text, "-1,234,567.89");
  EXPECT_STREQ(r.integerPart, "1,234,567");
  EXPECT_STREQ(r.fraction, "89");
  EXPECT_FALSE(r.hasExponent());

  const FormattedNumber s = formatNumber(6.02e23L, 9, 3, {',', '.'});
  EXPECT_STREQ(s.text, " 6.020");
  EXPECT_STREQ(s.integerPart, "6");
  EXPECT_STREQ(s.fraction, "020");
  // The exponent is plain here, "23"; padding to three digits appears only on the display line.
  EXPECT_STREQ(s.exponent, "23");
}

// 1/3 gives 18 threes, then zeros up to the 29 decimals asked for. 1234/3 has three integer
// digits, so 12 decimals are real and the remaining 8 of the 20 are zeros.
TEST(Formatter, DigitsBeyondThe18thAreZeros) {
  EXPECT_STREQ(formatNumber(1.0L / 3, 9, 29, {',', '.'}).text, " 0.33333333333333333300000000000");
  EXPECT_STREQ(formatNumber(2.0L / 3, 9, 9, {',', '.'}).text, " 0.666666667");
  // With integer digits at most 15 significant digits.
  EXPECT_STREQ(formatNumber(1234.0L / 3, 9, 20, {',', '.'}).text, " 411.33333333333300000000");
}

// A tie at the 19th digit goes to the even 18th digit; a carry makes a new leading digit.
TEST(Formatter, TiesAtThe19thDigitGoToTheEvenDigit) {
  // These values are below 2^64, so the 64-bit mantissa holds them exactly and the ties are true
  // ones. In 1000000000000000015 the 18th digit is 1, odd, so the final 5 rounds it up to 2; with
  // 025 the 2 is even and stays. 9999999999999999995 carries through all the nines and raises the
  // exponent to 19.
  const struct {
    Real value;
    const char* text;
    const char* exponent;
  } cases[] = {
      {1000000000000000005.0L, " 1.00000000000000000000000000000", "18"},
      {1000000000000000015.0L, " 1.00000000000000002000000000000", "18"},
      {1000000000000000025.0L, " 1.00000000000000002000000000000", "18"},
      {1000000000000000026.0L, " 1.00000000000000003000000000000", "18"},
      {9999999999999999995.0L, " 1.00000000000000000000000000000", "19"},
      {9999999999999999994.0L, " 9.99999999999999999000000000000", "18"},
  };
  for (const auto& c : cases) {
    const FormattedNumber r = formatNumber(c.value, 1, 29, {',', '.'});
    EXPECT_STREQ(r.text, c.text) << static_cast<double>(c.value);
    EXPECT_STREQ(r.exponent, c.exponent);
  }
}

// The 18 digits are worked out from the binary value; they agree with the C library's correctly
// rounded conversion for values of every kind.
TEST(Formatter, EighteenDigitsAgreeWithTheCLibrary) {
  using Maker = Real (*)(std::mt19937_64&);
  const struct {
    const char* kind;
    Maker make;
  } kinds[] = {
      {"any finite value",
       [](std::mt19937_64& r) {
         // The top mantissa bit is stored explicitly in this format and must be set for a normal
         // number.
         const uint64_t m = r() | (uint64_t{1} << 63);
         // The remainder is at most 0x7FFE, which leaves out 0x7FFF, the exponent of infinities
         // and NaNs, and keeps the sign bit clear.
         const auto se = static_cast<uint16_t>(r() % 0x7FFF);
         unsigned char b[sizeof(Real)] = {};
         std::memcpy(b, &m, 8);
         std::memcpy(b + 8, &se, 2);
         Real x;
         std::memcpy(&x, b, sizeof x);
         return x;
       }},
      {"subnormal", [](std::mt19937_64& r) { return std::ldexp(static_cast<Real>(r() >> (1 + r() % 63)), -16445); }},
      {"everyday magnitude",
       [](std::mt19937_64& r) {
         return std::ldexp(static_cast<Real>(r() | (uint64_t{1} << 63)), int(r() % 300) - 200);
       }},
      {"short decimal",
       [](std::mt19937_64& r) { return static_cast<Real>(r() % 100000000) / std::pow(10.0L, int(r() % 14)); }},
      {"binary fraction", [](std::mt19937_64& r) { return static_cast<Real>(r() % 2000000) / (1 << (r() % 12)); }},
      {"just below a power of ten",
       [](std::mt19937_64& r) {
         // Factors from 1 down to about 1 - 1e-16 put long runs of nines in the digits, where
         // rounding is likely to carry into a new leading digit.
         return std::pow(10.0L, int(r() % 60) - 30) * (1 - static_cast<Real>(r() % 1000) * 1e-19L);
       }},
      {"integer ending in 5", [](std::mt19937_64& r) { return static_cast<Real>((r() >> (r() % 60)) / 10 * 10 + 5); }},
  };
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 rng(1816);
  for (const auto& k : kinds) {
    for (int i = 0; i < 3000; ++i) {
      const Real x = std::fabs(k.make(rng));
      // The library prints zero as 18 zeros, which no integer converted by to_string can match.
      if (x == 0) continue;
      char text[64];
      // One digit before the point and 17 after it make the 18 to compare.
      std::snprintf(text, sizeof text, "%.17Le", x);
      std::string digits;
      const char* p = text;
      for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
      const Decimal18 d = toDecimal18(x);
      ASSERT_EQ(std::to_string(d.digits), digits) << k.kind << " " << text;
      // The loop stopped at the 'e', so atoi reads the signed exponent after it. The point counts
      // digits before the decimal point, one more than the exponent: 1234.5 prints as 1.2345e+03
      // and has its point at 4.
      ASSERT_EQ(d.point, std::atoi(p + 1) + 1) << k.kind << " " << text;
    }
  }
}

// Each row breaks one rule: decimals within 0 to 29, an integer limit that is neither negative nor
// above 44, and a finite value. Accepted numbers start with a blank or a minus, so an empty text
// marks a refusal.
TEST(Formatter, OutOfRangeArgumentsGiveEmptyResults) {
  const struct {
    Real value;
    int a, b;
  } bad[] = {{1, 9, -1},
             {1, -1, 2},
             {1, 9, 30},
             {1, 45, 2},
             {std::numeric_limits<Real>::quiet_NaN(), 9, 2},
             {std::numeric_limits<Real>::infinity(), 9, 2}};
  for (const auto& c : bad) {
    const FormattedNumber r = formatNumber(c.value, c.a, c.b, {',', '.'});
    EXPECT_STREQ(r.text, "") << c.a << " " << c.b;
    EXPECT_STREQ(r.integerPart, "");
    EXPECT_STREQ(r.fraction, "");
    EXPECT_STREQ(r.exponent, "");
  }
}

TEST(Formatter, LongestResultsFitTheirBuffers) {
  // The widest accepted arguments: 44 integer digits, 29 decimals.
  const FormattedNumber big = formatNumber(1.23456789e43L, 44, 29, {',', '.'});
  // Fifteen significant digits and 29 zeros fill the 44 integer places. They stay ungrouped
  // because groupThousands leaves 20 characters or more unchanged.
  EXPECT_EQ(std::string(big.text), " 123456789000000" + std::string(29, '0') + "." + std::string(29, '0'));
  const FormattedNumber tiny = formatNumber(1e-43L, 44, 0, {',', '.'});
  // No decimals are asked for, yet the text grows to 43 of them to reach the first significant
  // digit.
  EXPECT_EQ(std::string(tiny.text), " 0." + std::string(42, '0') + "1");
  const FormattedNumber smallest = formatNumber(std::numeric_limits<Real>::denorm_min(), 9, 29, {',', '.'});
  EXPECT_STREQ(smallest.exponent, "-4951");
  const FormattedNumber largest = formatNumber(-std::numeric_limits<Real>::max(), 9, 29, {',', '.'});
  EXPECT_STREQ(largest.exponent, "4932");
  EXPECT_EQ(largest.text[0], '-');
}

// Groups count from the right, so 1234567 splits into 1, 234 and 567, and a full leading group
// such as 123 gets no separator before it. The longest grouped input, 19 digits, grows to 25
// characters.
TEST(Formatter, GroupThousands) {
  const struct {
    const char* digits;
    const char* grouped;
  } cases[] = {
      {"", ""},
      {"1", "1"},
      {"123", "123"},
      {"1234", "1,234"},
      {"123456", "123,456"},
      {"1234567", "1,234,567"},
      {"1234567890123456789", "1,234,567,890,123,456,789"},
      {"12345678901234567890", "12345678901234567890"},  // 20 characters or more: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(groupThousands(c.digits, ','), c.grouped) << c.digits;
  EXPECT_EQ(groupThousands("1234567", '.'), "1.234.567");
  EXPECT_EQ(groupThousands("1234567", '\0'), "1234567");
}

namespace {

// Records what the display showed while the engine paused.
class PauseRecorder : public HeadlessWindow {
 public:
  void pause(int milliseconds, bool pump) override {
    // Read before the base class takes over, while the paused content is still on the display.
    shownDuringPause = display().text();
    exponentDuringPause = display().exponentShown();
    pumped = pump;
    HeadlessWindow::pause(milliseconds, pump);
  }
  std::string shownDuringPause;
  // Starts at the value the test rejects, as pumped does, so a pause that never happens fails the
  // checks.
  bool exponentDuringPause = true;
  bool pumped = false;
};

}  // namespace

// The digits are those of the number with 12 decimals, without sign or point: 1234.5678 gives 1234
// and 567800000000, 16 characters. For 6.02e23 the mantissa 6.020000000000 is used and the
// exponent is hidden.
TEST(Formatter, PrefixShowsAllDigitsForASecond) {
  const struct {
    Real x;
    const char* shown;
  } cases[] = {
      {1234.5678L, "1234567800000000"}, {-5, "5000000000000"},       {0, "0000000000000"},
      {0.000123L, "0000123000000"},     {6.02e23L, "6020000000000"},
  };
  for (const auto& c : cases) {
    PauseRecorder w;
    w.state().entryState = Idle;
    w.state().stackX = c.x;
    // Off beforehand, so the 1 expected below must come from the key.
    w.state().stackLift = 0;
    ASSERT_TRUE(w.run("PREFIX"));
    EXPECT_EQ(w.shownDuringPause, c.shown) << static_cast<double>(c.x);
    EXPECT_FALSE(w.exponentDuringPause);
    EXPECT_TRUE(w.pumped);
    ASSERT_EQ(w.pauses.size(), 1u);
    EXPECT_EQ(w.pauses[0], 1000);
    EXPECT_EQ(w.state().stackLift, 1);
    EXPECT_EQ(w.state().stackX, c.x);
  }
  PauseRecorder w;
  ASSERT_TRUE(w.run("1234.5678 PREFIX"));
  EXPECT_EQ(w.displayLine(), " 1,234.57");  // X again after the pause
}

TEST(Formatter, FixAndSciKeys) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("1234.5678 f 4"));
  EXPECT_EQ(w.displayLine(), " 1,234.5678");
  EXPECT_EQ(w.state().fixDigits, 4);
  // SCI has no digit of its own and takes over the 4 from the fixed format, whereas FIX0 brings
  // its own count and leaves scientific mode.
  ASSERT_TRUE(w.run("SCI"));
  EXPECT_EQ(w.displayLine(), " 1.2346  003");
  EXPECT_EQ(w.state().sciMode, 1);
  EXPECT_EQ(w.state().fixDigits, 4);
  EXPECT_EQ(w.state().stackLift, 1);
  ASSERT_TRUE(w.run("FIX0"));
  EXPECT_EQ(w.displayLine(), " 1,235.");
  EXPECT_EQ(w.state().sciMode, 0);
  EXPECT_EQ(w.state().entryState, Idle);
}

// Had the entry stayed open, 7 would have made 127; had the lift been switched off, 12 would not
// be in Y. The 7 is still being keyed, so the three decimals do not show yet.
TEST(Formatter, FixDuringEntryEndsItWithoutTouchingTheLift) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("1 2 f 3 7"));  // f 3 ends the entry; 7 starts a new number and lifts 12
  EXPECT_EQ(w.state().stackX, 7);
  EXPECT_EQ(w.state().stackY, 12);
  EXPECT_EQ(w.state().fixDigits, 3);
  EXPECT_EQ(w.displayLine(), " 7.");
}

namespace {

// Keeps the display as drawn, without flushing, whenever the window paints without asking.
class DrawnDisplayRecorder : public HeadlessWindow {
 public:
  void pause(int milliseconds, bool pump) override {
    // drawnDisplay is read instead of display so that a drawing still owed is not made good by the
    // test itself. The bar separates text from exponent field, so a hidden exponent leaves nothing
    // after it.
    drawn.push_back(drawnDisplay().text() + "|" + drawnDisplay().exponentField());
    HeadlessWindow::pause(milliseconds, pump);
  }
  void repaintDisplay() override { drawn.push_back(drawnDisplay().text() + "|" + drawnDisplay().exponentField()); }
  std::vector<std::string> drawn;
};

}  // namespace

// X and the number being keyed are drawn only when the display is looked at: looking after every
// key, or only at the end, shows the same; and what a pause or an immediate repaint puts on the
// screen is the display of that moment, not an older one.
TEST(Formatter, DisplayDrawnWhenLookedAtIsNeverStale) {
  // The repeated squaring of 9E99 depends on the limit being applied at each step. Left alone, the
  // sixth squaring would reach about 1e6397 and overflow a Real; a limited X squares to about
  // 1e2000, which fits and is limited again. In the first program case, 1 plus 5 is 6 at the
  // pause, and times 7 gives the final 42.
  const struct {
    const char* keys;
    const char* line;
    std::vector<std::string> drawn;  // at each pause and immediate repaint, in order
  } cases[] = {
      {"1234.5", " 1,234.5", {}},
      {"1 EEX 23 BS", " 1.  002", {}},  // the exponent changes alone after the owed entry
      {"2 ENTER 3 + FIX4", " 5.0000", {}},
      {"12345 SCI", " 1.23  004", {}},
      {"1 EEX 99 ENTER x ENTER x ENTER x 10 x", " 1.00  793", {}},
      {"9 EEX 99 ENTER x ENTER x ENTER x ENTER x ENTER x ENTER x ENTER x ENTER x ENTER x ENTER x SCI",
       " 9.999999999  999",
       {}},  // beyond the limit: X is replaced when shown, at once
      {"0 1/x", "ERROR: Divisão por Zero", {}},
      {"1 2 PSE", " 12.00", {" 12.|"}},  // the pause shows the number still being keyed
      {"1 EEX 5 PSE", " 100,000.00", {" 1.|  005 "}},
      {"1234.5678 PREFIX", " 1,234.57", {"1234567800000000|", "1234567800000000|"}},
      {"P/R 5 + PSE 7 x R/S P/R 1 R/S", " 42.00", {" 6.00|", " 6.00|"}},
      {"P/R 2 x PSE SCI PSE R/S P/R 3 R/S", " 6.00  000", {" 6.00|", " 6.00|", " 6.00|  000 ", " 6.00|  000 "}},
      {"1.5 STO 1 2 RCL 1", " 1.50", {}},
      {"1 2 STO", " 12.", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // This window is not looked at until all keys are done, so what it records was drawn by the
    // engine's own pauses and repaints.
    DrawnDisplayRecorder late;
    ASSERT_TRUE(late.run(c.keys));
    EXPECT_EQ(late.displayLine(), c.line);
    EXPECT_EQ(late.drawn, c.drawn);
    HeadlessWindow eager;
    for (const std::string& token : splitTokens(c.keys)) {
      // Feeding one token at a time lets the display be read in between. The text is discarded;
      // the reading matters because it forces the drawing that the other window puts off.
      ASSERT_TRUE(eager.run(token));
      (void)eager.displayLine();
    }
    EXPECT_EQ(eager.displayLine(), c.line);
  }
}
