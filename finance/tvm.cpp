#include "finance/tvm.h"

#include <cstdlib>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "engine/formatter.h"
#include "finance/amortisation.h"
#include "finance/cash_flows.h"
#include "finance/tvm_solvers.h"

namespace {

Real& financialRegister(MachineState& s, KeyCode code) {
  switch (code) {
    case key::n: return s.finN;
    case key::i: return s.finI;
    case key::pv: return s.finPV;
    case key::pmt: return s.finPMT;
    default: return s.finFV;
  }
}

// The register as the keys show it: the rate in percent.
Real shownValue(MachineState& s, KeyCode code) { return code == key::i ? s.finI * 100 : financialRegister(s, code); }

void recall(Calculator& calc, Real value) {
  MachineState& s = calc.state();
  liftStack(s);
  s.stackX = value;
  s.entryState = Idle;
  s.stackLift = 1;
}

int timing(const MachineState& s) { return s.beginMode >= 1 ? 1 : 0; }

// Solves the key's quantity from the other four.
void solve(Calculator& calc, KeyCode code) {
  MachineState& s = calc.state();
  const int S = timing(s), C = s.compoundC;
  switch (code) {
    case key::n: s.stackX = s.finN = solveN(s.finI, s.finPV, s.finPMT, s.finFV, S); break;
    case key::i: {
      const Real r = solveRate(s.finN, s.finPMT, s.finPV, s.finFV, S);
      if (r < -1) {
        calc.showError(err::noRate);
        return;
      }
      s.finI = r;
      s.stackX = 100 * r;
      break;
    }
    case key::pv: s.stackX = s.finPV = solvePV(s.finN, s.finI, s.finPMT, s.finFV, S, C); break;
    case key::pmt: s.stackX = s.finPMT = solvePMT(s.finN, s.finI, s.finPV, s.finFV, S, C); break;
    default: s.stackX = s.finFV = solveFV(s.finN, s.finI, s.finPV, s.finPMT, S, C); break;
  }
}

void appendDigits(char*& out, const char* end, const char* digits) {
  for (; *digits; ++digits)
    if ((*digits >= '0' && *digits <= '9') && out < end) *out++ = *digits;
}

// f RND: X becomes exactly what the display shows.
void roundToDisplay(MachineState& s) {
  const FormattedNumber parts = formatForDisplay(s, s.stackX);
  if (parts.integerPart[0] == '\0') return;  // not a displayable number: leave X alone
  char text[FormattedNumber::textSize + 8];
  char* out = text;
  const char* end = text + sizeof text - 1;
  if (s.stackX < 0) *out++ = '-';
  appendDigits(out, end, parts.integerPart);
  *out++ = '.';
  appendDigits(out, end, parts.fraction);
  if (parts.hasExponent()) {
    *out++ = 'E';
    if (parts.exponent[0] == '-') *out++ = '-';
    appendDigits(out, end, parts.exponent);
  }
  *out = '\0';
  const Real rounded = checkResult(std::strtold(text, nullptr));
  s.stackX = withoutNegativeZero(rounded);  // -0.4 shown as 0 is a plain 0
}

// The f and g functions of the five keys, after the prefix is dropped.
void shiftedFunction(Calculator& calc, KeyCode code, bool f) {
  MachineState& s = calc.state();
  if (f) {
    switch (code) {
      case key::n: amortise(calc); break;
      case key::i: simpleInterest(calc); break;
      case key::pv: npvKey(calc); break;
      case key::pmt: roundToDisplay(s); break;
      default: irrKey(calc); break;
    }
  } else {
    switch (code) {
      case key::pv: cfoKey(calc); break;
      case key::pmt: cfjKey(calc); break;
      default: njKey(calc); break;
    }
  }
}

}  // namespace

void handleFinancialKey(Calculator& calc, KeyCode code) {
  MachineState& s = calc.state();
  // Every branch below leaves a pending STO, so its register-arithmetic operator goes.
  if (s.entryState == StoPending) s.stoOperator = 0;

  if (s.entryState == RclPending) {
    // RCL g n and RCL g i recall in years and annual percent; RCL g on PV, PMT and FV drops the g.
    if (s.prefix == key::g && (code == key::n || code == key::i)) {
      const Real value = code == key::n ? s.finN / 12 : s.finI * 1200;
      calc.clearPrefix();
      recall(calc, value);
      return;
    }
    if (s.prefix == 0 || s.prefix == key::g) {
      if (s.prefix != 0) calc.clearPrefix();
      recall(calc, shownValue(s, code));
      // The financial key pressed next stores the recalled value rather than solving.
      s.lastKeyClass = 5;
      s.lastKeyClassNext = 5;
      return;
    }
  }

  if (s.prefix == 0 && (s.lastKeyClass == 5 || s.entryState == StoPending)) {
    financialRegister(s, code) = code == key::i ? s.stackX / 100 : s.stackX;
    s.entryState = Idle;
    s.stackLift = 0;
    return;
  }

  if (s.prefix == key::g && (code == key::n || code == key::i)) {
    calc.clearPrefix();
    if (code == key::n) {
      s.stackX = s.finN = checkResult(12 * s.stackX);
    } else {
      s.stackX /= 12;
      s.finI = s.stackX / 100;
    }
    s.stackLift = 0;
    s.entryState = Idle;
    return;
  }

  if (s.prefix != 0) {
    const bool f = s.prefix == key::f;
    calc.clearPrefix();
    shiftedFunction(calc, code, f);
  } else {
    solve(calc, code);
  }
  if (s.entryState != ErrorShown) {
    s.stackLift = 1;
    s.entryState = Idle;
  }
}
