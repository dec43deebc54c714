#include "engine/entry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/arithmetic.h"
#include "engine/calculator.h"
#include "engine/formatter.h"

namespace {

// Backspace does not pass through dispatchKey, so it shows the cleared X itself.
void clearX(Calculator& calc) {
  clearXKey(calc);
  calc.showX();
}

constexpr std::size_t maxIntDigits = 12, maxFracDigits = 12, maxExpDigits = 4;
constexpr int shownFracDigits = 14;

// A digit, "." or EEX outside an entry starts a new number, lifting the stack first when
// the last key asked for it.
void startEntry(MachineState& s) {
  if (s.stackLift == 1) {
    liftStack(s);
    s.stackLift = 0;
  }
  s.entryState = DigitEntry;
  s.mantSign = ' ';
  s.entryFromProgram = s.keySource == source::program ? 1 : 0;
}

int exponentOfEntry(const MachineState& s) {
  int value = 0;
  for (std::size_t k = 0; k < s.expDigits.size() && k < maxExpDigits; ++k)
    if (s.expDigits[k] >= '0' && s.expDigits[k] <= '9') value = value * 10 + (s.expDigits[k] - '0');
  return value;
}

void showEntryExponent(Calculator& calc) {
  const MachineState& s = calc.state();
  calc.window().showExponent(exponentOfEntry(s), s.expSign == '-');
}

}  // namespace

void digitKey(Calculator& calc, int digit) {
  MachineState& s = calc.state();
  if (digit < 0 || digit > 9) return;
  if (s.entryState != DigitEntry) {
    s.exponentEntry = 0;
    s.intDigits.clear();
    s.fracDigits.clear();
    s.expDigits.clear();
    s.fractionEntry = 0;
    startEntry(s);
  }
  s.stackLift = 1;
  const char c = static_cast<char>('0' + digit);
  if (s.exponentEntry == 1) {
    if (s.expDigits.size() < maxExpDigits)
      s.expDigits += c;
    else
      calc.beep();
  } else if (s.fractionEntry > 0) {
    if (s.fracDigits.size() < maxFracDigits) {
      s.fracDigits += c;
      ++s.fractionEntry;
    } else {
      calc.beep();
    }
  } else if (s.intDigits.size() < maxIntDigits) {
    s.intDigits += c;
  } else {
    calc.beep();
  }
}

void decimalPointKey(Calculator& calc) {
  MachineState& s = calc.state();
  if (s.entryState == DigitEntry) {
    if (s.fractionEntry == 0) s.fractionEntry = 1;
    return;
  }
  if (s.exponentEntry == 1) {
    s.exponentEntry = 0;
    calc.window().clearExponent();
    s.expSign = ' ';
  }
  startEntry(s);
  s.intDigits.assign(1, '0');
  s.fracDigits.clear();
  s.expDigits.clear();
  s.fractionEntry = 1;
}

void eexKey(Calculator& calc) {
  MachineState& s = calc.state();
  s.exponentEntry = 1;
  s.expSign = ' ';
  if (s.entryState == DigitEntry) return;  // the exponent digits typed so far stay
  startEntry(s);
  s.intDigits.assign(1, '1');
  s.fracDigits.assign(1, '0');
  s.expDigits.assign(1, '0');
  // A point keyed in an earlier entry must not carry over into this one.
  s.fractionEntry = 0;
}

void chsKey(Calculator& calc) {
  MachineState& s = calc.state();
  if (s.entryState == DigitEntry && s.exponentEntry == 1) {
    s.expSign = s.expSign == '-' ? ' ' : '-';
    return;
  }
  if (s.stackX != 0) {
    s.mantSign = s.mantSign == '-' ? ' ' : '-';
    s.stackX = -s.stackX;
  }
}

Real entryValue(const MachineState& s) {
  // The typed text always reads with "." as its point, whatever the user's separators.
  char buf[64];
  const char* sign = s.mantSign == '-' ? "-" : "";
  int len;
  if (s.exponentEntry != 1)
    len = std::snprintf(buf, sizeof buf, "%s%.12s.%.12s", sign, s.intDigits.c_str(), s.fracDigits.c_str());
  else
    len = std::snprintf(buf, sizeof buf, "%s%.12s.%.12sE%s%.4s", sign, s.intDigits.c_str(), s.fracDigits.c_str(),
                        s.expSign == '-' ? "-" : "", s.expDigits.c_str());
  if (len < 0) return 0;
  const char* end = buf + std::min<int>(len, static_cast<int>(sizeof buf) - 1);
  Real value = 0;
  const auto [ptr, ec] = std::from_chars(buf, end, value);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of a Real: an infinity (the display limits it) or a zero.
    if (s.expSign == '-') return 0;
    const Real infinity = std::numeric_limits<Real>::infinity();
    return s.mantSign == '-' ? -infinity : infinity;
  }
  if (ec != std::errc()) return 0;
  // A minus sign left on a zero (the digits backspaced away) gives no negative zero.
  return withoutNegativeZero(value);
}

void showEntry(Calculator& calc) {
  MachineState& s = calc.state();
  s.stackX = entryValue(s);
  char grouped[32];
  groupThousandsInto(s.intDigits, s.thousandsSep, grouped, sizeof grouped);
  char text[64];
  if (s.fractionEntry > 0)
    std::snprintf(text, sizeof text, "%c%s%c%.*s", s.mantSign, grouped, s.decimalSep, shownFracDigits,
                  s.fracDigits.c_str());
  else
    std::snprintf(text, sizeof text, "%c%s%c", s.mantSign, grouped, s.decimalSep);
  calc.showText(text);
  if (s.exponentEntry == 1)
    showEntryExponent(calc);
  else
    calc.window().clearExponent();
}

void backspace(Calculator& calc) {
  MachineState& s = calc.state();
  calc.clearPrefix();
  if (s.entryState == ErrorShown) {
    calc.clearError();
    return;
  }
  if (s.runState == run::running) {
    s.runState = run::stopped;
    return;
  }
  if (s.entryState == Idle || s.entryState == PowerOn) {
    clearX(calc);
    return;
  }
  if (s.entryState != DigitEntry) return;

  if (s.exponentEntry == 1) {
    if (s.expDigits.size() > 1) {
      s.expDigits.pop_back();
      s.stackX = entryValue(s);
      showEntryExponent(calc);
      return;
    }
    s.expDigits.clear();
    s.exponentEntry = 0;
    s.expSign = ' ';
  } else if (s.fractionEntry > 0) {
    if (s.fracDigits.size() > 1) {
      s.fracDigits.pop_back();
      --s.fractionEntry;
    } else {
      s.fractionEntry = 0;
      s.fracDigits.clear();
    }
  } else if (s.intDigits.size() > 1) {
    s.intDigits.pop_back();
  } else {
    clearX(calc);
    return;
  }
  showEntry(calc);
}
