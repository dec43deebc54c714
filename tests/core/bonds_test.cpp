#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/headless_window.h"
#include "finance/bonds.h"

namespace {

// Coupon (PMT, percent), yield (i as held, a fraction) and price (PV) go straight into the
// registers; the dates are keyed, settlement then maturity.
void setUp(HeadlessWindow& w, Real coupon, Real yield, Real price) {
  w.state().finPMT = coupon;
  w.state().finI = yield;
  w.state().finPV = price;
}

struct PriceCase {
  const char* dates;
  Real coupon, yield;
  Real price, accrued;
};

void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.dates; }

class PriceKey : public testing::TestWithParam<PriceCase> {};

TEST_P(PriceKey, GivesCleanPriceAndAccruedInterest) {
  const PriceCase& c = GetParam();
  HeadlessWindow w;
  setUp(w, c.coupon, c.yield, 0);
  ASSERT_TRUE(w.run(std::string("9 ENTER 8 ENTER ") + c.dates + " PRICE"));
  const MachineState& s = w.state();
  EXPECT_EQ(s.entryState, Idle);
  EXPECT_NEAR(static_cast<double>(s.stackX), static_cast<double>(c.price), 1e-11);
  EXPECT_NEAR(static_cast<double>(s.stackY), static_cast<double>(c.accrued), 1e-13);
  EXPECT_EQ(s.stackZ, 8);  // not lifted
  EXPECT_EQ(s.stackT, 9);
  EXPECT_EQ(s.stackLift, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Bonds, PriceKey,
    testing::Values(PriceCase{"1.152000 ENTER 6.152010", 6, 0.07L, 92.684322189858L, 0.5081967213114754L},
                    // One coupon left: compound discounting all the same.
                    PriceCase{"3.012000 ENTER 6.152000", 8, 0.09L, 99.69886072286224L, 1.6830601092896176L},
                    // Settlement on a coupon date: that coupon counts, the accrued interest is a whole coupon.
                    PriceCase{"1.152000 ENTER 7.152000", 8, 0.09L, 99.52153110047847L, 4},
                    PriceCase{"1.162000 ENTER 7.152000", 8, 0.09L, 99.52362537302413L, 4.0L / 182},
                    // A 30-year bond, cross-checked with the spreadsheet PRICE definition (semiannual, actual/actual).
                    PriceCase{"3.102005 ENTER 11.202034", 5.25L, 0.048L, 107.07547328930073L, 1.5953038674033149L},
                    // Maturity on the 31st: the chain runs 31 August, 28 February, 28 August, ...
                    PriceCase{"8.302010 ENTER 8.312010", 6, 0.07L, 99.99704882753869L, 3 * 183.0L / 184},
                    // ... and the last period still ends on 31 August, not six months after 28 February.
                    PriceCase{"3.012010 ENTER 8.312010", 6, 0.07L, 99.519211710838991938572265900L, 3 * 1.0L / 184},
                    // Maturity before settlement.
                    PriceCase{"6.152010 ENTER 1.152000", 6, 0.07L, 0, 0}));

TEST(PriceKey, ChainFromTheEndOfAMonthRunsYearsBack) {
  const BondValue v = bondPrice(0.06L, 0.07L, DateRecord{2000, 15, 1}, DateRecord{2010, 31, 8});
  // Last coupon before settlement 28 August 1999, next 28 February 2000.
  EXPECT_NEAR(static_cast<double>(v.accrued), 3 * 140.0 / 184, 1e-15);
  EXPECT_GT(v.price, 90);
  EXPECT_LT(v.price, 100);
}

TEST(BondKeys, SetLastXAndLeaveTheStackOnABadDate) {
  HeadlessWindow w;
  setUp(w, 6, 0.07L, 0);
  ASSERT_TRUE(w.run("1.152000 ENTER 6.152010 PRICE"));
  EXPECT_NEAR(static_cast<double>(w.state().lastX), 6.15201, 1e-12);
  ASSERT_TRUE(w.run("1.152000 ENTER 6.152010 YTM"));
  EXPECT_NEAR(static_cast<double>(w.state().lastX), 6.15201, 1e-12);
  EXPECT_NEAR(static_cast<double>(w.state().stackY), 1.152, 1e-12);  // Y stays

  HeadlessWindow bad;
  setUp(bad, 6, 0.07L, 95);
  ASSERT_TRUE(bad.run("2.301999 ENTER 6.152010 PRICE"));
  EXPECT_EQ(bad.display().text(), "ERROR: Data errada");
  EXPECT_NEAR(static_cast<double>(bad.state().stackX), 6.15201, 1e-12);
  EXPECT_NEAR(static_cast<double>(bad.state().stackY), 2.301999, 1e-12);
  EXPECT_EQ(bad.state().lastX, 0);
  ASSERT_TRUE(bad.run("CLx YTM"));
  EXPECT_EQ(bad.display().text(), "ERROR: Data errada");
  EXPECT_EQ(bad.state().lastX, 0);
}

TEST(PriceKey, AYieldBelowMinus200PercentIsADomainError) {
  HeadlessWindow w;
  setUp(w, 6, -3, 0);
  ASSERT_TRUE(w.run("1.152000 ENTER 6.152010 PRICE"));
  EXPECT_EQ(w.display().text(), "ERROR: Domain");
  EXPECT_NEAR(static_cast<double>(w.state().stackX), 6.15201, 1e-12);
}

struct YieldCase {
  const char* dates;
  Real coupon, price;
  Real yieldPercent;
};

void PrintTo(const YieldCase& c, std::ostream* os) { *os << c.dates << " PV " << static_cast<double>(c.price); }

class YtmKey : public testing::TestWithParam<YieldCase> {};

TEST_P(YtmKey, FindsTheYieldInPercent) {
  const YieldCase& c = GetParam();
  HeadlessWindow w;
  setUp(w, c.coupon, 0, c.price);
  ASSERT_TRUE(w.run(std::string(c.dates) + " YTM"));
  const MachineState& s = w.state();
  EXPECT_EQ(s.entryState, Idle);
  EXPECT_NEAR(static_cast<double>(s.stackX), static_cast<double>(c.yieldPercent), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Bonds, YtmKey,
    testing::Values(YieldCase{"1.152000 ENTER 6.152010", 6, 92.684322189858L, 7},
                    // Spreadsheet YIELD of the same bond (bisection on the PRICE definition).
                    YieldCase{"1.152000 ENTER 6.152010", 6, 95, 6.67277826181365L},
                    YieldCase{"3.102005 ENTER 11.202034", 5.25L, 107.07547328930073L, 4.8L},
                    // Price 100 - accrued interest is not par: the yield is searched, not the coupon.
                    YieldCase{"1.152000 ENTER 7.152000", 8, 96, 100 * 2 * (104.0L / 96 - 1)},
                    // Maturity before settlement: no root.
                    YieldCase{"6.152010 ENTER 1.152000", 6, 95, -200}));

TEST(YtmKey, APriceOfZeroDividesByZero) {
  HeadlessWindow w;
  setUp(w, 6, 0, 0);
  ASSERT_TRUE(w.run("1.152000 ENTER 6.152010 YTM"));
  EXPECT_EQ(w.display().text(), "ERROR: Divisão por Zero");
  EXPECT_NEAR(static_cast<double>(w.state().stackX), 6.15201, 1e-12);
}

TEST(BondYield, IsTheInverseOfBondPrice) {
  const DateRecord settlement{1999, 1, 12}, maturity{2029, 1, 12};
  for (Real y : {0.0L, 0.01L, 0.06L, 0.15L, 0.4L}) {
    const Real price = bondPrice(0.06L, y, settlement, maturity).price;
    EXPECT_NEAR(static_cast<double>(bondYield(0.06L, price, settlement, maturity)), static_cast<double>(y), 1e-12);
  }
}

}  // namespace
