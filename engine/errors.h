#pragma once

#include <string>

#include "engine/real.h"

class Calculator;

// Error numbers are the numbers of their texts in the string table.
namespace err {
constexpr int mustBeInteger = 15020, mustBePositive = 15021, badDate = 15024, n = 15025, nj = 15026,
              cashFlows = 15027, noRate = 15028, noIrr = 15029, programFull = 15030;
// Floating-point fault codes (text: string 15500 + code).
constexpr int intDivideByZero = 127, invalid = 129, divideByZero = 131, overflow = 132, underflow = 133;
// Math-library error kinds (text: string 15500 + kind).
constexpr int domain = 1, singularity = 2, libOverflow = 3, libUnderflow = 4, totalLoss = 5, partialLoss = 6,
              stackFault = 7;
}  // namespace err

// A floating-point fault or math-library error: ends the current key at the dispatcher's
// recovery point, which restores X and shows the error with this id.
struct MathError {
  int id;
};

// Throws MathError for an invalid, infinite result; returns the value otherwise.
Real checkResult(Real value);
// Throws MathError(divideByZero) when divisor is zero, then returns dividend / divisor checked.
Real checkedDivide(Real dividend, Real divisor);

// The text for an error number (with the fallbacks of showError), never empty.
std::string errorText(int id);
// Shows "ERROR: " and the error's text; sets ErrorShown and beeps.
void showError(Calculator& calc, int id);
