/*
 * Exercises bracketRoot, which widens a and b until the residual changes sign, and findRoot, which
 * closes in on the root between them. bracketRoot moves the ends in place and fills fa and fb, and
 * findRoot needs those values to match its ends. Tests that call findRoot alone supply them by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "finance/solver.h"

namespace {
struct Counted {
  Real root;
  int calls = 0;
  Real operator()(Real x) {
    ++calls;
    return x - root;
  }
};
}  // namespace

TEST(Solver, LinearResidualWidensUpwardsAndConverges) {
  Counted f{0.05L};
  Real a = 9E-5L, b = 9E-5L + 0.008L, fa, fb;
  EXPECT_TRUE(bracketRoot(f, rateLowerBound, a, b, fa, fb));
  EXPECT_EQ(a, 9E-5L);  // |fa| >= |fb|: only b moved
  EXPECT_GT(b, 0.05L);
  EXPECT_EQ(fa, a - 0.05L);
  EXPECT_EQ(fb, b - 0.05L);
  const Real root = findRoot(f, a, b, fa, fb, solverTolerance);
  EXPECT_NEAR(root, 0.05L, 4.440892098500626E-15L * 0.05L + 1.1102230246251565E-15L);
  // Two evaluations at the starting ends and up to 50 expansions belong to bracketRoot; the rest
  // bounds findRoot.
  EXPECT_LE(f.calls, 2 + 50 + 100 + 1);
}

TEST(Solver, ZeroAtBIsReturnedAtOnce) {
  Counted f{0.25L};
  EXPECT_EQ(findRoot(f, 0.0L, 0.25L, -0.25L, 0.0L, solverTolerance), 0.25L);
  EXPECT_EQ(f.calls, 0);
}

TEST(Solver, SameSignEndsFailWithoutEvaluating) {
  Counted f{0.25L};
  EXPECT_EQ(findRoot(f, 0.5L, 1.0L, 0.25L, 0.75L, solverTolerance), solverFailure);
  EXPECT_EQ(f.calls, 0);
}

TEST(Solver, NoSignChangeFailsAfterFiftyExpansions) {
  int calls = 0;
  auto f = [&calls](Real x) {
    ++calls;
    // Never below 1, so no widening can find a sign change.
    return x * x + 1;
  };
  Real a = 9E-5L, b = 9E-5L + 0.008L, fa, fb;
  EXPECT_FALSE(bracketRoot(f, rateLowerBound, a, b, fa, fb));
  EXPECT_EQ(calls, 52);
  EXPECT_EQ(findRoot(f, a, b, fa, fb, solverTolerance), solverFailure);
}

TEST(Solver, ExpansionStopsAtTheLowerLimitAndStaysThere) {
  // Decreasing towards the left so the left end keeps moving down.
  auto f = [](Real x) { return 10 + x; };
  // The root at -10 lies below the limit, where the residual is still about 9.
  Real a = -0.5L, b = 0.5L, fa, fb;
  EXPECT_FALSE(bracketRoot(f, rateLowerBound, a, b, fa, fb));
  EXPECT_EQ(a, rateLowerBound);
  EXPECT_EQ(fa, 10 + rateLowerBound);
  EXPECT_EQ(rateLowerBound, -1.0L + 2.220446049250313E-15L);
}

TEST(Solver, StartingPointsAreNotClamped) {
  auto f = [](Real x) { return x + 3; };
  // The residuals are -2 and 1, already of opposite sign, so a stays although it is below
  // rateLowerBound.
  Real a2 = -5, b2 = -2, fa2, fb2;
  EXPECT_TRUE(bracketRoot(f, rateLowerBound, a2, b2, fa2, fb2));
  EXPECT_EQ(a2, -5);
  EXPECT_EQ(b2, -2);
  EXPECT_NEAR(findRoot(f, a2, b2, fa2, fb2, solverTolerance), -3, 1e-14);
}

TEST(Solver, NonlinearRootsConverge) {
  struct Case {
    Real (*f)(Real);
    Real a, b, root;
  } cases[] = {
      {[](Real x) { return std::pow(1 + x, 12.0L) - 2; }, 0.01L, 0.02L, std::pow(2.0L, 1 / 12.0L) - 1},
      {[](Real x) { return std::exp(x) - 3; }, 0.0L, 0.1L, std::log(3.0L)},
      {[](Real x) { return x * x * x - 0.001L; }, -0.5L, 0.0L, 0.1L},
  };
  for (const auto& c : cases) {
    // Working copies, because bracketRoot changes the ends in place.
    Real a = c.a, b = c.b, fa, fb;
    auto f = c.f;
    bracketRoot(f, rateLowerBound, a, b, fa, fb);
    EXPECT_NEAR(findRoot(f, a, b, fa, fb, solverTolerance), c.root, 1e-14L);
  }
}
