#include "engine/errors.h"

#include <cmath>

#include "engine/calculator.h"
#include "resources/strings.h"

Real checkResult(Real value) {
  if (std::isnan(value)) throw MathError{err::invalid};
  if (std::isinf(value)) throw MathError{err::overflow};
  return value;
}

Real checkedDivide(Real dividend, Real divisor) {
  if (divisor == 0) throw MathError{err::divideByZero};
  return checkResult(dividend / divisor);
}

std::string errorText(int id) {
  std::string text = loadText(id);
  if (text.empty()) text = loadText(id + 15500);
  return text.empty() ? loadText(15641) : text;
}

void showError(Calculator& calc, int id) {
  calc.state().entryState = ErrorShown;
  calc.beep();
  calc.showText("ERROR: " + errorText(id));
}
