// Arbitrary financial registers through the amortisation schedule: computed, summarised and
// rendered as text, print, CSV and sheet, and listed in every list width, in each amortisation
// system. A loan either makes a whole schedule (the summary and 4 lines before one line per
// payment; a schedule in cents closing at -FV to the cent) or is refused with its message; nothing
// else. Input: n, i, PV, FV as four 10-byte extended values, the BEGIN byte, the separators; when
// the BEGIN byte's second bit is set, n is only its first two bytes modulo 64 (short schedules run
// fast); its bits 0x60 choose the system.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/machine_state.h"
#include "finance/schedule.h"
#include "finance/schedule_sheet.h"
#include "finance/schedule_text.h"

namespace {

Real realAt(const uint8_t* p) {
  Real v = 0;
  std::memcpy(&v, p, 10);  // the 80-bit value's bytes; any pattern, NaN and unnormals included
  return v;
}

// The separators the settings let through (one printable character, neither a digit, a sign nor E,
// different from the other); others stand for the defaults.
bool usable(char c) {
  return c >= 0x20 && c <= 0x7E && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'E' && c != 'e';
}

std::size_t lines(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 43) return 0;
  MachineState s;
  s.finN = realAt(data);
  s.finI = realAt(data + 10);
  s.finPV = realAt(data + 20);
  s.finFV = realAt(data + 30);
  s.beginMode = data[40] & 1;
  if (data[40] & 2) s.finN = (data[0] | data[1] << 8) % 64;
  char group = static_cast<char>(data[41]), point = static_cast<char>(data[42]);
  if (!usable(group) || !usable(point) || group == point) group = ',', point = '.';

  const int systemBits = (data[40] >> 5) & 3;
  const AmortisationSystem system = systemBits == 1   ? AmortisationSystem::rounded
                                    : systemBits == 2 ? AmortisationSystem::sac
                                                      : AmortisationSystem::price;

  Schedule table;
  try {
    if (!computeSchedule(loanFromRegisters(s), table, system)) {
      if (scheduleRefusedText().empty()) __builtin_trap();
      return 0;
    }
    const std::size_t n = static_cast<std::size_t>(table.loan.n);
    if (table.rows.size() != n + 1) __builtin_trap();
    if (system != AmortisationSystem::price && n > 0 &&
        roundCents(table.rows[n].balance * 100) != -roundCents(s.finFV * 100))
      __builtin_trap();
    // A long schedule renders the same rows as a short one, only slower: one in eight is rendered.
    if (n > 300 && (data[40] & 0x1C) != 0) return 0;
    const ScheduleSummary summary = scheduleSummary(table, {group, point});
    const std::size_t before = summary.rows.size() + 4;
    const std::string text = renderSchedule(summary, table, ScheduleFormat::text, {group, point});
    if (lines(text) != n + before) __builtin_trap();
    if (n <= 300) {
      const std::string print = renderSchedule(summary, table, ScheduleFormat::print, {group, point});
      const std::string csv = renderSchedule(summary, table, ScheduleFormat::csv, {group, point});
      if (lines(print) != n + before || lines(csv) != n + before + 1) __builtin_trap();
      if (lines(renderScheduleSheet(table, SheetConventions{';', point == ';' ? ',' : point, "\r\n", true})) != n + 1)
        __builtin_trap();
    }
    for (int width : {1, 20, 51, 52, 80, 200}) {
      const ScheduleColumns columns = scheduleColumns(width);
      (void)scheduleListHeader(columns);
      for (std::size_t k = 1; k <= n; k += 1 + n / 8)
        (void)scheduleListLine(table, static_cast<int>(k), columns, {group, point});
    }
  } catch (const MathError& e) {
    if (scheduleFaultText(e.id).empty()) __builtin_trap();
  }
  return 0;
}
