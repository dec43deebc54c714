/*
 * Keeps an editor's number field between value and text: entryText gives what is shown on
 * entering, leave takes what the user left and either stores a new value or keeps the refused
 * text, which entryText then hands back.
 */
#include "dialogs/number_field.h"

#include "dialogs/number_text.h"
#include "engine/display_control.h"
#include "engine/formatter.h"
#include "engine/machine_state.h"
#include "resources/strings.h"

namespace {
constexpr int errorTextId = 31100;
}  // namespace

std::string textAndExponent(const FormattedNumber& f) {
  std::string text = f.text;
  text += ' ';
  text += f.exponent;
  return text;
}

void NumberField::reset(Real value) {
  workingValue = value;
  fieldInError = false;
  rawText.clear();
}

std::string NumberField::entryText(const MachineState& s) const {
  if (fieldInError) return rawText;
  std::string text = fullPrecisionText(workingValue);
  for (char& c : text)
    if (c == '.') c = s.decimalSep;
  return text;
}

bool NumberField::leave(const MachineState& s, const std::string& text) {
  // A field in error skips this shortcut, so even its unchanged text is parsed again and may pass
  // once the separators have changed.
  if (!fieldInError && text == entryText(s)) return true;
  Real v = 0;
  if (!parseNumberText(s, text, v)) {
    // workingValue is left alone here, so a refused text costs the field nothing but its error
    // mark.
    rawText = utf8Prefix(text, maxChars);
    fieldInError = true;
    return false;
  }
  workingValue = v;
  fieldInError = false;
  return true;
}

std::string displayFieldText(const MachineState& s, Real value) { return textAndExponent(formatForDisplay(s, value)); }

std::string rateFieldText(const MachineState& s, Real percent) {
  return textAndExponent(formatNumber(percent, 3, 5, s.separators()));
}

std::string fieldErrorText() { return loadText(errorTextId); }
