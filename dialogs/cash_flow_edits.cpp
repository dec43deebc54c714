/*
 * Moves cash-flow data between the machine state and a plain edit record, and turns that record
 * into flows for calculation or for the clipboard. The record holds the rate as a percentage while
 * the state holds it divided by 100, so reading and writing back must scale in opposite
 * directions. The small helpers keep the rules for the count fields: their limits, their parsing
 * and their display.
 */
#include "dialogs/cash_flow_edits.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "dialogs/number_text.h"
#include "resources/strings.h"

namespace {
constexpr int copyHeaderText = 31102;
}  // namespace

CashFlowEdits cashFlowEditsOf(const MachineState& s) {
  CashFlowEdits e;
  for (int k = 0; k < registerCount; ++k) e.values[k] = s.reg[k];
  e.values[CashFlowEdits::fvSlot] = s.finFV;
  e.values[CashFlowEdits::rateSlot] = s.finI * 100;
  for (int k = 0; k < cashFlowGroups; ++k) e.counts[k] = s.nj[k];
  // NaN and the values beyond an int (a state file can hold them) are out of range too.
  const Real n = std::trunc(s.finN);
  // NaN fails both comparisons and ends as 1; 7.9, already truncated to 7, stays 7.
  e.lastGroup = n >= 20 ? 20 : n >= 1 ? static_cast<int>(n) : 1;
  return e;
}

void applyCashFlowEdits(MachineState& s, const CashFlowEdits& edits) {
  for (int k = 0; k < registerCount; ++k) s.reg[k] = edits.values[k];
  for (int k = 0; k < cashFlowGroups; ++k) s.nj[k] = static_cast<int16_t>(edits.counts[k]);
  s.finFV = edits.values[CashFlowEdits::fvSlot];
  s.finI = edits.values[CashFlowEdits::rateSlot] / 100;
  s.finN = edits.lastGroup;
}

int limitGroupCount(int count) { return count > 20 ? 20 : count < 1 ? 1 : count; }

bool groupFieldsEnabled(int group, int count) { return group < 2 || group <= count; }

int readFieldInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  // Digits stop adding up once v passes the int maximum, so v * 10 cannot overflow a long long:
  // 99999999999 stops at 9999999999 and is then cut to 2147483647.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    if (v <= std::numeric_limits<int>::max()) v = v * 10 + (text[i] - '0');
  if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  return static_cast<int>(negative ? -v : v);
}

std::string integerFieldText(int value) { return value > 0 ? std::to_string(value) : std::string(); }

int expandCashFlowEdits(const CashFlowEdits& edits, CashFlowSeries& series) {
  CashFlowGroups groups;
  // Groups past the last one are copied too; lastGroup goes along to expandGroups separately.
  for (int k = 0; k < cashFlowGroups; ++k) {
    groups.flows[k] = edits.values[k];
    groups.counts[k] = edits.counts[k];
  }
  return expandGroups(groups, edits.lastGroup, series);
}

std::string cashFlowCopyText(const CashFlowSeries& series) {
  std::string text = loadText(copyHeaderText);
  for (int k = 0; k < series.count; ++k) {
    text += std::to_string(k);
    text += '\t';
    text += fullPrecisionText(series.flows[k]);
    text += "\r\n";
  }
  return text;
}
