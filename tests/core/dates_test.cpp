/*
 * Tests calendar arithmetic first through direct calls and then through the DATE and DYS keys.
 * Dates are records of year, month and day; day numbers serve as the common scale for adding days
 * and finding weekdays, and a decimal number such as 7.151995 is the keyed form. The direct tests
 * compare the conversions with std::chrono and with hand-picked edge cases. The key tests run
 * whole key sequences in a headless window and look at the stack, the entry state and the display,
 * including what stays in place when a date is refused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "engine/headless_window.h"
#include "finance/dates.h"

namespace {

// Sets the fields by name because DateRecord's own order is year, day, month; brace initialisation
// in the familiar order would swap day and month.
DateRecord ymd(int year, int month, int day) {
  DateRecord d;
  d.year = static_cast<int16_t>(year);
  d.month = static_cast<int16_t>(month);
  d.day = static_cast<int16_t>(day);
  return d;
}

// Julian Day Number of 1970-01-01, the epoch of std::chrono::sys_days.
constexpr int32_t unixEpochDay = 2440588;

}  // namespace

// Every day of the years 1..9999 against the standard library's proleptic Gregorian calendar.
TEST(Dates, DayNumbersAndWeekdaysAgreeWithChronoOverTheWholeRange) {
  namespace chr = std::chrono;
  // A fixed point that does not depend on chrono: 2451545 - 2440588 = 10957, the days from
  // 1970-01-01 to 2000-01-01 (30 * 365 + 7 leap days).
  EXPECT_EQ(dayNumber(ymd(2000, 1, 1)), 2451545);
  const int32_t first = dayNumber(ymd(1, 1, 1)), last = dayNumber(ymd(9999, 12, 31));
  for (int32_t j = first; j <= last; ++j) {
    const chr::sys_days day{chr::days{j - unixEpochDay}};
    const chr::year_month_day ref{day};
    const DateRecord d = dateFromDayNumber(j);
    // ASSERT rather than EXPECT: an error in the arithmetic could otherwise report millions of
    // failures, as the loop covers 3652059 days.
    ASSERT_TRUE(d == ymd(int(ref.year()), unsigned(ref.month()), unsigned(ref.day()))) << j;
    ASSERT_EQ(dayNumber(d), j);
    // c_encoding counts from Sunday as 0, so weekday() has to use the same numbering.
    ASSERT_EQ(weekday(d), static_cast<int>(chr::weekday{day}.c_encoding())) << j;
    ASSERT_EQ(daysInMonth(d), int(unsigned((ref.year() / ref.month() / chr::last).day())));
  }
  // Day numbers just outside the years 1 to 9999, and at the ends of int32_t, must give an invalid
  // record. The offset of -3000000000 does not fit in 32 bits at all, so addDays has to take a
  // wider type and refuse it.
  EXPECT_FALSE(isValidDate(dateFromDayNumber(first - 1)));
  EXPECT_FALSE(isValidDate(dateFromDayNumber(last + 1)));
  EXPECT_FALSE(isValidDate(dateFromDayNumber(INT32_MIN)));
  EXPECT_FALSE(isValidDate(dateFromDayNumber(INT32_MAX)));
  EXPECT_FALSE(isValidDate(addDays(-3000000000LL, ymd(2000, 1, 1))));
}

// The integer part is the month or the day, the next two decimals are the other one, and the four
// after that are the year. So 7.151995 is 15 July 1995 with mdy set, and 31.121995 is a date only
// without it. Digits after the sixth decimal are dropped, as in 7.1519951. The year 1582 is
// accepted and 1581 refused.
TEST(Dates, ParseDateReadsBothLayoutsAndRefusesNonDates) {
  struct Case {
    Real x;
    bool mdy;
    bool valid;
    DateRecord date;
  } cases[] = {
      {7.151995L, true, true, ymd(1995, 7, 15)},
      {15.071995L, false, true, ymd(1995, 7, 15)},
      {2.292000L, true, true, ymd(2000, 2, 29)},
      {2.291900L, true, false, {}},
      {12.319999L, true, true, ymd(9999, 12, 31)},
      {1.011582L, true, true, ymd(1582, 1, 1)},
      {12.311581L, true, false, {}},
      {31.121995L, false, true, ymd(1995, 12, 31)},
      {31.121995L, true, false, {}},
      {13.011995L, true, false, {}},
      {4.312000L, true, false, {}},
      {0.151995L, true, false, {}},
      {-7.151995L, true, false, {}},
      {32.011995L, false, false, {}},
      {7.151995E-5L, true, false, {}},
      {7.1519951L, true, true, ymd(1995, 7, 15)},
  };
  for (const Case& c : cases) {
    DateRecord d;
    EXPECT_EQ(parseDate(c.x, c.mdy, d), c.valid) << static_cast<double>(c.x);
    if (c.valid) {
      EXPECT_TRUE(d == c.date) << static_cast<double>(c.x);
      // The tolerance has to allow for 7.1519951, which comes back as 7.151995, a difference of
      // 1e-7.
      EXPECT_NEAR(static_cast<double>(dateToReal(d, c.mdy)), static_cast<double>(c.x), 1e-6);
    }
  }
}

// One month before January 2000 is December 1999, so the division by 12 must round down and not
// towards zero. The result is not held to the valid years: 1 March of year 1 less 3 months lands
// in year 0. A start that is no date, 30 February, comes back unchanged.
TEST(Dates, AddMonthsClampsTheDayAndRoundsYearsDown) {
  struct Case {
    DateRecord from;
    int months;
    DateRecord to;
  } cases[] = {
      {ymd(2000, 8, 31), -6, ymd(2000, 2, 29)}, {ymd(2001, 8, 31), -6, ymd(2001, 2, 28)},
      {ymd(1995, 7, 15), -6, ymd(1995, 1, 15)}, {ymd(2000, 1, 15), -1, ymd(1999, 12, 15)},
      {ymd(1999, 12, 31), 2, ymd(2000, 2, 29)}, {ymd(2000, 3, 31), 0, ymd(2000, 3, 31)},
      {ymd(1, 3, 1), -3, ymd(0, 12, 1)},        {ymd(2000, 2, 30), 6, ymd(2000, 2, 30)},
  };
  for (const Case& c : cases) EXPECT_TRUE(addMonths(c.months, c.from) == c.to) << c.months;
}

struct DateKeyCase {
  const char* keys;
  const char* text;  // nullptr: "Data errada"
  Real x, y;
};

void PrintTo(const DateKeyCase& c, std::ostream* os) { *os << c.keys; }

class DateKeys : public testing::TestWithParam<DateKeyCase> {};

// On success the result replaces both operands; on refusal X and Y keep what was keyed. LAST X
// stays 0 in both cases, because DATE does not save its operand there.
TEST_P(DateKeys, ShowTheDateWithItsWeekdayOrRefuse) {
  const DateKeyCase& c = GetParam();
  HeadlessWindow w;
  ASSERT_TRUE(w.run(c.keys));
  const MachineState& s = w.state();
  if (c.text == nullptr) {
    EXPECT_EQ(s.entryState, ErrorShown);
    EXPECT_EQ(w.display().text(), "ERROR: Data errada");
  } else {
    EXPECT_EQ(s.entryState, DateShown);
    EXPECT_EQ(s.stackLift, 1);
    EXPECT_EQ(w.display().text(), c.text);
  }
  EXPECT_NEAR(static_cast<double>(s.stackX), static_cast<double>(c.x), 1e-12);
  EXPECT_NEAR(static_cast<double>(s.stackY), static_cast<double>(c.y), 1e-12);
  EXPECT_EQ(s.lastX, 0);
}

// The day count has its own limit besides the range of years: from 1.011582, 999999 days are
// accepted and 1000000 refused, although that date would still fall in 4319. Counts with a
// fraction are refused, not truncated.
INSTANTIATE_TEST_SUITE_P(Dates, DateKeys,
                         testing::Values(
                             // The date is consumed: Y holds what was in Z.
                             DateKeyCase{"D.MY 7 ENTER 15.071995 ENTER 30 DATE", "14/8/1995 Segunda", 14.081995L, 7},
                             DateKeyCase{"6.012000 ENTER 100 DATE", "9/9/2000 Sábado", 9.092000L, 0},
                             DateKeyCase{"3.012000 ENTER 1 CHS DATE", "2/29/2000 Terça-Feira", 2.292000L, 0},
                             // Results before the first keyable year are dates too.
                             DateKeyCase{"1.011582 ENTER 200000 CHS DATE", "6/3/1034 Terça-Feira", 6.031034L, 0},
                             DateKeyCase{"1.011582 ENTER 999999 DATE", "11/28/4319 Sexta-Feira", 11.284319L, 0},
                             // Refused: the stack stays.
                             DateKeyCase{"1.011582 ENTER 1000000 DATE", nullptr, 1000000, 1.011582L},
                             DateKeyCase{"1.012000 ENTER 5.5 DATE", nullptr, 5.5L, 1.012000L},
                             DateKeyCase{"1.011581 ENTER 1 DATE", nullptr, 1, 1.011581L},
                             DateKeyCase{"12.319999 ENTER 1 DATE", nullptr, 1, 12.319999L},
                             DateKeyCase{"1.020001 ENTER 40 CHS DATE", nullptr, -40, 1.020001L},
                             DateKeyCase{"1.012000 ENTER -3e9 DATE", nullptr, -3e9L, 1.012000L},
                             DateKeyCase{"1.012000 ENTER -1e300 DATE", nullptr, -1e300L, 1.012000L}));

// The date shown is an ordinary number in X. The digit lifts it to Y, and the sum is 9.092 + 1 =
// 10.092.
TEST(DateKeys, TheNextKeyActsOnTheNewDate) {
  HeadlessWindow w;
  ASSERT_TRUE(w.run("6.012000 ENTER 100 DATE 1 +"));
  EXPECT_EQ(w.state().entryState, Idle);
  EXPECT_NEAR(static_cast<double>(w.state().stackX), 10.092, 1e-12);
}

struct DaysCase {
  bool dmy;
  const char* keys;
  bool valid;
  Real actual, basis360;
};

void PrintTo(const DaysCase& c, std::ostream* os) { *os << c.keys; }

class DaysKeys : public testing::TestWithParam<DaysCase> {};

TEST_P(DaysKeys, CountActualAnd360Days) {
  const DaysCase& c = GetParam();
  HeadlessWindow w;
  // Z and T hold 8 and 9 below the two dates; neither moves.
  ASSERT_TRUE(w.run(std::string(c.dmy ? "D.MY " : "") + "9 ENTER 8 ENTER " + c.keys));
  const MachineState& s = w.state();
  EXPECT_EQ(s.entryState, c.valid ? Idle : ErrorShown);
  if (c.valid) {
    // X receives the actual days and Y the count on the 360-day basis, taking the places of the
    // two dates.
    EXPECT_EQ(s.stackX, c.actual);
    EXPECT_EQ(s.stackY, c.basis360);
    EXPECT_EQ(s.stackLift, 1);
  } else {
    EXPECT_EQ(w.display().text(), "ERROR: Data errada");
  }
  EXPECT_EQ(s.stackZ, 8);
  EXPECT_EQ(s.stackT, 9);
  EXPECT_EQ(s.lastX, 0);
}

// The second count is 360 * years + 30 * months + days, after the 31st rule. From 2.282001 to
// 3.012001 that is 30 + (1 - 28) = 3, with no adjustment for the end of February. Dates in reverse
// order give negative counts.
INSTANTIATE_TEST_SUITE_P(
    Dates, DaysKeys,
    testing::Values(DaysCase{false, "6.012000 ENTER 12.312000 DYS", true, 213, 210},
                    // The 31st stays 31 when the first date is the 30th, and becomes 30 after a 31st.
                    DaysCase{false, "1.302001 ENTER 3.312001 DYS", true, 60, 61},
                    DaysCase{false, "1.312001 ENTER 3.312001 DYS", true, 59, 60},
                    DaysCase{false, "3.312001 ENTER 1.302001 DYS", true, -60, -60},
                    DaysCase{false, "2.282001 ENTER 3.012001 DYS", true, 1, 3},
                    DaysCase{true, "1.012000 ENTER 1.012001 DYS", true, 366, 360},
                    DaysCase{false, "1.011582 ENTER 12.319999 DYS", true, 3074610, 3030480},
                    DaysCase{false, "2.301999 ENTER 3.011999 DYS", false, 0, 0},
                    DaysCase{false, "3.011999 ENTER 2.301999 DYS", false, 0, 0}));
