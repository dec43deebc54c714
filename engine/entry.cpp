#include "engine/entry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/arithmetic.h"
#include "engine/calculator.h"
#include "engine/decimal_digits.h"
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
  calc.showExponent(exponentOfEntry(s), s.expSign == '-');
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
    calc.clearExponent();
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

namespace {

// The first limit characters of a typed part.
std::string_view typed(std::string_view digits, std::size_t limit) {
  return digits.substr(0, std::min(digits.size(), limit));
}

bool allDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The typed number as a decimal text, read by the C++ library: for what the direct reading
// below leaves (more than 19 significant digits, a power of ten beyond 10^27, stray characters).
Real readTypedText(const MachineState& s, std::string_view intPart, std::string_view fracPart,
                   std::string_view expPart) {
  char buf[64];
  std::size_t len = 0;
  auto put = [&](std::string_view part) {
    for (char c : part) buf[len++] = c;
  };
  if (s.mantSign == '-') buf[len++] = '-';
  put(intPart);
  buf[len++] = '.';
  put(fracPart);
  if (s.exponentEntry == 1) {
    buf[len++] = 'E';
    if (s.expSign == '-') buf[len++] = '-';
    put(expPart);
  }
  Real value = 0;
  const auto [ptr, ec] = std::from_chars(buf, buf + len, value);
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

}  // namespace

Real entryValue(const MachineState& s) {
  // The typed text always reads with "." as its point, whatever the user's separators.
  const std::string_view intPart = typed(s.intDigits, maxIntDigits), fracPart = typed(s.fracDigits, maxFracDigits);
  const std::string_view expPart = s.exponentEntry == 1 ? typed(s.expDigits, maxExpDigits) : std::string_view();
  if (!allDigits(intPart) || !allDigits(fracPart) || !allDigits(expPart))
    return readTypedText(s, intPart, fracPart, expPart);

  // The digits as one integer without its trailing zeros, times a power of ten.
  char all[maxIntDigits + maxFracDigits];
  std::copy(intPart.begin(), intPart.end(), all);
  std::copy(fracPart.begin(), fracPart.end(), all + intPart.size());
  std::size_t end = intPart.size() + fracPart.size();
  int exponent = -static_cast<int>(fracPart.size());
  while (end > 0 && all[end - 1] == '0') {
    --end;
    ++exponent;
  }
  uint64_t mantissa = 0;
  int significant = 0;
  for (std::size_t k = 0; k < end; ++k) {
    if (significant == 0 && all[k] == '0') continue;
    mantissa = mantissa * 10 + static_cast<uint64_t>(all[k] - '0');
    if (++significant > 19) return readTypedText(s, intPart, fracPart, expPart);
  }
  if (mantissa == 0) return 0;
  int typedExponent = 0;
  for (char c : expPart) typedExponent = typedExponent * 10 + (c - '0');
  exponent += s.expSign == '-' ? -typedExponent : typedExponent;
  Real value;
  if (!decimalToReal(mantissa, exponent, value)) return readTypedText(s, intPart, fracPart, expPart);
  return s.mantSign == '-' ? -value : value;
}

void showEntry(Calculator& calc) {
  MachineState& s = calc.state();
  s.stackX = entryValue(s);
  calc.oweEntry();
}

void drawEntry(Calculator& calc) {
  const MachineState& s = calc.state();
  char text[64];
  std::size_t len = 0;
  text[len++] = s.mantSign;
  len += groupThousandsInto(s.intDigits, s.thousandsSep, text + len, 32);
  text[len++] = s.decimalSep;
  if (s.fractionEntry > 0) {
    const std::string_view shown = typed(s.fracDigits, shownFracDigits);
    std::copy(shown.begin(), shown.end(), text + len);
    len += shown.size();
  }
  text[len] = '\0';
  // A NUL separator or sign ends the text there.
  calc.showText(text);
  if (s.exponentEntry == 1)
    showEntryExponent(calc);
  else
    calc.clearExponent();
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
