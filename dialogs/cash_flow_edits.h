#pragma once

#include <array>
#include <string>

#include "engine/machine_state.h"
#include "engine/real.h"
#include "finance/cash_flows.h"

// What the cash-flow editor works on: the values of its 22 slots (groups 0..19 the registers,
// group 20 FV, slot 21 the rate in percent), the 21 group counts and the number of the last
// group. Read from the state when it opens, written back by its OK.
struct CashFlowEdits {
  static constexpr int fvSlot = 20, rateSlot = 21, slotCount = 22;
  std::array<Real, slotCount> values{};
  std::array<int, cashFlowGroups> counts{};  // 0: an empty field
  int lastGroup = 1;
};

// The editor's view of the state: finN truncated toward zero and kept within 1..20, the rate
// as a percentage.
CashFlowEdits cashFlowEditsOf(const MachineState& s);
// OK: the registers, the counts, FV, i (the percentage / 100) and n.
void applyCashFlowEdits(MachineState& s, const CashFlowEdits& edits);

// The number of the last group as the count field keeps it: 1..20.
int limitGroupCount(int count);
// Whether the value and count fields of a group are enabled with count groups after group 0:
// groups 0 and 1 always, the others up to the count.
bool groupFieldsEnabled(int group, int count);

// A count field's text read as a signed integer: leading blanks and a sign allowed, the number
// ends at the first other character, no digits give 0.
int readFieldInteger(const std::string& text);
// What a count field shows for a number: "%i" when positive, empty otherwise.
std::string integerFieldText(int value);

// The flows the editor's groups 0..lastGroup stand for, one per period; 0, or the error number
// when they cannot be expanded.
int expandCashFlowEdits(const CashFlowEdits& edits, CashFlowSeries& series);
// The clipboard text of the flows: a header line, then period and value at full precision,
// tab-separated, each line ending in CR LF.
std::string cashFlowCopyText(const CashFlowSeries& series);
