#pragma once

#include <string>

#include "engine/real.h"

struct MachineState;

// What a number text is written with: separators and the currency sign (of any length).
struct NumberSeparators {
  char thousands = ',';
  char decimal = '.';
  std::string currency = "$";
};

// A number pasted in the user's conventions: the currency sign and white space dropped, signs
// and E kept; any other character refuses the text. The thousands separator stands only between
// groups of exactly three digits of the integer part ("1.234.567"); where it cannot be grouping,
// a lone point or comma, without a decimal separator beside it, is the decimal point ("0.5"
// where "." groups), and a text that fits neither reading ("12.34.5") is refused, as is one
// with two decimal points. The longest leading number of what remains is the value (0 when
// there is none), accepted strictly between -9.999999999E999 and 9.999999999E999. A negative
// zero stays negative.
bool readNumberText(const NumberSeparators& separators, const std::string& text, Real& value);
// The same in the calculator's separators.
bool readNumberText(const MachineState& s, const std::string& text, Real& value);
// Reads back a fullPrecisionText, whatever the user's separators: a point, no grouping.
bool readFullPrecisionText(const std::string& text, Real& value);

// The editors' reading: the same, but at most 38 characters are read, a second decimal point
// ends the number ("1.2.3" is 1.2) and zero is always positive zero.
bool parseNumberText(const MachineState& s, const std::string& text, Real& value);

// A number as text meant to be read back: "%.*LG" at precision 15.
std::string fullPrecisionText(Real value);

// The user's separators changed: the display's text is rewritten in the new ones and they are
// taken into s. A new thousands separator "$" or decimal separator "#" (the marks the rewrite
// uses) stops the change there with false: what was taken so far stays, the text is of no use.
bool changeSeparators(MachineState& s, char thousands, char decimal, std::string& text);
