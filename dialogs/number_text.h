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

// A number typed in the user's conventions: digits kept, the currency sign, the thousands
// separator and white space dropped, the decimal separator read as ".", signs and E kept; any
// other character refuses the text. The longest leading number of what remains is the value
// (0 when there is none), accepted strictly between -9.999999999E999 and 9.999999999E999.
// A negative zero stays negative.
bool readNumberText(const NumberSeparators& separators, const std::string& text, Real& value);
// The same in the calculator's separators.
bool readNumberText(const MachineState& s, const std::string& text, Real& value);
// Reads back a fullPrecisionText, whatever the user's separators: a point, no grouping.
bool readFullPrecisionText(const std::string& text, Real& value);

// The editors' reading: at most 38 characters are read, and zero is always positive zero.
bool parseNumberText(const MachineState& s, const std::string& text, Real& value);

// A number as text meant to be read back: "%.*LG" at precision 15.
std::string fullPrecisionText(Real value);

// The user's separators changed: the display's text is rewritten in the new ones and they are
// taken into s. A new thousands separator "$" or decimal separator "#" (the marks the rewrite
// uses) stops the change there with false: what was taken so far stays, the text is of no use.
bool changeSeparators(MachineState& s, char thousands, char decimal, std::string& text);
