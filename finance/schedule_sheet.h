#pragma once

#include <string>

struct Schedule;

// How a sheet is written: the character between fields, the decimal point, the end of a line,
// and whether the text starts with the UTF-8 byte-order mark (by which a spreadsheet tells UTF-8
// from the old code pages).
struct SheetConventions {
  char fieldSep = ',';
  char pointChar = '.';
  const char* lineEnd = "\n";
  bool byteOrderMark = false;
};

// The schedule as a table a spreadsheet reads whole (RFC 4180 quoting): one head row, Período,
// Saldo inicial, Prestação, Juros, Amortização, Saldo final, then one row an installment with
// every digit the calculator holds (exact cents for the systems in cents), no grouping, the
// signs as the calculator shows them.
std::string renderScheduleSheet(const Schedule& table, const SheetConventions& conventions);
