// Arbitrary texts read as numbers in arbitrary usable conventions (as the paste and the editors
// read them): an accepted value is finite and in range, a zero from the editors is positive, and
// its full-precision text reads back as itself; an editor field keeps a value it was left with.
// Input: the thousands and decimal separators, the currency sign's length (0..3) and bytes, the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogs/number_field.h"
#include "dialogs/number_text.h"
#include "engine/display_control.h"
#include "engine/machine_state.h"

namespace {

// The separators the settings let through: one printable character, neither a digit, a sign nor E,
// and different from the other.
bool usable(char c) {
  return c >= 0x20 && c <= 0x7E && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'E' && c != 'e';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  MachineState s;
  s.thousandsSep = static_cast<char>(data[0]);
  s.decimalSep = static_cast<char>(data[1]);
  if (!usable(s.thousandsSep) || !usable(s.decimalSep) || s.thousandsSep == s.decimalSep) return 0;
  const std::size_t currency = std::min<std::size_t>(data[2] % 4, size - 3);
  s.currencySym.assign(reinterpret_cast<const char*>(data + 3), currency);
  const std::string text(reinterpret_cast<const char*>(data + 3 + currency), size - 3 - currency);

  static const Real limit = std::strtold("9.999999999E999", nullptr);
  Real v = 0;
  if (readNumberText(s, text, v)) {
    if (!(std::fabs(v) < limit)) __builtin_trap();
    const std::string full = fullPrecisionText(v);
    Real back = 0;
    if (!readFullPrecisionText(full, back) || back != std::strtold(full.c_str(), nullptr)) __builtin_trap();
  }
  if (parseNumberText(s, text, v) && v == 0 && std::signbit(v)) __builtin_trap();

  // A field left with the text, entered and left again as it shows, keeps its value.
  NumberField field;
  field.reset(1);
  if (field.leave(s, text)) {
    const Real kept = field.workingValue;
    if (!field.leave(s, field.entryText(s)) || field.workingValue != kept) __builtin_trap();
  } else if (field.entryText(s) != utf8Prefix(text, NumberField::maxChars) || field.workingValue != 1) {
    __builtin_trap();
  }
  return 0;
}
