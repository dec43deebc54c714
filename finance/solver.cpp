/*
 * Finds a root of a function in two stages. The first widens an interval until the function
 * changes sign across it; the second closes in by Brent's method, interpolating where that
 * converges well and halving the interval otherwise. The ends and values left by the first are
 * what the second needs to start.
 */
#include "finance/solver.h"

#include <cmath>

namespace {
// Relative part of the convergence test: 1.25 * 2^-48, a single-precision constant widened.
constexpr Real relativeTolerance = static_cast<Real>(1.25f * 0x1p-48f);
constexpr Real expansionFactor = 1.6L;
constexpr int bracketAttempts = 50;
constexpr int iterationLimit = 100;
}  // namespace

bool bracketRoot(Residual f, Real lowerLimit, Real& a, Real& b, Real& fa, Real& fb) {
  fa = f(a);
  fb = f(b);
  for (int attempt = 0; attempt < bracketAttempts; ++attempt) {
    if (fa * fb < 0) return true;
    if (std::fabs(fa) < std::fabs(fb)) {
      // The end with the smaller residual moves outward: from a = 0, b = 1 it goes to a = -1.6.
      a += expansionFactor * (a - b);
      if (a < lowerLimit) a = lowerLimit;
      fa = f(a);
    } else {
      b += expansionFactor * (b - a);
      if (b < lowerLimit) b = lowerLimit;
      fb = f(b);
    }
  }
  return false;
}

Real findRoot(Residual f, Real a, Real b, Real fa, Real fb, Real tolerance) {
  if (fa * fb > 0) return solverFailure;
  Real c = 0, fc = fb, d = 0, e = 0;
  for (int iteration = 0; iteration < iterationLimit; ++iteration) {
    // Keeps the root between b and c. As fc starts equal to fb, the first pass takes c from a.
    if (fb * fc > 0) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const Real tol1 = relativeTolerance * std::fabs(b) + 0.5L * tolerance;
    const Real xm = 0.5L * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0) return b;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const Real s = fb / fa;
      Real p, q;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        q = fa / fc;
        const Real r = fb / fc;
        p = s * (2 * xm * q * (q - r) - (b - a) * (r - 1));
        q = (q - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      const Real min1 = 3 * xm * q - std::fabs(tol1 * q);
      const Real min2 = std::fabs(e * q);
      // Interpolation is accepted only if it stays within about three quarters of the way to c and
      // under half of e, an earlier step; otherwise the interval is halved.
      if (2 * p < (min1 < min2 ? min1 : min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    // Moves at least tol1, so a tiny step cannot stall the search.
    if (std::fabs(d) > tol1)
      b += d;
    else
      b += xm > 0 ? tol1 : -tol1;
    fb = f(b);
  }
  return solverFailure;
}
