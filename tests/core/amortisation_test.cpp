#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <vector>

#include "stack_fixture.h"

namespace {

// Expected values: the spreadsheet CUMIPMT and CUMPRINC definitions (payment from PMT over the
// remaining term) evaluated to 30 digits.
struct AmortCase {
  const char* keys;
  Real interest, principal, count, n, pv;
  Real t = 7;  // the former Y
};

void PrintTo(const AmortCase& c, std::ostream* os) { *os << c.keys; }

class AmortKey : public StackFixture, public ::testing::WithParamInterface<AmortCase> {};

TEST_P(AmortKey, SplitsThePaymentsAndAdvancesTheLoan) {
  const AmortCase c = GetParam();
  keys(std::string("7 ENTER ") + c.keys);
  const Real tolerance = 1E-11L;
  EXPECT_NEAR(s().stackX, c.interest, tolerance) << c.keys;
  EXPECT_NEAR(s().stackY, c.principal, tolerance) << c.keys;
  EXPECT_EQ(s().stackZ, c.count) << c.keys;
  EXPECT_NEAR(s().stackT, c.t, tolerance) << c.keys;
  EXPECT_EQ(s().finN, c.n) << c.keys;
  EXPECT_NEAR(s().finPV, c.pv, tolerance) << c.keys;
  EXPECT_EQ(s().stackLift, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AmortKey,
    ::testing::Values(
        // 360 payments keyed rounded to cents: the exact term 360.006 counts as 360.
        AmortCase{"0 n 0.75 i 100000 PV -804.62 PMT 0 FV 12 AMORT", -8972.27430490265421617759067976L,
                  -683.197098434738585998957314107L, 12, 12, 99316.8029015652614140010426859L},
        AmortCase{"0 n 0.75 i 100000 PV -804.62 PMT 0 FV 12 AMORT 12 AMORT", -8908.18570460067415070200811583L,
                  -747.285698736718651474539878042L, 12, 24,
                  99316.8029015652614140010426859L - 747.285698736718651474539878042L,
                  -8972.27430490265421617759067976L},
        AmortCase{"BEG 0 n 0.75 i 100000 PV -798.63 PMT 0 FV 12 AMORT", -8161.06630759568656692564831738L,
                  -1422.52813740420703324958542343L, 12, 12, 100000 - 1422.52813740420703324958542343L},
        // BEGIN, payments 13 to 24: the balance stands just after payment 12, so payment 13 carries
        // a month's interest like every later one.
        AmortCase{"BEG 0 n 0.75 i 100000 PV -798.63 PMT 0 FV 12 AMORT 12 AMORT", -8841.87166709744332575881698841L,
                  -741.722777902450274416416752385L, 12, 24, 97835.7490846933426923339978242L,
                  -8161.06630759568656692564831738L},
        // n left holding the term: the first AMORT is still that of a loan on its first payment date.
        AmortCase{"BEG 360 n 0.75 i 100000 PV -798.63 PMT 0 FV 12 AMORT 12 AMORT", -8841.87166709744332575881698841L,
                  -741.722777902450274416416752385L, 12, 384, 97835.7490846933426923339978242L,
                  -8161.06630759568656692564831738L},
        // A balloon: the balance after a payment is valued with the balloon a period further away.
        AmortCase{"BEG 60 n 0.5 i 20000 PV -5000 FV PMT 0 n 12 AMORT 12 AMORT", -959.486845106242861293568976086L,
                  -2801.61193628383207307009138967L, 12, 24, 14460.0323336964659470640984056L,
                  -1022.74305137037295449785016100L},
        AmortCase{"0 n 0.75 i 100000 PV -804.62 PMT 0 FV 0 AMORT", 0, 0, 0, 0, 100000},
        AmortCase{"BEG 0 n 0.75 i 100000 PV -798.63 PMT 0 FV 0 AMORT", 0, 0, 0, 0, 100000},
        AmortCase{"0 i 1000 PV -100 PMT 0 FV 3 AMORT", 0, -300, 3, 3, 700},
        // Exact terms 10.004 and 10.5886: 10 and 11 remaining payments.
        AmortCase{"1 i 1000 PV -105.5419261076363 PMT 0 FV 1 AMORT", -10, -95.5820765511713611823241951307L, 1, 1,
                  1000 - 95.5820765511713611823241951307L},
        AmortCase{"1 i 1000 PV -100 PMT 0 FV 1 AMORT", -10, -86.4540757112639284437776493858L, 1, 1,
                  1000 - 86.4540757112639284437776493858L}));

// BEGIN loans as keyed: the first payment falls on the loan's date and carries no interest, also
// at low rates where the balance grown by a period is nearly a whole number of payments too.
// Expected: the annuity-due schedule, row by row.
TEST(AmortKeyBegin, FirstPaymentOfAKeyedLoanCarriesNoInterest) {
  struct Case {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"BEG 12 n 0.05 i 1000 PV 0 FV PMT 1 AMORT", " 0.00  BEGIN"},
      {"BEG 12 n 0.05 i 1000 PV 0 FV PMT 1 AMORT RCL PV", " 916.44  BEGIN"},
      {"BEG 12 n 0.05 i 1000 PV 0 FV PMT 3 AMORT", "-0.87  BEGIN"},
      {"BEG 30 n 0.02 i 5000 PV 0 FV PMT 30 AMORT", "-14.51  BEGIN"},
      {"BEG 120 n 1.624 i 309640 PV -126495 FV PMT 12 AMORT", "-53,869.65  BEGIN"},
      {"BEG 360 n 0.999 i 105420 PV 0 FV PMT 24 AMORT", "-23,893.82  BEGIN"},
      // Half way through a 24-payment loan at a low rate, n = 12 is also the term of the balance
      // as it stands; the balance grown by a period fits the payment better.
      {"BEG 24 n 0.05 i 1000 PV 0 FV PMT 0 n 12 AMORT 12 AMORT", "-1.63  BEGIN"},
      // A payment keyed to the cent at 0.01 %: after the first AMORT both readings fit within the
      // allowance, the wrong one more closely; n, no longer the term, shows the payment was made.
      {"BEG 11 n 0.01 i 1000 PV -90.95 PMT 1 AMORT 1 AMORT", "-0.09  BEGIN"},
      // The payment keyed to the cent on a 480-payment loan: neither reading is a whole term within
      // the allowance (479.97 and 480.59); n, holding the term, shows the loan as keyed.
      {"BEG 480 n 0.1 i 100000 PV -262.17 PMT 12 AMORT", "-1,088.16  BEGIN"},
      {"BEG 480 n 0.1 i 100000 PV -262.17 PMT 1 AMORT 1 AMORT", "-99.74  BEGIN"},
  };
  for (const auto& c : cases) {
    HeadlessWindow w;
    ASSERT_TRUE(w.run(c.keys)) << c.keys;
    EXPECT_EQ(w.displayLine(), c.shown) << c.keys;
  }
}

// A BEGIN schedule kept row by row, independently of AMORT: payment 1 on the loan's date, each
// later one a period after the previous, with that period's interest on the balance.
struct BeginSchedule {
  Real i, payment, balance;
  int paid = 0;
  // Interest and principal of the next k payments, with the calculator's signs.
  std::pair<Real, Real> next(int k) {
    Real interest = 0, principal = 0;
    for (int j = 0; j < k; ++j, ++paid) {
      const Real owed = paid == 0 ? 0 : balance * i;
      interest -= owed;
      principal += payment + owed;
      balance += payment + owed;
    }
    return {interest, principal};
  }
};

// Random BEGIN loans, with and without balloons, keyed as a user would (n the term or 0), then
// amortised in a few successive AMORTs that cover the whole term.
TEST(AmortKeyBegin, SuccessiveAmortsFollowTheBeginSchedule) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> term(1, 480), cents(1, 500), percentOfPv(0, 90);
  std::uniform_real_distribution<double> amount(100, 1000000);
  int mismatches = 0;
  for (int loan = 0; loan < 3000 && mismatches < 10; ++loan) {
    const int n = term(random);
    const Real ratePercent = cents(random) / 100.0L, i = ratePercent / 100;
    const Real pv = std::round(amount(random));
    // A balloon of up to 90 % of the loan, so that the payments stay negative.
    const Real fv = loan % 2 ? -std::round(pv * percentOfPv(random) / 100) : 0;
    const bool nHoldsZero = loan % 3 == 0;
    char keys[160];
    std::snprintf(keys, sizeof keys, "BEG %d n %.2Lf i %.0Lf PV %.0Lf FV PMT%s", n, ratePercent, pv, fv,
                  nHoldsZero ? " 0 n" : "");
    HeadlessWindow w;
    ASSERT_TRUE(w.run(keys)) << keys;
    const Real v = std::pow(1 + i, static_cast<Real>(-n));
    BeginSchedule schedule{i, -(pv + fv * v) * i / ((1 + i) * (1 - v)), pv};
    std::string done = keys;
    while (schedule.paid < n) {
      const int k = std::uniform_int_distribution<int>(1, n - schedule.paid)(random);
      const auto [interest, principal] = schedule.next(k);
      ASSERT_TRUE(w.run(std::to_string(k) + " AMORT"));
      done += " " + std::to_string(k) + " AMORT";
      const MachineState& s = w.state();
      const Real tolerance = 1E-9L * (pv + std::fabs(fv));
      const bool same = std::fabs(s.stackX - interest) <= tolerance && std::fabs(s.stackY - principal) <= tolerance &&
                        std::fabs(s.finPV - schedule.balance) <= tolerance;
      if (!same) {
        ADD_FAILURE() << done << ": interest " << static_cast<double>(s.stackX) << " expected "
                      << static_cast<double>(interest) << ", principal " << static_cast<double>(s.stackY)
                      << " expected " << static_cast<double>(principal);
        ++mismatches;
        break;
      }
    }
    // After the last payment the balloon, due a period later, is all that is left.
    if (mismatches == 0) {
      EXPECT_NEAR(w.state().finPV, -fv / (1 + i), 1E-9L * (pv + std::fabs(fv))) << done;
    }
  }
}

TEST_F(AmortKey, BadCountsAndUnsolvableLoansChangeNothing) {
  struct Case {
    const char* count;
    const char* error;
  } cases[] = {
      {"1.5", "ERROR: X tem que ser inteiro"},
      {"-1", "ERROR: X tem que ser > 0"},
      {"32768", "ERROR: X tem que ser > 0"},  // more than a 16-bit count
  };
  for (const auto& c : cases) {
    HeadlessWindow fresh;
    ASSERT_TRUE(fresh.run(std::string("5 n 1 i 1000 PV -100 PMT 0 FV ") + c.count + " AMORT"));
    EXPECT_EQ(fresh.displayLine(), c.error) << c.count;
    EXPECT_EQ(fresh.state().finN, 5);
    EXPECT_EQ(fresh.state().finPV, 1000);
  }
  // The payment never covers the interest: no term solves the loan.
  keys("5 n 1 i 1000 PV -5 PMT 0 FV 12 AMORT");
  EXPECT_EQ(w.displayLine(), "ERROR: Domain");
  EXPECT_EQ(s().stackX, 12);
  EXPECT_EQ(s().finN, 5);
  EXPECT_EQ(s().finPV, 1000);
}

// A zero result is +0 and shows as " 0.00": no payments of a negative payment, no principal, no days.
TEST(AmortAndInterest, NoResultIsANegativeZero) {
  for (const char* k :
       {"0 n 0.75 i 100000 PV -804.62 PMT 0 FV 0 AMORT", "BEG 0 n 0.75 i 100000 PV -798.63 PMT 0 FV 0 AMORT",
        "60 n 7 i 0 PV INT", "0 n 7 i 450 PV INT"}) {
    HeadlessWindow w;
    ASSERT_TRUE(w.run(k));
    EXPECT_EQ(w.displayLine().substr(0, 5), " 0.00") << k;
    const MachineState& s = w.state();
    for (Real v : {s.stackX, s.stackY, s.stackZ}) EXPECT_FALSE(v == 0 && std::signbit(v)) << k;
  }
}

TEST_F(AmortKey, SimpleInterestOnBothYears) {
  keys("60 n 7 i 450 PV INT");
  EXPECT_NEAR(s().stackX, -5.25L, 1E-15L);
  EXPECT_EQ(s().stackY, -450);
  EXPECT_NEAR(s().stackZ, -5.17808219178082191780821917808L, 1E-15L);
  EXPECT_EQ(s().stackT, 450);  // the former X
  keys("+");
  EXPECT_NEAR(s().stackX, -455.25L, 1E-13L);
}

}  // namespace
