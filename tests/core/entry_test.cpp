#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/entry.h"
#include "engine/headless_window.h"

namespace {

struct EntryCase {
  const char* keys;
  const char* line;  // the display line after the keys
  Real x;
  int beeps;
};

// Runs the keys on a fresh calculator: the number is still being keyed and shows as expected.
void expectEntry(const EntryCase& c) {
  SCOPED_TRACE(c.keys);
  HeadlessWindow w;
  ASSERT_TRUE(w.run(c.keys));
  EXPECT_EQ(w.displayLine(), c.line);
  EXPECT_EQ(w.state().stackX, c.x);
  EXPECT_EQ(w.beeps, c.beeps);
  EXPECT_EQ(w.state().entryState, DigitEntry);
  EXPECT_EQ(w.state().prefix, 0);
}

}  // namespace

TEST(Entry, KeyedNumbersShowAsTypedAndSetX) {
  const EntryCase cases[] = {
      {"1 2 3 4 . 5", " 1,234.5", 1234.5L, 0},
      {".", " 0.", 0, 0},
      {"EEX", " 1.  000", 1, 0},
      {"1 2", " 12.", 12, 0},
      {"0 0 7", " 007.", 7, 0},
      {"1 . 5 0 0", " 1.500", 1.5L, 0},
      {"1 . 2 .", " 1.2", 1.2L, 0},  // a second point is ignored
      {"1 EEX 5 CHS", " 1.  -005", 1e-5L, 0},
      {"1 EEX 5 CHS CHS", " 1.  005", 1e5L, 0},
      {"2 . 5 EEX 3", " 2.5  003", 2500, 0},
      {"1 2 EEX", " 12.  000", 12, 0},  // no exponent digits yet: the value is unchanged
      {". CHS 5", " 0.5", 0.5L, 0},     // CHS on a zero does nothing
      {"5 CHS", "-5.", -5, 0},
      {"5 CHS 1", "-51.", -51, 0},
      {"1 2 3 4 5 6 7 8 9 0 1 2 3", " 123,456,789,012.", 123456789012.0L, 1},
      {". 1 2 3 4 5 6 7 8 9 0 1 2 3", " 0.123456789012", 0.123456789012L, 1},
      // EEX alone already holds one exponent digit, the zero.
      {"EEX 1 2 3 4", " 1.  123", 1e123L, 1},
      {"1 2 EEX 1 2 3 4 5", " 12.  1234", 12e1234L, 1},
      {"1 EEX 2 CHS EEX 3", " 1.  023", 1e23L, 0},  // EEX again makes the exponent positive
  };
  for (const EntryCase& c : cases) expectEntry(c);
}

TEST(Entry, UserSeparatorsOnlyChangeTheDisplay) {
  HeadlessWindow w;
  w.state().thousandsSep = '.';
  w.state().decimalSep = ',';
  ASSERT_TRUE(w.run("1 2 3 4 . 5"));
  EXPECT_EQ(w.displayLine(), " 1.234,5");
  EXPECT_EQ(w.state().stackX, 1234.5L);
  w.state().thousandsSep = '\0';
  ASSERT_TRUE(w.run("6"));
  EXPECT_EQ(w.displayLine(), " 1234,56");
}

TEST(Entry, ExponentBeyondTheRangeOfAReal) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("9 EEX 9 9 9 9"));
  EXPECT_EQ(w.displayLine(), " 9.  9999");  // shown as typed
  EXPECT_TRUE(std::isinf(w.state().stackX));
  ASSERT_TRUE(w.run("CHS ENTER"));  // CHS went to the exponent: 9E-9999 is a zero
  EXPECT_EQ(w.state().stackX, 0);

  HeadlessWindow big;
  ASSERT_TRUE(big.run("9 CHS EEX 9 9 9 9 ENTER"));
  EXPECT_EQ(big.displayLine(), "-9.999999999  999");  // the display limits it
  EXPECT_EQ(big.state().stackX, -9.999999999e999L);
}

TEST(Entry, StartingANumberLiftsOnlyWhenTheLiftIsEnabled) {
  for (const char* start : {"7", ".", "EEX"}) {
    for (int16_t lift : {0, 1}) {
      SCOPED_TRACE(testing::Message() << start << " lift " << lift);
      HeadlessWindow w;
      w.state().entryState = Idle;
      w.state().stackX = 3;
      w.state().stackY = 2;
      w.state().stackLift = lift;
      ASSERT_TRUE(w.run(start));
      EXPECT_EQ(w.state().stackY, lift ? 3 : 2);
      EXPECT_EQ(w.state().stackZ, lift ? 2 : 0);
      EXPECT_EQ(w.state().stackLift, start[0] == '7' ? 1 : 0);  // digits enable it, the start disables it
    }
  }
}

TEST(Entry, ChangeSignOutsideAnEntry) {
  HeadlessWindow w;
  w.state().entryState = Idle;
  w.state().stackX = 5;
  w.state().stackLift = 0;
  ASSERT_TRUE(w.run("CHS"));
  EXPECT_EQ(w.state().stackX, -5);
  EXPECT_EQ(w.displayLine(), "-5.00");
  EXPECT_EQ(w.state().stackLift, 0);  // CHS leaves the lift alone
  ASSERT_TRUE(w.run("f CHS"));        // also after f
  EXPECT_EQ(w.state().stackX, 5);
  w.state().stackX = 0;
  ASSERT_TRUE(w.run("CHS"));
  EXPECT_FALSE(std::signbit(w.state().stackX));
}

TEST(Entry, EexStartsAFreshMantissaAfterAnEntryWithAPoint) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("1 . 2 5 ENTER EEX"));
  EXPECT_EQ(w.displayLine(), " 1.  000");
  ASSERT_TRUE(w.run("BS"));
  EXPECT_EQ(w.displayLine(), " 1.");
}

TEST(Entry, EntryValueReadsThePointWhateverTheSeparators) {
  MachineState s;
  s.decimalSep = ',';
  s.intDigits = "12";
  s.fracDigits = "75";
  s.mantSign = '-';
  EXPECT_EQ(entryValue(s), -12.75L);
  s.exponentEntry = 1;
  s.expSign = '-';
  s.expDigits.assign(1, '2');
  EXPECT_EQ(entryValue(s), -0.1275L);
  s.expDigits.clear();  // "E" without digits adds nothing
  EXPECT_EQ(entryValue(s), -12.75L);
}

// The typed digits read as the nearest Real, exactly as the C++ library reads the typed text:
// random entries of every length, with and without an exponent, zeros and signs.
TEST(Entry, EntryValueIsTheNearestRealToTheTypedText) {
  std::mt19937_64 rng(1612);
  auto digits = [&](std::size_t limit, bool manyZeros) {
    std::string t(rng() % (limit + 1), '0');
    for (char& c : t)
      if (!manyZeros || rng() % 3 == 0) c = static_cast<char>('0' + rng() % 10);
    return t;
  };
  for (int i = 0; i < 20000; ++i) {
    MachineState s;
    const bool manyZeros = rng() % 4 == 0;
    s.intDigits = digits(12, manyZeros);
    s.fracDigits = digits(12, manyZeros);
    s.mantSign = rng() % 2 ? '-' : ' ';
    s.exponentEntry = static_cast<int16_t>(rng() % 2);
    s.expSign = rng() % 2 ? '-' : ' ';
    s.expDigits = rng() % 8 == 0 ? digits(4, false) : std::to_string(rng() % 40);
    std::string text = (s.mantSign == '-' ? "-" : "") + s.intDigits.str() + "." + s.fracDigits.str();
    if (s.exponentEntry == 1) text += "E" + std::string(s.expSign == '-' ? "-" : "") + s.expDigits.str();
    Real expected = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
      expected = s.expSign == '-' ? 0 : (s.mantSign == '-' ? -1 : 1) * std::numeric_limits<Real>::infinity();
    else if (ec != std::errc() || expected == 0)
      expected = 0;
    const Real got = entryValue(s);
    ASSERT_EQ(std::memcmp(&got, &expected, 10), 0) << text;
  }
}

TEST(Entry, BackspaceShortensTheNumber) {
  const EntryCase cases[] = {
      {"1 2 3 BS", " 12.", 12, 0},
      {"1 2 . 5 BS", " 12.", 12, 0},
      {"1 2 . 5 BS 3", " 123.", 123, 0},  // the fraction is gone: digits go to the integer part
      {"1 2 . 5 6 BS", " 12.5", 12.5L, 0},
      {"1 2 . 5 6 BS 7", " 12.57", 12.57L, 0},
      {"1 EEX 2 3 BS", " 1.  002", 100, 0},
      {"1 EEX 2 BS", " 1.", 1, 0},
      {"EEX 2 BS", " 1.  000", 1, 0},
      {"1 2 EEX 3 CHS BS", " 12.", 12, 0},
      {"1 2 EEX 3 CHS BS 4", " 124.", 124, 0},  // the sign of the exponent went with it
      {"1 2 3 4 BS", " 123.", 123, 0},
      {"1 2 f BS", " 1.", 1, 0},  // the prefix goes too
  };
  for (const EntryCase& c : cases) expectEntry(c);
}

TEST(Entry, BackspaceOfTheLastDigitClearsXAsCLxDoes) {
  for (const char* keys : {"1 2 BS BS", "5 CHS BS", ". BS BS", "EEX BS BS"}) {
    SCOPED_TRACE(keys);
    HeadlessWindow w;
    w.state().stackY = 8;
    ASSERT_TRUE(w.run(keys));
    EXPECT_EQ(w.state().stackX, 0);
    EXPECT_EQ(w.state().entryState, Idle);
    EXPECT_EQ(w.state().stackLift, 0);
    EXPECT_EQ(w.displayLine(), " 0.00");
    const Real y = w.state().stackY, z = w.state().stackZ;
    ASSERT_TRUE(w.run("7"));  // the next number replaces the zero
    EXPECT_EQ(w.state().stackX, 7);
    EXPECT_EQ(w.state().stackY, y);
    EXPECT_EQ(w.state().stackZ, z);
  }
}

TEST(Entry, BackspaceOutsideAnEntry) {
  for (int16_t state : {Idle, PowerOn}) {
    HeadlessWindow w;  // no entry: clears X as CLx does
    w.state().entryState = state;
    w.state().stackX = 4;
    w.calculator().backspaceKey();
    EXPECT_EQ(w.state().stackX, 0);
    EXPECT_EQ(w.state().stackLift, 0);
    EXPECT_EQ(w.displayLine(), " 0.00");
  }
  {
    HeadlessWindow w;  // an error shown: only cleared
    w.state().entryState = ErrorShown;
    w.state().stackX = 4;
    w.calculator().backspaceKey();
    EXPECT_EQ(w.state().entryState, Idle);
    EXPECT_EQ(w.state().stackX, 4);
    EXPECT_EQ(w.displayLine(), " 4.00");
  }
  {
    HeadlessWindow w;  // a running program: stopped
    w.state().entryState = Idle;
    w.state().runState = run::running;
    w.state().stackX = 4;
    w.calculator().backspaceKey();
    EXPECT_EQ(w.state().runState, run::stopped);
    EXPECT_EQ(w.state().stackX, 4);
  }
  {
    HeadlessWindow w;  // STO pending: only the prefix goes
    ASSERT_TRUE(w.run("4 STO g BS"));
    EXPECT_EQ(w.state().entryState, StoPending);
    EXPECT_EQ(w.state().prefix, 0);
    EXPECT_EQ(w.state().annunciators & (ann::f | ann::g), 0);
    EXPECT_EQ(w.state().stackX, 4);
  }
}
