#pragma once

#include <string>

#include "engine/real.h"

struct FormattedNumber;
struct MachineState;

// One number field of the register and cash-flow editors: the value it stands for, and the text
// the user last left in it when that text was refused.
struct NumberField {
  // A field holds at most this many characters.
  static constexpr int maxChars = 22;

  Real workingValue = 0;
  bool fieldInError = false;
  std::string rawText;

  void reset(Real value);
  // The text the field shows while it has the focus: the refused text for correction, else the
  // value in full precision ("%.*LG", 15) with the user's decimal separator, so that leaving it
  // reads the same number back.
  std::string entryText(const MachineState& s) const;
  // The text the user leaves in the field: true when it is a number, which the field then stands
  // for; otherwise the text is kept for the next visit and the value stays. A field left as it
  // was entered keeps its value to the last bit, beyond the 15 digits it showed.
  bool leave(const MachineState& s, const std::string& text);
};

// A formatted number's full text, a blank and its exponent text (empty when it has none).
std::string textAndExponent(const FormattedNumber& f);
// A value as the display would show it: its full text, a blank and its exponent text.
std::string displayFieldText(const MachineState& s, Real value);
// A rate in percent in the editors' fixed form: at most 3 integer digits and 5 decimals, in the
// user's separators whatever the display's format.
std::string rateFieldText(const MachineState& s, Real percent);
// What a refused field shows.
std::string fieldErrorText();
