#pragma once

#include <string>

#include "engine/real.h"

class Calculator;

// Error numbers are the numbers of their texts in the string table.
namespace err {
constexpr int mustBeInteger = 15020, mustBePositive = 15021, badDate = 15024, n = 15025, nj = 15026, cashFlows = 15027,
              noRate = 15028, noIrr = 15029, programFull = 15030;
// Floating-point fault codes (text: string 15500 + code).
constexpr int intDivideByZero = 127, invalid = 129, divideByZero = 131, overflow = 132, underflow = 133;
// Math-library error kinds (text: string 15500 + kind).
constexpr int domain = 1, singularity = 2, libOverflow = 3, libUnderflow = 4, totalLoss = 5, partialLoss = 6,
              stackFault = 7;
}  // namespace err

// Whether an error id is a math-library error kind (1..7) rather than a floating-point fault.
constexpr bool isLibraryKind(int id) { return id >= err::domain && id <= err::stackFault; }

// A floating-point fault or math-library error: ends the current key at the dispatcher's
// recovery point, which restores X and shows the error with this id. The schedule window and
// the cash-flow editor catch it around their own computations.
struct MathError {
  int id;
};

// Raising the errors. Nothing here touches the display; the catcher reports.
//
// Floating-point faults: the FPU would trap invalid operation, division by zero and overflow,
// so every operation whose operands may come from the user goes through one of these:
//   checkResult(v)            NaN -> invalid (129), infinity -> overflow (132)
//   checkArithmetic(r, a, b)  as checkResult, except that an infinite result of an infinite
//                             operand is no fault (the FPU passes infinities through)
//   checkedDivide(a, b)       b == 0: 0/0 -> invalid (129), else divideByZero (131); then as above
//
// Math-library errors (kinds 1..7), for the library functions:
//   checkedLog(x)     x < 0 -> domain, x == 0 -> singularity
//   checkedSqrt(x)    x < 0 -> domain (-0 gives -0)
//   checkedPow(x, y)  x < 0 with y not whole -> domain; x == 0 with y < 0 -> singularity;
//                     a finite x, y with an infinite result -> libOverflow
//   checkedExp(x)     an infinite result of a finite x -> libOverflow
// A result too small for a Real is rounded (to 0) and is not an error.
// mathLibraryError(kind) and floatingPointFault(code) raise the others directly.
[[noreturn]] void mathLibraryError(int kind);
[[noreturn]] void floatingPointFault(int code);

Real checkResult(Real value);
Real checkArithmetic(Real result, Real a, Real b);
Real checkedDivide(Real dividend, Real divisor);
Real checkedLog(Real x);
Real checkedSqrt(Real x);
Real checkedPow(Real x, Real y);
Real checkedExp(Real x);

// The text for an error number: string id, then string id + 15500 for the fault codes and
// library kinds; "Erro Desconhecido" when that is empty. For message boxes.
std::string errorText(int id);
// What the display shows for the error numbered shown (MachineState::shownError): "ERROR: " and
// the error's text; a negative number is a text of its own shown as it stands. Empty for a
// known code without a text.
std::string errorDisplayText(int shown);
// Shows "ERROR: " and the error's text; sets ErrorShown and beeps.
void showError(Calculator& calc, int id);
// What the dispatcher's recovery shows for a MathError: the fault codes 127, 129, 131..133 and
// the library kinds 1..7 through showError, anything else as "MATH ERROR".
void reportMathError(Calculator& calc, int id);
