/*
 * Builds the value texts of the stack, financial and statistics viewers from the machine state,
 * which it only reads. Stack values choose their form by the room in the field; the others follow
 * the display's format through joined.
 */
#include "dialogs/viewer_texts.h"

#include "dialogs/number_field.h"
#include "engine/formatter.h"
#include "engine/machine_state.h"
#include "resources/strings.h"

namespace {

// The full text, a blank, and the exponent with a blank after it when there is one.
std::string withExponent(const FormattedNumber& f) {
  std::string t = f.text;
  t += ' ';
  if (f.hasExponent()) {
    t += f.exponent;
    t += ' ';
  }
  return t;
}

// The full text and the exponent text, then what follows.
std::string joined(const FormattedNumber& f, const char* after) { return textAndExponent(f) + after; }

}  // namespace

std::string stackFieldText(const MachineState& s, Real value, int fieldChars) {
  std::string t = withExponent(formatNumber(value, s.maxIntDigits, s.fixDigits, s.separators()));
  // The length tested includes the closing blank: a number of 10 characters without an exponent
  // counts 11 and needs fieldChars of at least 11. The second text is not measured again.
  if (static_cast<int>(t.size()) > fieldChars) t = withExponent(formatNumber(value, 1, s.fixDigits, s.separators()));
  return t;
}

std::array<std::string, 5> stackViewerTexts(const MachineState& s, int fieldChars) {
  return {stackFieldText(s, s.stackX, fieldChars), stackFieldText(s, s.stackY, fieldChars),
          stackFieldText(s, s.stackZ, fieldChars), stackFieldText(s, s.stackT, fieldChars),
          stackFieldText(s, s.lastX, fieldChars)};
}

std::array<std::string, 6> financialViewerTexts(const MachineState& s) {
  // finI is held as a fraction, so 0.01 is shown as 1 with the percent sign.
  return {joined(formatForDisplay(s, s.finN), ""),  joined(formatForDisplay(s, s.finI * 100), "% "),
          joined(formatForDisplay(s, s.finPV), ""), joined(formatForDisplay(s, s.finPMT), ""),
          joined(formatForDisplay(s, s.finFV), ""), loadText(s.beginMode ? 7006 : 7007) + ' '};
}

std::array<std::string, 6> statisticsViewerTexts(const MachineState& s) {
  std::array<std::string, 6> t;
  // The shift by one skips reg[0]: i from 0 to 5 reads reg[1] to reg[6].
  for (int i = 0; i < 6; ++i) t[i] = joined(formatForDisplay(s, s.reg[i + 1]), " ");
  return t;
}
