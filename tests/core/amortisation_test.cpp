#include <cmath>
#include <ostream>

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
