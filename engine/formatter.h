#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/real.h"
#include "engine/separators.h"

class Calculator;
class CalcWindow;
struct MachineState;

// A number in the calculator's style: the whole text and its three parts, each a
// NUL-terminated text in a fixed buffer (formatting happens on every key and every paint,
// so it never touches the heap). Every part is empty when the arguments were out of range.
struct FormattedNumber {
  // Large enough for the longest result the accepted arguments can give (44 integer digits,
  // a fraction of up to 43 leading zeros and 30 digits, a five-digit exponent).
  static constexpr std::size_t integerSize = 48, fractionSize = 80, exponentSize = 12, textSize = 128;

  char text[textSize];            // sign character, grouped integer part, point character, fraction
  char integerPart[integerSize];  // already grouped
  char fraction[fractionSize];
  char exponent[exponentSize];  // decimal exponent, "-" when negative; empty when none is shown

  FormattedNumber() : text{}, integerPart{}, fraction{}, exponent{} {}
  bool hasExponent() const { return exponent[0] != '\0'; }
};

// value with at most maxIntDigits integer digits before it takes the scientific form, and
// decimals decimals; separators.group 0 means no grouping. Non-finite values give empty results.
FormattedNumber formatNumber(Real value, int maxIntDigits, int decimals, Separators separators);
// What of the machine state the display format of X depends on.
struct DisplayFormat {
  int16_t fixDigits = 2;
  int16_t sciMode = 0;
  Separators separators;
};
DisplayFormat displayFormatOf(const MachineState& s);
// The number in the calculator's current display format (fixed or scientific).
FormattedNumber formatForDisplay(const MachineState& s, Real value);
FormattedNumber formatForDisplay(const DisplayFormat& format, Real value);
// digits with separator between groups of three counted from the right (separator 0: unchanged).
std::string groupThousands(std::string_view digits, char separator);
// The same into out (capacity bytes, NUL-terminated); returns the length written.
std::size_t groupThousandsInto(std::string_view digits, char separator, char* out, std::size_t capacity);

// Shows X, replacing a value beyond the display's range with the limit value. When parts is
// given it receives what was shown. Otherwise X within the range, which showing leaves as it
// is, is only owed to the display (Calculator::flushDisplay formats it when it is looked at).
void showX(Calculator& calc, FormattedNumber* parts = nullptr);
// Shows a formatted X on the window: its text, then its exponent field or none.
void drawX(CalcWindow& window, const FormattedNumber& f);
// f PREFIX: every digit of X for a second.
void showAllDigits(Calculator& calc);
// f digit and f .
void setFix(Calculator& calc, int digit);
void setSci(Calculator& calc);
