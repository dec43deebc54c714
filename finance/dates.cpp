/*
 * Converts keyed numbers to calendar dates and back, does day and month arithmetic on them, and
 * runs the two date keys. The keys read dates from the stack with parseDate, work through
 * dayNumber, which maps a date to one running count of days, and write the stack only after the
 * last check has passed. Arithmetic that leaves the calendar yields a date that isValidDate
 * refuses, so a result needs that test before use. The state's mdyMode sets the field order for
 * both reading and showing.
 */
#include "finance/dates.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "engine/formatter.h"
#include "resources/strings.h"

namespace {

// The day before 1 March of year 0, from which the formula in dayNumber counts.
constexpr int32_t dayNumberOffset = 1721119;
constexpr int weekdayNames = 12500;

// Reads up to count decimal digits from text at pos; false when a non-digit comes first.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
  value = 0;
  // Too few characters left is a failure, so a short year is refused, not read in part. A count of
  // 0, as when the point comes first, fails too. On success pos stands just after the digits.
  const std::size_t end = pos + count;
  if (count == 0 || end > text.size()) return false;
  for (; pos < end; ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return false;
    value = 10 * value + (c - '0');
  }
  return true;
}

}  // namespace

// Takes the fields from decimal text, since a fraction such as 0.032024 has no exact binary form.
// With the day first, 15.032024 gives first 15, second 3 and year 2024. The date is overwritten
// even on failure, so use it only after a true result.
bool parseDate(Real x, bool mdy, DateRecord& date) {
  date = DateRecord{};
  if (!(x >= 0 && x <= 32)) return false;  // also refuses NaN
  const FormattedNumber f = formatNumber(x, 2, 12, {'\0', '.'});
  // Tiny values take the scientific form; their digits are not a date.
  if (!std::string_view(f.exponent).empty()) return false;
  const std::string_view text(f.text);
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '-')) ++pos;
  int first = 0;
  const std::size_t point = text.find('.', pos);
  if (point == std::string_view::npos || !readDigits(text, pos, point - pos, first)) return false;
  ++pos;
  int second = 0, year = 0;
  if (!readDigits(text, pos, 2, second) || !readDigits(text, pos, 4, year)) return false;
  date.year = static_cast<int16_t>(year);
  date.month = static_cast<int16_t>(mdy ? first : second);
  date.day = static_cast<int16_t>(mdy ? second : first);
  return year >= 1582 && year <= 9999 && isValidDate(date);
}

Real dateToReal(const DateRecord& date, bool mdy) {
  const Real first = mdy ? date.month : date.day;
  const Real second = mdy ? date.day : date.month;
  return first + second / 100 + static_cast<Real>(date.year) / 1000000;
}

int daysInMonth(const DateRecord& date) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.month < 1 || date.month > 12) return 0;
  if (date.month != 2) return days[date.month - 1];
  const int y = date.year;
  const bool leap = y % 400 == 0 || (y % 100 != 0 && y % 4 == 0);
  return leap ? 29 : 28;
}

bool isValidDate(const DateRecord& date) {
  return date.month >= 1 && date.month <= 12 && date.year >= 1 && date.year <= 9999 && date.day >= 1 &&
         date.day <= daysInMonth(date);
}

int32_t dayNumber(const DateRecord& date) {
  // March-based year, so the leap day ends it. Every product fits 32 bits for any 16-bit field.
  int32_t m, y;
  if (date.month > 2) {
    m = date.month - 3;
    y = date.year;
  } else {
    m = date.month + 9;
    y = date.year - 1;
  }
  // 1 January 2000 has m = 10 and y = 1999, so c = 19 and a = 99: 693960 + 36159 + 306 + 1 +
  // 1721119 = 2451545.
  const int32_t c = y / 100;
  const int32_t a = y - 100 * c;
  return (146097 * c) / 4 + (1461 * a) / 4 + (153 * m + 2) / 5 + date.day + dayNumberOffset;
}

// Undoes dayNumber by splitting off centuries, years and months in turn: 400 years have 146097
// days, 4 years 1461, and five months from March 153. Day number 2451545 gives c = 19, a = 99, m =
// 10 and day 1; m = 10 is January, so the year moves on to 2000.
DateRecord dateFromDayNumber(int32_t j) {
  // 64-bit steps: 4 * j leaves 32 bits for day numbers beyond year 500000.
  int64_t t = 4 * (static_cast<int64_t>(j) - dayNumberOffset) - 1;
  const int64_t c = t / 146097;
  t -= 146097 * c;
  int64_t d = t / 4;
  t = 4 * d + 3;
  const int64_t a = t / 1461;
  d = (t - 1461 * a + 4) / 4;
  t = 5 * d - 3;
  const int64_t m = t / 153;
  const int64_t day = (t - 153 * m + 5) / 5;
  int64_t year = 100 * c + a;
  int64_t month;
  if (m < 10) {
    month = m + 3;
  } else {
    month = m - 9;
    ++year;
  }
  if (year < 1 || year > 9999) return DateRecord{};  // beyond the calendar's range: invalid
  DateRecord out;
  out.year = static_cast<int16_t>(year);
  out.month = static_cast<int16_t>(month);
  out.day = static_cast<int16_t>(day);
  return out;
}

DateRecord addDays(int64_t k, const DateRecord& date) {
  const int64_t j = static_cast<int64_t>(dayNumber(date)) + k;
  if (j < std::numeric_limits<int32_t>::min() || j > std::numeric_limits<int32_t>::max()) return DateRecord{};
  return dateFromDayNumber(static_cast<int32_t>(j));
}

DateRecord addMonths(int k, const DateRecord& date) {
  if (!isValidDate(date) || k == 0) return date;
  // One count of months handles the carry between years: 31 August 2024 less 6 months is 24289,
  // which gives year 2024 and month 2, and the day is cut to 29.
  const int64_t t = 12 * static_cast<int64_t>(date.year) + (date.month - 1) + k;
  int64_t year = t / 12;
  if (t % 12 < 0) --year;  // rounded down
  if (year < std::numeric_limits<int16_t>::min() || year > std::numeric_limits<int16_t>::max()) return DateRecord{};
  DateRecord out;
  out.year = static_cast<int16_t>(year);
  out.month = static_cast<int16_t>(t - 12 * year + 1);
  out.day = 1;
  const int last = daysInMonth(out);
  out.day = static_cast<int16_t>(date.day < last ? date.day : last);
  return out;
}

int weekday(const DateRecord& date) {
  int m = date.month, y = date.year;
  if (m <= 2) {
    m += 12;
    --y;
  }
  // 1 January 2000 counts as month 13 of 1999: the sum is 2519, which leaves 6, a Saturday.
  const int w = (date.day + 2 * m + (3 * m + 3) / 5 + y + y / 4 - y / 100 + y / 400 + 1) % 7;
  return w < 0 ? w + 7 : w;
}

int32_t days360(const DateRecord& first, const DateRecord& second) {
  const int32_t d1 = first.day > 30 ? 30 : first.day;
  const int32_t d2 = (second.day > 30 && first.day > 30) ? 30 : second.day;
  return (360 * second.year + 30 * second.month + d2) - (360 * first.year + 30 * first.month + d1);
}

bool showDate(Calculator& calc, const DateRecord& date) {
  if (!isValidDate(date)) {
    calc.showError(err::badDate);
    return false;
  }
  const bool mdy = calc.state().mdyMode != 0;
  const std::string name = loadText(weekdayNames + weekday(date));
  char text[64];
  std::snprintf(text, sizeof text, "%i/%i/%i %s", mdy ? date.month : date.day, mdy ? date.day : date.month, date.year,
                name.c_str());
  calc.showText(text);
  return true;
}

void dateKey(Calculator& calc) {
  MachineState& s = calc.state();
  calc.clearPrefix();
  const bool mdy = s.mdyMode != 0;
  Real k = 0;
  const Real fraction = std::modf(s.stackX, &k);
  // The day number must stay in 32 bits; any count that far back has left the calendar anyway.
  if (!(std::fabs(fraction) <= 1E-30L) || k > 999999 || k < -static_cast<Real>(1LL << 31)) {
    calc.showError(err::badDate);
    return;
  }
  DateRecord date;
  if (!parseDate(s.stackY, mdy, date)) {
    calc.showError(err::badDate);
    return;
  }
  const DateRecord result = addDays(static_cast<int64_t>(k), date);
  // An impossible result has to stop here, before the stack drops, so that the operands survive
  // the error. X is written after the drop, which would otherwise decide its content.
  if (!showDate(calc, result)) return;
  dropStack(s);
  s.stackX = dateToReal(result, mdy);
  s.entryState = DateShown;
  s.stackLift = 1;
}

void daysKey(Calculator& calc) {
  MachineState& s = calc.state();
  const bool mdy = s.mdyMode != 0;
  DateRecord first, second;
  if (!parseDate(s.stackY, mdy, first) || !parseDate(s.stackX, mdy, second)) {
    calc.showError(err::badDate);
    return;
  }
  // Positive when the date in X is the later one. Both dates were parsed beforehand, so
  // overwriting X and Y loses nothing.
  s.stackX = static_cast<Real>(dayNumber(second) - dayNumber(first));
  s.stackY = static_cast<Real>(days360(first, second));
  s.entryState = Idle;
  s.stackLift = 1;
}
