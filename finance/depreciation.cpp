#include "finance/depreciation.h"

#include <cmath>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "engine/key_codes.h"

namespace {

// A year past the life; years and lives compare as unsigned 16-bit numbers, so a negative
// year is past any life.
bool pastLife(int16_t life, int16_t year) { return static_cast<uint16_t>(year) > static_cast<uint16_t>(life); }

// X or n as the keys take them: truncated toward zero into 16 bits; what does not fit becomes
// the integer-indefinite value -32768, past any life.
int16_t wholeYears(Real value) {
  const Real t = std::trunc(value);
  if (!(t >= -32768 && t <= 32767)) return INT16_MIN;
  return static_cast<int16_t>(t);
}

}  // namespace

Depreciation depreciationSL(Real cost, Real salvage, int16_t life, int16_t year) {
  if (pastLife(life, year)) return {};
  const Real base = cost - salvage;
  const Real amount = checkedDivide(base, life);
  return {amount, checkResult(base - year * amount)};
}

Depreciation depreciationSOYD(Real cost, Real salvage, int16_t life, int16_t year) {
  if (pastLife(life, year)) return {};
  const Real base = cost - salvage;
  const Real digits = static_cast<Real>(life) * (life + 1) / 2;
  const Real perDigit = checkedDivide(base, digits);
  // Years 1..k take L + (L - 1) + ... + (L - k + 1) digits.
  const Real taken = static_cast<Real>(year) * (life + 1) - static_cast<Real>(year) * (year + 1) / 2;
  return {checkResult((life - year + 1) * perDigit), checkResult(base - taken * perDigit)};
}

Depreciation depreciationDB(Real cost, Real salvage, int16_t life, int16_t year, Real factor) {
  const Real base = cost - salvage;
  if (year == 0) return {0, base};
  if (pastLife(life, year)) return {};
  // Book value falls by F/L of itself each year; the last year brings it down to the salvage value.
  const bool last = year == life;
  const int years = last ? life - 1 : year;
  Real book = cost, taken = 0, amount = 0;
  for (int j = 1; j <= years; ++j) {
    amount = checkedDivide(checkArithmetic(factor * book, factor, book), life);
    book -= amount;
    taken += amount;
  }
  if (salvage > cost || cost * salvage < 0) taken = 0;
  if (last) return {checkResult(base - taken), 0};
  return {checkResult(amount), checkResult(base - taken)};
}

void depreciationKey(Calculator& calc, int method) {
  MachineState& s = calc.state();
  const int16_t life = wholeYears(s.finN);
  const int16_t year = wholeYears(s.stackX);
  Depreciation d;
  if (method == key::percentTotal)
    d = depreciationSL(s.finPV, s.finFV, life, year);
  else if (method == key::deltaPercent)
    d = depreciationSOYD(s.finPV, s.finFV, life, year);
  else
    d = depreciationDB(s.finPV, s.finFV, life, year, s.finI);
  liftStack(s);
  liftStack(s);
  // Nothing over a negative life would otherwise leave -0.
  s.stackY = withoutNegativeZero(d.remaining);
  s.stackX = withoutNegativeZero(d.amount);
}
