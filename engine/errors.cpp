/*
 * Raises arithmetic faults as MathError and turns error numbers into text for message boxes or the
 * display. The checked functions test operands and results and throw without touching calculator
 * state. reportMathError passes the ids it recognises to showError and gives others one generic
 * text. Both routes record the number in shownError, from which errorDisplayText can produce the
 * same text again.
 */
#include "engine/errors.h"

#include <cmath>

#include "engine/calculator.h"
#include "resources/strings.h"

namespace {

constexpr const char* errorPrefix = "ERROR: ";
constexpr int libraryTextBase = 15500;
constexpr int unknownErrorText = 15641;
constexpr int mathErrorText = 30006;

// Ids whose text is string id + 15500 when string id has none.
bool hasLibraryText(int id) {
  return isLibraryKind(id) || id == err::intDivideByZero || id == err::invalid || (id >= 131 && id <= 135) || id == 140;
}

bool isTrappedFault(int id) {
  return id == err::intDivideByZero || id == err::invalid || (id >= err::divideByZero && id <= err::underflow);
}

}  // namespace

void mathLibraryError(int kind) { throw MathError{kind}; }

void floatingPointFault(int code) { throw MathError{code}; }

Real checkResult(Real value) {
  if (std::isnan(value)) floatingPointFault(err::invalid);
  if (std::isinf(value)) floatingPointFault(err::overflow);
  return value;
}

Real checkArithmetic(Real result, Real a, Real b) {
  if (std::isnan(result)) floatingPointFault(err::invalid);
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) floatingPointFault(err::overflow);
  return result;
}

Real checkedDivide(Real dividend, Real divisor) {
  // Tested before dividing: 5 / 0 is infinite, so checkArithmetic would call it an overflow, and
  // it would let inf / 0 pass.
  if (divisor == 0) floatingPointFault(dividend == 0 || std::isnan(dividend) ? err::invalid : err::divideByZero);
  return checkArithmetic(dividend / divisor, dividend, divisor);
}

Real checkedLog(Real x) {
  if (std::isnan(x) || x < 0) mathLibraryError(err::domain);
  if (x == 0) mathLibraryError(err::singularity);
  return std::log(x);
}

Real checkedSqrt(Real x) {
  if (std::isnan(x) || x < 0) mathLibraryError(err::domain);
  return std::sqrt(x);
}

Real checkedPow(Real x, Real y) {
  // std::pow gives 1 for pow(NaN, 0) and pow(1, NaN), so NaN operands must be caught before the
  // call.
  if (std::isnan(x) || std::isnan(y)) mathLibraryError(err::domain);
  if (x < 0 && std::isfinite(y) && std::trunc(y) != y) mathLibraryError(err::domain);
  // Must come before the overflow test, since pow(0, -1) is infinite from finite operands and
  // would be reported as libOverflow.
  if (x == 0 && y < 0) mathLibraryError(err::singularity);
  const Real r = std::pow(x, y);
  if (std::isnan(r)) mathLibraryError(err::domain);
  if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) mathLibraryError(err::libOverflow);
  return r;
}

Real checkedExp(Real x) {
  if (std::isnan(x)) mathLibraryError(err::domain);
  const Real r = std::exp(x);
  if (std::isinf(r) && std::isfinite(x)) mathLibraryError(err::libOverflow);
  return r;
}

std::string errorText(int id) {
  std::string text = loadText(id);
  // Id 131 without a string of its own reads string 15631.
  if (text.empty() && hasLibraryText(id)) text = loadText(id + libraryTextBase);
  return text.empty() ? loadText(unknownErrorText) : text;
}

std::string errorDisplayText(int shown) {
  if (shown < 0) return loadText(-shown);
  std::string text = loadText(shown);
  if (text.empty() && hasLibraryText(shown)) {
    text = loadText(shown + libraryTextBase);
    // A known code ends here empty, leaving the unknown-error text to ids outside hasLibraryText.
    if (text.empty()) return text;
  }
  if (text.empty()) return loadText(unknownErrorText);
  text.insert(0, errorPrefix);
  return text;
}

void showError(Calculator& calc, int id) {
  calc.state().entryState = ErrorShown;
  calc.state().shownError = static_cast<int16_t>(id);
  calc.beep();
  const std::string text = errorDisplayText(id);
  if (!text.empty()) calc.showText(text);  // a known code without a text shows nothing
}

void reportMathError(Calculator& calc, int id) {
  if (isLibraryKind(id) || isTrappedFault(id)) {
    showError(calc, id);
    return;
  }
  calc.state().entryState = ErrorShown;
  // The negative number selects the text without the prefix; -30006 still fits 16 bits.
  calc.state().shownError = -mathErrorText;
  calc.showText(errorDisplayText(-mathErrorText));
}
