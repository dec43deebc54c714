#pragma once

#include <type_traits>
#include <utility>

#include "engine/real.h"

// Result of a root search that found nothing.
constexpr Real solverFailure = -2;
// Absolute tolerance every caller passes to findRoot: 1.25 * 2^-49, a single-precision constant widened.
constexpr Real solverTolerance = static_cast<Real>(1.25f * 0x1p-49f);
// Lowest rate the rate and IRR searches may reach: -1 + 2.220446049250313E-15.
constexpr Real rateLowerBound = -1.0L + solverTolerance;

// A residual function of one rate, passed without allocating: a non-owning reference to a callable.
class Residual {
 public:
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Residual>>>
  Residual(F& f) : object_(&f), call_([](void* o, Real x) -> Real { return (*static_cast<F*>(o))(x); }) {}
  Real operator()(Real x) const { return call_(object_, x); }

 private:
  void* object_;
  Real (*call_)(void*, Real);
};

// Widens [a, b] until f changes sign across it (at most 50 expansions by 1.6; a moved end is kept
// at or above lowerLimit). On return fa = f(a) and fb = f(b).
bool bracketRoot(Residual f, Real lowerLimit, Real& a, Real& b, Real& fa, Real& fb);
// Brent's method on a sign-changing interval; solverFailure when it does not bracket or does not converge.
Real findRoot(Residual f, Real a, Real b, Real fa, Real fb, Real tolerance);
