#include "engine/formatter.h"

#include <cstdio>

#include "engine/calculator.h"

// placeholder
FormattedNumber formatNumber(Real value, int, int decimals, char, char) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Lf", decimals, value);
  return {buf, buf, "", false, false};
}
FormattedNumber formatForDisplay(const MachineState& s, Real value) {
  return formatNumber(value, s.maxIntDigits, s.fixDigits, s.thousandsSep, s.decimalSep);
}
std::string groupThousands(const std::string& digits, char) { return digits; }
void showX(Calculator& calc) { calc.showText(formatForDisplay(calc.state(), calc.state().stackX).text); }
void showAllDigits(Calculator&) {}
void setFix(Calculator& calc, int digit) { calc.state().fixDigits = static_cast<int16_t>(digit); }
void setSci(Calculator& calc) { calc.state().sciMode = 1; }
