#pragma once

#include <cstdint>

#include "engine/real.h"

class Calculator;

// A calendar date (proleptic Gregorian).
struct DateRecord {
  int16_t year = 0;
  int16_t day = 0;
  int16_t month = 0;
};

inline bool operator==(const DateRecord& a, const DateRecord& b) {
  return a.year == b.year && a.day == b.day && a.month == b.month;
}

// Reads a keyed date: month.ddyyyy when mdy is true, day.mmyyyy otherwise. Keyed years run 1582..9999.
bool parseDate(Real x, bool mdy, DateRecord& date);
// The date as a keyed number in the given layout.
Real dateToReal(const DateRecord& date, bool mdy);
bool isValidDate(const DateRecord& date);
int daysInMonth(const DateRecord& date);
// The Julian Day Number (1 January 2000 is 2451545).
int32_t dayNumber(const DateRecord& date);
// Inverse of dayNumber over the years 1..9999; a day number outside them gives an invalid date.
DateRecord dateFromDayNumber(int32_t j);
// The date moved by k days; invalid when the day number would leave the 32-bit range.
DateRecord addDays(int64_t k, const DateRecord& date);
// The date moved by k months, its day clamped to the new month; an invalid date or k = 0 is returned unchanged.
DateRecord addMonths(int k, const DateRecord& date);
// 0 Sunday .. 6 Saturday.
int weekday(const DateRecord& date);
// Day count on the 30/360 basis.
int32_t days360(const DateRecord& first, const DateRecord& second);
// Shows the date with its weekday name; an invalid date shows "Data errada" instead. True when shown.
bool showDate(Calculator& calc, const DateRecord& date);

// g DATE and g ΔDYS (the caller has dropped the prefix).
void dateKey(Calculator& calc);
void daysKey(Calculator& calc);
