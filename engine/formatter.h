#pragma once

#include <string>

#include "engine/real.h"

class Calculator;
struct MachineState;

// A number as the display shows it: the whole text, and its three parts.
struct FormattedNumber {
  std::string text;      // sign, grouped digits, point and decimals
  std::string mantissa;  // the mantissa part of the text
  std::string exponent;  // the exponent digits, empty when none is shown
  bool exponentNegative = false;
  bool hasExponent = false;
};

FormattedNumber formatNumber(Real value, int maxIntDigits, int decimals, char groupSep, char pointChar);
// The number in the calculator's current display format.
FormattedNumber formatForDisplay(const MachineState& s, Real value);
std::string groupThousands(const std::string& digits, char separator);

// Shows X, applying the overflow limit.
void showX(Calculator& calc);
// f PREFIX: all digits of X for a moment.
void showAllDigits(Calculator& calc);
// f digit and f .
void setFix(Calculator& calc, int digit);
void setSci(Calculator& calc);
