#include "finance/solver.h"

// placeholder
bool bracketRoot(Residual f, Real, Real& a, Real& b, Real& fa, Real& fb) {
  fa = f(a);
  fb = f(b);
  return fa * fb < 0;
}
Real findRoot(Residual, Real, Real, Real, Real, Real) { return solverFailure; }
