#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/real.h"
#include "engine/separators.h"
#include "finance/schedule.h"

// The schedule window's summary as shown: a head row ("", Mensal, Anual), then term, nominal and
// effective rate, payment (each monthly and annual), total principal and total interest. A SAC
// schedule has no level payment: its first and its last installment stand in the payment's row.
struct ScheduleSummary {
  std::vector<std::array<std::string, 3>> rows;
};

ScheduleSummary scheduleSummary(const Schedule& table, Separators separators);

// A money column: two decimals, grouped, right-aligned in width characters; a value too wide for
// the column (or beyond twelve integer digits) in scientific form with four decimals and "e".
std::string formatMoneyField(Real value, int width, Separators separators);
// A total or a payment as the window shows it: two decimals, then a blank and the exponent if any.
std::string formatMoneyText(Real value, Separators separators);

// text: tab-separated, CR LF (the clipboard's text); print: the same with blanks between the
// columns; csv: quoted fields, LF, the money in the general format with six digits.
enum class ScheduleFormat { text, print, csv };

// The summary, the two-line column head and one line per payment, whole (the schedule's payment
// limit bounds its length).
std::string renderSchedule(const ScheduleSummary& summary, const Schedule& table, ScheduleFormat format,
                           Separators separators);
// The same rendering in its three pieces: summary lines; the empty lines and the column head; rows.
struct RenderedSchedule {
  std::string summary, columnHead, rows;
};
RenderedSchedule renderSchedulePieces(const ScheduleSummary& summary, const Schedule& table, ScheduleFormat format,
                                      Separators separators);

// The lines that head each printed page: the system's name with the date of printing, and the
// loan's n, i, PV, PMT (for SAC the first and the last installment) and FV.
std::vector<std::string> schedulePageHead(const Schedule& table, const std::string& date, Separators separators);

// What the user is told when a schedule cannot be made: the table refused (too many payments),
// or the fault that stopped the computation (a MathError's id).
std::string scheduleRefusedText();
std::string scheduleFaultText(int mathErrorId);

// The schedule window's list: its columns from the list's width in characters (wide: period,
// balance before, principal, interest, balance after; narrow, below 52 characters: without the
// balance before), the line of payment k (1..n) and the two-line column head ("\n" between).
struct ScheduleColumns {
  bool wide = true;
  int balance = 0, part = 0;  // widths of the balance columns and of principal and interest
  bool operator==(const ScheduleColumns&) const = default;
};
ScheduleColumns scheduleColumns(int widthInChars);
std::string scheduleListLine(const Schedule& table, int k, const ScheduleColumns& columns, Separators separators);
std::string scheduleListHeader(const ScheduleColumns& columns);
// For a screen reader: the list's column heads, one text each ("Período", "Juros Pagamento"), the
// line of payment k with each value after its column's head ("Período 2, ..., Saldo 0,00"), and
// the graph in words (the balance from its start to its end, the totals of principal and interest).
std::vector<std::string> scheduleListColumnNames(const ScheduleColumns& columns);
std::string scheduleListSpokenLine(const Schedule& table, int k, const ScheduleColumns& columns, Separators separators);
std::string scheduleGraphText(const Schedule& table, Separators separators);
