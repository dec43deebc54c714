/*
 * Checks the path of an error from a failed calculation to the display, and back to normal keying.
 * The checked arithmetic functions throw a MathError that carries an error id, and showError or
 * reportMathError turns an id into display text; the two differ for a code that has no text. Some
 * tests pass ids straight in, others call the arithmetic without a calculator, and the key tests
 * join both ends, including the stop of a running program.
 */
#include <cfloat>
#include <cmath>
#include <functional>

#include "engine/arithmetic.h"
#include "engine/errors.h"
#include "stack_fixture.h"

namespace {

struct ShownCase {
  int id;
  const char* display;  // after showError
  const char* text;     // errorText
};

// GoogleTest finds this overload by argument-dependent lookup and prints the id as the parameter.
// Without it the struct is dumped as raw bytes, pointers included.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.id; }

class ErrorDisplay : public StackFixture, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ErrorDisplay, LooksUpTheTextWithItsFallbacks) {
  const ShownCase c = GetParam();
  // The number being keyed puts " 12." on the display first, so codes 134 and 140, which must
  // leave the display alone, can be told from a code that blanks it.
  keys("12");
  w.calculator().showError(c.id);
  EXPECT_EQ(s().entryState, ErrorShown);
  EXPECT_EQ(w.beeps, 1);
  EXPECT_EQ(w.displayLine(), c.display);
  EXPECT_EQ(errorText(c.id), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorDisplay,
    ::testing::Values(ShownCase{err::n, "ERROR: N", "N"},
                      ShownCase{err::noRate, "ERROR: Impossível Calcular i", "Impossível Calcular i"},
                      ShownCase{err::domain, "ERROR: Domain", "Domain"},
                      ShownCase{err::libUnderflow, "ERROR: ERROR: Underflow", "ERROR: Underflow"},
                      ShownCase{err::partialLoss, "ERROR: Partial precision lost", "Partial precision lost"},
                      ShownCase{err::invalid, "ERROR: Operação Inválida", "Operação Inválida"},
                      ShownCase{err::intDivideByZero, "ERROR: Divisão por Zero", "Divisão por Zero"},
                      ShownCase{err::overflow, "ERROR: Overflow", "Overflow"},
                      // a known code without a text leaves the display as it was
                      ShownCase{134, " 12.", "Erro Desconhecido"}, ShownCase{140, " 12.", "Erro Desconhecido"},
                      // anything else: the unknown-error text without the prefix
                      ShownCase{9999, "Erro Desconhecido", "Erro Desconhecido"},
                      ShownCase{8, "Erro Desconhecido", "Erro Desconhecido"}));

TEST(MathErrorReport, FaultsAndLibraryKindsShowTheirTextOthersMathError) {
  for (int id : {err::domain, err::stackFault, err::divideByZero, err::underflow}) {
    // A new window for each id, so text left by the previous id cannot satisfy the check.
    HeadlessWindow w;
    reportMathError(w.calculator(), id);
    EXPECT_EQ(w.displayLine(), "ERROR: " + errorText(id));
    EXPECT_EQ(w.state().entryState, ErrorShown);
  }
  // With showError this code leaves the display untouched; reportMathError puts a general message
  // there instead, and the entry state still becomes ErrorShown.
  HeadlessWindow w;
  reportMathError(w.calculator(), 134);
  EXPECT_EQ(w.displayLine(), "MATH ERROR");
  EXPECT_EQ(w.state().entryState, ErrorShown);
}

struct RaiseCase {
  const char* what;
  // Held as a function so that the calculation runs inside the test's try block; a plain value
  // would throw while the parameter list is being built.
  std::function<Real()> call;
  int error;  // 0: no error
};

void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.what; }

class Raising : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(Raising, TheRightKindOrNone) {
  const RaiseCase& c = GetParam();
  // Zero stands for no throw and matches the 0 in the table. Only MathError is caught, so another
  // exception type reaches GoogleTest and fails the case.
  int raised = 0;
  try {
    c.call();
  } catch (const MathError& e) {
    raised = e.id;
  }
  EXPECT_EQ(raised, c.error) << c.what;
}

// The result alone does not decide the kind: max+max makes an infinity from finite operands and is
// an overflow, while inf+1 gives the same infinity and passes. Results too small for a Real round
// without an error: 10^-5000 lies below the smallest subnormal, about 3.6e-4951. Cases are named
// by index because GoogleTest names take only letters, digits and underscores, which rules out
// labels such as -1/-0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raising,
    ::testing::Values(
        RaiseCase{"1/0", [] { return checkedDivide(1, 0); }, err::divideByZero},
        RaiseCase{"-1/-0", [] { return checkedDivide(-1, -0.0L); }, err::divideByZero},
        RaiseCase{"0/0", [] { return checkedDivide(0, 0); }, err::invalid},
        RaiseCase{"max/min", [] { return checkedDivide(LDBL_MAX, LDBL_MIN); }, err::overflow},
        RaiseCase{"1/inf", [] { return checkedDivide(1, INFINITY); }, 0},
        RaiseCase{"nan", [] { return checkResult(NAN); }, err::invalid},
        RaiseCase{"inf", [] { return checkResult(INFINITY); }, err::overflow},
        RaiseCase{"max+max", [] { return applyOperator(key::add, LDBL_MAX, LDBL_MAX); }, err::overflow},
        RaiseCase{"-max-max", [] { return applyOperator(key::subtract, -LDBL_MAX, LDBL_MAX); }, err::overflow},
        RaiseCase{"inf-inf", [] { return applyOperator(key::subtract, INFINITY, INFINITY); }, err::invalid},
        RaiseCase{"inf*0", [] { return applyOperator(key::multiply, INFINITY, 0); }, err::invalid},
        RaiseCase{"inf+1 passes", [] { return applyOperator(key::add, INFINITY, 1); }, 0},
        RaiseCase{"ln -1", [] { return checkedLog(-1); }, err::domain},
        RaiseCase{"ln 0", [] { return checkedLog(0); }, err::singularity},
        RaiseCase{"ln nan", [] { return checkedLog(NAN); }, err::domain},
        RaiseCase{"sqrt -1", [] { return checkedSqrt(-1); }, err::domain},
        RaiseCase{"sqrt -0", [] { return checkedSqrt(-0.0L); }, 0},
        RaiseCase{"(-8)^(1/3)", [] { return checkedPow(-8, 1.0L / 3); }, err::domain},
        RaiseCase{"(-2)^3", [] { return checkedPow(-2, 3); }, 0},
        RaiseCase{"0^-1", [] { return checkedPow(0, -1); }, err::singularity},
        RaiseCase{"0^0", [] { return checkedPow(0, 0); }, 0},
        RaiseCase{"10^5000", [] { return checkedPow(10, 5000); }, err::libOverflow},
        RaiseCase{"10^-5000 rounds", [] { return checkedPow(10, -5000); }, 0},
        RaiseCase{"e^20000", [] { return checkedExp(20000); }, err::libOverflow},
        RaiseCase{"e^-20000 rounds", [] { return checkedExp(-20000); }, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Raising, ValuesPassThrough) {
  EXPECT_EQ(checkedPow(-2, 3), -8);
  EXPECT_EQ(checkedDivide(6, 3), 2);
  // The argument is a rounded e, so its logarithm need not be exactly 1; the other three results
  // are exact.
  EXPECT_NEAR(checkedLog(std::exp(1.0L)), 1, 1e-18L);
  EXPECT_EQ(checkedSqrt(9), 3);
}

class ErrorsThroughKeys : public StackFixture {};

TEST_F(ErrorsThroughKeys, ALibraryErrorRestoresXAndTheNextKeyClearsIt) {
  keys("3 CHS LN");
  EXPECT_EQ(w.displayLine(), "ERROR: Domain");
  EXPECT_EQ(s().stackX, -3);
  keys("5");  // only clears the error
  EXPECT_EQ(s().entryState, Idle);
  EXPECT_EQ(s().stackX, -3);
  // The same key is a digit again. X becoming 5 only now shows that the first press was used up by
  // clearing the error.
  keys("5");
  EXPECT_EQ(s().stackX, 5);
}

TEST_F(ErrorsThroughKeys, AFaultStopsARunningProgramAndReturnsToLineZero) {
  keys("P/R 1 ENTER 0 / P/R");
  s().programLine = 0;
  keys("R/S");
  EXPECT_EQ(s().runState, run::stopped);
  EXPECT_EQ(s().programLine, 0);
  EXPECT_EQ(s().entryState, ErrorShown);
  EXPECT_EQ(w.displayLine(), "ERROR: Divisão por Zero");
}

}  // namespace
