#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/errors.h"
#include "finance/schedule.h"
#include "finance/schedule_sheet.h"
#include "finance/schedule_text.h"

// The rows of each system against independent decimal references run by tests/cli/schedule_sheet.py;
// here the rounding itself, the words, and what the summary, the page heads and the sheet show.

namespace {

Loan loan12(int s = 0) { return Loan{12, 0.01L, 1000, 0, s}; }

}  // namespace

TEST(ScheduleSystems, CentsRoundHalfAwayFromZero) {
  struct Case {
    Real cents, rounded;
  };
  const Case cases[] = {
      {2.5L, 3},
      {-2.5L, -3},
      {2.4999L, 2},
      {-2.5001L, -3},
      // A decimal half cent that binary arithmetic left a unit of the last digit short of it.
      {std::nextafter(2.5L, 0.0L), 3},
      {std::nextafter(-1000000.5L, 0.0L), -1000001},
      {std::nextafter(0.5L, 0.0L), 1},
      // Not a half cent: far more than rounding error below it.
      {0.5L - 1E-9L, 0},
      {1000000.5L - 1E-6L, 1000000},
      {7.5000000001L, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(roundCents(c.cents), c.rounded) << static_cast<double>(c.cents);
  EXPECT_FALSE(std::signbit(roundCents(-0.2L)));
}

TEST(ScheduleSystems, Words) {
  for (AmortisationSystem s : {AmortisationSystem::price, AmortisationSystem::rounded, AmortisationSystem::sac})
    EXPECT_EQ(systemOfWord(systemWord(s)), s);
  EXPECT_EQ(systemWord(AmortisationSystem::rounded), "rounded");
  for (const char* other : {"", "Price", "sac ", "SAC", "constant"}) EXPECT_FALSE(systemOfWord(other)) << other;
}

TEST(ScheduleSystems, SacSummaryShowsFirstAndLastInstallment) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(loan12(), t, AmortisationSystem::sac));
  const ScheduleSummary s = scheduleSummary(t, {'.', ','});
  ASSERT_EQ(s.rows.size(), 8u);
  using Row = std::array<std::string, 3>;
  EXPECT_EQ(s.rows[4], (Row{"Primeira prestação", "-93,33", ""}));
  EXPECT_EQ(s.rows[5], (Row{"Última prestação", "-84,20", ""}));
  EXPECT_EQ(s.rows[6], (Row{"Total do Principal", "-1.000,00", ""}));
  EXPECT_EQ(s.rows[7], (Row{"Total de Juros", "-65,00", ""}));

  ASSERT_TRUE(computeSchedule(loan12(), t, AmortisationSystem::rounded));
  const ScheduleSummary r = scheduleSummary(t, {'.', ','});
  ASSERT_EQ(r.rows.size(), 7u);
  EXPECT_EQ(r.rows[4], (Row{"Pagamento", "-88,85", "-1.066,20"}));
  // The last installment closes the loan: 11 of -88.85 and one of -88.84.
  EXPECT_EQ(r.rows[5], (Row{"Total do Principal", "-1.000,00", ""}));
  EXPECT_EQ(r.rows[6], (Row{"Total de Juros", "-66,19", ""}));
  EXPECT_EQ(t.lastPayment, -88.84L);
}

TEST(ScheduleSystems, NoPaymentsFaultAsThePriceTableDoes) {
  for (AmortisationSystem system : {AmortisationSystem::price, AmortisationSystem::rounded, AmortisationSystem::sac}) {
    Schedule t;
    EXPECT_THROW(computeSchedule(Loan{0, 0.01L, 1000, 0, 0}, t, system), MathError);
    ASSERT_TRUE(computeSchedule(Loan{0, 0, 1000, 0, 0}, t, system));
    EXPECT_EQ(t.rows.size(), 1u);
    // Beyond the cents a Real tells apart: no table in cents.
    if (system != AmortisationSystem::price)
      EXPECT_THROW(computeSchedule(Loan{12, 0.01L, 1E17L, 0, 0}, t, system), MathError);
  }
}

TEST(ScheduleSystems, PageHeads) {
  struct Case {
    AmortisationSystem system;
    Loan loan;
    char group, point;
    std::string title, figures;
  };
  const Case cases[] = {
      {AmortisationSystem::price, Loan{360, 0.00875L, 350000, 0, 0}, '.', ',', "Tabela Price - impresso em 03/01/2027",
       "n = 360   i = 0,8750 %   PV = 350.000,00   PMT = -3.201,59   FV = 0,00"},
      {AmortisationSystem::rounded, loan12(), ',', '.', "Tabela Price, parcelas em centavos - impresso em 03/01/2027",
       "n = 12   i = 1.0000 %   PV = 1,000.00   PMT = -88.85   FV = 0.00"},
      {AmortisationSystem::sac, Loan{2044, 0.01L, 1000, -100, 1}, ',', '.', "SAC - impresso em 03/01/2027",
       "n = 2,044   i = 1.0000 %   PV = 1,000.00   PMT = -0.44 a -2.09   FV = -100.00"},
  };
  for (const Case& c : cases) {
    Schedule t;
    ASSERT_TRUE(computeSchedule(c.loan, t, c.system));
    const std::vector<std::string> head = schedulePageHead(t, "03/01/2027", {c.group, c.point});
    ASSERT_EQ(head.size(), 2u);
    EXPECT_EQ(head[0], c.title);
    EXPECT_EQ(head[1], c.figures);
  }
}

TEST(ScheduleSystems, SheetInTheUsersConventions) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(Loan{2, 0.01L, 1000.5L, 0, 0}, t, AmortisationSystem::sac));
  EXPECT_EQ(renderScheduleSheet(t, SheetConventions{';', ',', "\r\n", true}),
            "\xEF\xBB\xBF"
            "Período;Saldo inicial;Prestação;Juros;Amortização;Saldo final\r\n"
            "1;1000,50;-510,26;-10,01;-500,25;500,25\r\n"
            "2;500,25;-505,25;-5,00;-500,25;0,00\r\n");
  // A decimal comma between fields also a comma: the numbers are quoted.
  EXPECT_EQ(renderScheduleSheet(t, SheetConventions{',', ',', "\n", false}).substr(67),
            "1,\"1000,50\",\"-510,26\",\"-10,01\",\"-500,25\",\"500,25\"\n"
            "2,\"500,25\",\"-505,25\",\"-5,00\",\"-500,25\",\"0,00\"\n");
  // The level payment with every digit the file formats keep.
  ASSERT_TRUE(computeSchedule(loan12(), t));
  const std::string price = renderScheduleSheet(t, SheetConventions{});
  EXPECT_EQ(price.substr(0, price.find('\n', 70) + 1),
            "Período,Saldo inicial,Prestação,Juros,Amortização,Saldo final\n"
            "1,1000,-88.8487886783417,-10,-78.8487886783417,921.151211321658\n");
}
