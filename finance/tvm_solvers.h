#pragma once

#include "engine/real.h"

// The annuity equation solved for each of its five quantities. s is the payment timing (1 at the
// beginning of the period), c compounds an odd first period (the fraction of n) instead of charging it
// simple interest. A fault (a logarithm of zero, a division by zero, an overflow) throws MathError.

// The number of periods; rounded up unless the exact n exceeds a whole number by 0.005 or less.
Real solveN(Real i, Real pv, Real pmt, Real fv, int s);
// The exact (unrounded) number of periods that solveN rounds.
Real exactPeriods(Real i, Real pv, Real pmt, Real fv, int s);
// The periodic rate as a fraction, or a value below -1 when no rate solves the problem.
Real solveRate(Real n, Real pmt, Real pv, Real fv, int s);
Real solvePV(Real n, Real i, Real pmt, Real fv, int s, int c);
Real solvePMT(Real n, Real i, Real pv, Real fv, int s, int c);
Real solveFV(Real n, Real i, Real pv, Real pmt, int s, int c);

// The problem the rate search holds fixed while it varies the rate; n is used whole, fraction included.
struct TvmProblem {
  Real n, pmt, pv, fv;
  int s;
};
// Residual of the annuity equation at the trial rate x.
Real tvmResidual(const TvmProblem& problem, Real x);
