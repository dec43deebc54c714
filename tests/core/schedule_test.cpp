/*
 * Checks the amortisation table and the texts made from it. computeSchedule fills a Schedule whose
 * row 0 holds the opening balance and whose row k holds payment k and the balance after it; the
 * summary, the rendered formats, the list lines and the graph text are then built from that table,
 * so the text tests compute first and format afterwards. Payments, principal and interest are
 * negative for a positive loan. Separators are passed in as {group, point}, and inexact amounts
 * are compared within a tolerance, while the closing balance must be exactly 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/machine_state.h"
#include "finance/schedule.h"
#include "finance/schedule_text.h"

namespace {

// Twelve payments at 1 % a period on 1000 with nothing left over; s is 0 for payments at the end
// of a period and 1 for payments at its beginning.
Loan loan12(int s = 0) { return Loan{12, 0.01L, 1000, 0, s}; }

// Splits at each terminator and keeps empty lines, but adds none after a final terminator:
// "a\n\nb\n" gives "a", "" and "b". The terminator must not be empty, or the search would match at
// the same place for ever.
std::vector<std::string> lines(const std::string& text, const std::string& end) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = text.find(end, at);
    // Text after the last terminator still counts as a line.
    if (next == std::string::npos) {
      out.push_back(text.substr(at));
      break;
    }
    out.push_back(text.substr(at, next - at));
    at = next + end.size();
  }
  return out;
}

// Expected rows: the annuity's closed forms (balance after k payments) computed to 30 digits.
TEST(Schedule, RowsOfTheTwelvePaymentLoan) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(loan12(), t));
  // The opening row plus one for each payment.
  ASSERT_EQ(t.rows.size(), 13u);
  EXPECT_NEAR(t.payment, -88.8487886783417073L, 1E-12L);
  EXPECT_EQ(t.rows[0].balance, 1000);
  EXPECT_EQ(t.rows[0].principal, 0);
  // 1 % of 1000 is 10; the rest of the 88.85 payment, 78.85, is principal and brings the balance
  // to 921.15.
  EXPECT_NEAR(t.rows[1].interest, -10, 1E-12L);
  EXPECT_NEAR(t.rows[1].principal, -78.8487886783417073L, 1E-12L);
  EXPECT_NEAR(t.rows[1].balance, 921.151211321658293L, 1E-12L);
  EXPECT_NEAR(t.rows[6].balance, 514.921064580199442L, 1E-11L);
  // Rounding leaves a few 1E-13 at the end; under a hundredth of a cent it is exactly 0, not -0.
  EXPECT_EQ(t.rows[12].balance, 0);
  // EXPECT_EQ holds -0 equal to 0, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(t.rows[12].balance));
  EXPECT_NEAR(t.totalPrincipal, -1000, 1E-12L);
  // Twelve payments of 88.8488 come to 1066.1855, which is 66.1855 more than the loan.
  EXPECT_NEAR(t.totalInterest, -66.1854641401004881L, 1E-11L);
}

// Rates just above the zero-rate threshold: the payment is the loan over the term (to the rate's
// first order), and the loan is paid off, in either timing.
TEST(Schedule, RatesNearZeroPayTheLoanOff) {
  for (int s : {0, 1})
    for (Real i : {1E-17L, 1E-12L, 1E-8L, 5E-5L}) {
      Schedule t;
      ASSERT_TRUE(computeSchedule(Loan{12, i, 1000, 0, s}, t));
      // For small i the payment is the loan over n times 1 + i(n + 1)/2, or 1 + i(n - 1)/2 when
      // paid at the beginning: with n = 12 the factors are 6.5 and 5.5.
      const Real expected = -1000.0L / 12 * (1 + i * (s ? 5.5L : 6.5L));
      // The term in i * i covers what the first-order formula leaves out, and 1E-15 covers
      // rounding at the smallest rates.
      EXPECT_NEAR(t.payment / expected, 1, 1E-15L + 1000 * i * i) << "i " << static_cast<double>(i) << " s " << s;
      EXPECT_EQ(t.rows[12].balance, 0) << "i " << static_cast<double>(i) << " s " << s;
    }
}

TEST(Schedule, BeginModeFirstPaymentIsAllPrincipal) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(loan12(1), t));
  // Paying a period earlier divides the payment by 1.01: 88.8488 / 1.01 = 87.9691.
  EXPECT_NEAR(t.payment, -87.9690977013284231L, 1E-12L);
  EXPECT_EQ(t.rows[1].interest, 0);
  EXPECT_EQ(t.rows[1].principal, t.payment);
  // Interest runs on what the first payment left: 1 % of 1000 - 87.9691 is 9.1203.
  EXPECT_NEAR(t.rows[2].interest, -9.12030902298671577L, 1E-12L);
  EXPECT_NEAR(t.rows[6].balance, 509.822836218019249L, 1E-11L);
  EXPECT_EQ(t.rows[12].balance, 0);
}

TEST(Schedule, PaymentCountLimits) {
  struct Case {
    int n;
    Real i;
    bool made;
    std::size_t rows;
  };
  // 2044 payments are the most that get a table. A refused count returns false and leaves the
  // fresh schedule without rows, while no payments at a zero rate succeed with the opening row
  // alone.
  for (const Case c : {Case{2044, 0.0025L, true, 2045}, Case{2045, 0.0025L, false, 0}, Case{-1, 0.01L, false, 0},
                       Case{32767, 0.01L, false, 0}, Case{0, 0, true, 1}}) {
    Schedule t;
    EXPECT_EQ(computeSchedule(Loan{c.n, c.i, 1000, 0, 0}, t), c.made) << c.n;
    EXPECT_EQ(t.rows.size(), c.rows) << c.n;
    if (c.n == 0) {
      EXPECT_EQ(t.payment, 0);
    }
  }
}

TEST(Schedule, NoPaymentsAtARateIsAFault) {
  Schedule t;
  // Caught by hand rather than with EXPECT_THROW because the error's id is needed for the text.
  try {
    computeSchedule(Loan{0, 0.01L, 1000, 0, 0}, t);
    FAIL() << "no fault";
  } catch (const MathError& e) {
    EXPECT_EQ(scheduleFaultText(e.id), "ERROR: Bad Annuity Data");
  }
  EXPECT_EQ(scheduleFaultText(err::domain), "Domain");
  EXPECT_EQ(scheduleRefusedText(), "Not enough memory!");
}

TEST(Schedule, LoanFromRegistersTakesWholePaymentsAndTheMode) {
  struct Case {
    Real finN;
    int n;
  };
  // Fractions are cut toward zero, so 12.9 gives 12 and -0.5 gives 0. -7 and NaN become -1 and
  // 1E10 stops at 32767, two counts that computeSchedule refuses.
  for (const Case c : {Case{12.9L, 12}, Case{-0.5L, 0}, Case{-7, -1}, Case{1E10L, 32767},
                       Case{std::numeric_limits<Real>::quiet_NaN(), -1}}) {
    MachineState s;
    s.finN = c.finN;
    s.finI = 0.02L;
    // The payment register is set to show that it has no part in building the loan.
    s.finPMT = -5;  // never a parameter
    s.beginMode = 1;
    const Loan l = loanFromRegisters(s);
    EXPECT_EQ(l.n, c.n) << static_cast<double>(c.finN);
    EXPECT_EQ(l.s, 1);
    EXPECT_EQ(l.i, 0.02L);
  }
}

TEST(ScheduleText, MoneyFields) {
  struct Case {
    Real value;
    int width;
    char group, point;
    const char* text;
  };
  // Text is padded on the left to the width. 1.234.567,89 has 12 characters: it fits a width of
  // 13, but in 12 it turns scientific. A scientific text wider than the column is not cut, as
  // -1.2346e6 takes 9 characters in a column of 8, and a zero exponent is left out, as in 5.5000.
  const Case cases[] = {
      {1000, 15, ',', '.', "       1,000.00"},
      {-78.8487886783L, 12, ',', '.', "      -78.85"},
      {1234567.891L, 13, '.', ',', " 1.234.567,89"},
      {1234567.891L, 12, '.', ',', "    1,2346e6"},
      // Too wide for its column, or past twelve integer digits: scientific with four decimals.
      {1.5E12L, 12, ',', '.', "   1.5000e12"},
      {-1234567.89L, 8, ',', '.', "-1.2346e6"},
      {0, 5, ',', '.', " 0.00"},
      {5.5L, 4, ',', '.', " 5.5000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatMoneyField(c.value, c.width, {c.group, c.point}), c.text) << static_cast<double>(c.value);
}

TEST(ScheduleText, SummaryOfTheTwelvePaymentLoan) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(loan12(), t));
  const ScheduleSummary s = scheduleSummary(t, {',', '.'});
  // The annual figures come from unrounded values: 12 * 88.8488 is 1,066.19, where 12 * 88.85
  // would show 1,066.20. The effective annual rate compounds, 1.01 to the 12th less 1, or 12.6825
  // %.
  const std::vector<std::array<std::string, 3>> want = {
      {"", "Mensal", "Anual"},
      {"Prazo (n)", "12", "1"},
      {"Juro Nominal (i)", " 1.0000 %", " 12.0000 %"},
      {"Juro Efetivo", " 1.0000 %", " 12.6825 %"},
      {"Pagamento", "-88.85", "-1,066.19"},
      {"Total do Principal", "-1,000.00", ""},
      {"Total de Juros", "-66.19", ""},
  };
  EXPECT_EQ(s.rows, want);
}

TEST(ScheduleText, TermInYearsAndMonths) {
  struct Case {
    int n;
    const char* monthly;
    const char* annual;
  };
  // Whole years show as a bare number, 360 as "30"; otherwise both parts appear, even a zero year
  // count. 2044 = 170 * 12 + 4.
  for (const Case c : {Case{30, "30", "2 ano(s) 6 mes(es)"}, Case{360, "360", "30"}, Case{5, "5", "0 ano(s) 5 mes(es)"},
                       Case{2044, "2,044", "170 ano(s) 4 mes(es)"}}) {
    Schedule t;
    ASSERT_TRUE(computeSchedule(Loan{c.n, 0.005L, 1000, 0, 0}, t));
    const ScheduleSummary s = scheduleSummary(t, {',', '.'});
    EXPECT_EQ(s.rows[1][1], c.monthly);
    EXPECT_EQ(s.rows[1][2], c.annual);
  }
}

TEST(ScheduleText, TextCsvAndPrint) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(loan12(), t));
  const ScheduleSummary s = scheduleSummary(t, {',', '.'});

  const std::string text = renderSchedule(s, t, ScheduleFormat::text, {',', '.'});
  std::vector<std::string> l = lines(text, "\r\n");
  // Seven summary rows, two empty lines, two lines of heads and the twelve payments; the opening
  // row is not listed.
  ASSERT_EQ(l.size(), 7u + 2 + 2 + 12);
  EXPECT_EQ(l[0], std::string(26, ' ') + "\t         Mensal\t          Anual");
  EXPECT_EQ(l[4], "Pagamento                 \t         -88.85\t      -1,066.19");
  EXPECT_EQ(l[7], "");
  EXPECT_EQ(l[8], "");
  EXPECT_EQ(l[9], "      \t        Efetivo\t   Principal\t       Juros\t          Saldo");
  EXPECT_EQ(l[10], "Período\t          Saldo\t   Pagamento\t   Pagamento\t          Saldo");
  // The first amount is the balance before the payment, the last the balance after it.
  EXPECT_EQ(l[11], "     1\t       1,000.00\t      -78.85\t      -10.00\t         921.15");
  EXPECT_EQ(l[22], "    12\t          87.97\t      -87.97\t       -0.88\t           0.00");

  const std::string print = renderSchedule(s, t, ScheduleFormat::print, {',', '.'});
  EXPECT_EQ(print.find('\t'), std::string::npos);
  // Each tab becomes exactly one blank in the print format, so the two texts keep the same length
  // and columns.
  std::string tabsAsBlanks = text;
  for (char& c : tabsAsBlanks)
    if (c == '\t') c = ' ';
  EXPECT_EQ(print, tabsAsBlanks);

  const std::string csv = renderSchedule(s, t, ScheduleFormat::csv, {',', '.'});
  EXPECT_EQ(csv.find('\r'), std::string::npos);
  l = lines(csv, "\n");
  // The extra line is an empty one between the heads and the payments, which moves payment 1 to
  // index 12.
  ASSERT_EQ(l.size(), 7u + 2 + 2 + 1 + 12);
  EXPECT_EQ(l[0], "\"\",\"Mensal\",\"Anual\"");
  EXPECT_EQ(l[9], "\" \",\"Efetivo\",\"Principal\",\"Juros\",\"Saldo\"");
  EXPECT_EQ(l[11], "");
  // CSV numbers have six significant digits and no grouping, and each payment line ends with a
  // comma.
  EXPECT_EQ(l[12], "\"1\",\"1000\",\"-78.8488\",\"-10\",\"921.151\",");
  EXPECT_EQ(l[23], "\"12\",\"87.9691\",\"-87.9691\",\"-0.879691\",\"0\",");
}

TEST(ScheduleText, GeneralFormatOfTheCsv) {
  Schedule t;
  // One payment without interest repays the whole loan, so the balance before it and the principal
  // share the same digits.
  ASSERT_TRUE(computeSchedule(Loan{1, 0, 1234567.89L, 0, 0}, t));
  const std::string csv = renderSchedule(scheduleSummary(t, {',', '.'}), t, ScheduleFormat::csv, {',', '.'});
  EXPECT_NE(csv.find("\"1\",\"1.23457E+06\",\"-1.23457E+06\",\"0\",\"0\",\n"), std::string::npos) << csv;
}

// The longest schedule renders whole, well past the 64 KB a clipboard block once held.
TEST(ScheduleText, LongestScheduleRendersWhole) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(Loan{maxSchedulePayments, 0.0025L, 250000, 0, 0}, t));
  const ScheduleSummary s = scheduleSummary(t, {',', '.'});
  const std::string text = renderSchedule(s, t, ScheduleFormat::text, {',', '.'});
  EXPECT_GT(text.size(), 65520u);
  // Eleven lines come before the payments: seven of summary, two empty and two of heads.
  EXPECT_EQ(lines(text, "\r\n").size(), 11u + maxSchedulePayments);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_NE(text.find("\n  2044\t"), std::string::npos);
}

}  // namespace

namespace {

// The window's list: five columns from 52 characters on, four below, and the heads over them.
TEST(ScheduleText, ListLayouts) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(loan12(), t));
  struct Case {
    int width;
    // The flag is true for five columns; then come the width of the balance columns and that of
    // the two payment columns. After 6 characters of period number, a width of 52 uses 12 + 10 +
    // 10 + 12 and a width of 51 uses 13 + 13 + 16.
    ScheduleColumns columns;
    const char* line;
    // Null where only the columns and the line are checked.
    const char* header;
  };
  const Case cases[] = {
      // r = 52 / 4 - 1, s = (52 - 2 r - 6) / 2 - 1; "Período" is wider than its 6 characters.
      {52,
       {true, 12, 10},
       "     1    1,000.00    -78.85    -10.00      921.15",
       "           Efetivo Principal     Juros       Saldo\nPeríodo       Saldo Pagamento Pagamento       Saldo"},
      {51,
       {false, 16, 13},
       "     1       -78.85       -10.00          921.15",
       "          Principal        Juros           Saldo\nPeríodo    Pagamento    Pagamento           Saldo"},
      {80, {true, 19, 17}, "     1           1,000.00           -78.85           -10.00             921.15", nullptr},
  };
  for (const Case& c : cases) {
    const ScheduleColumns columns = scheduleColumns(c.width);
    EXPECT_EQ(columns, c.columns) << c.width;
    EXPECT_EQ(scheduleListLine(t, 1, columns, {',', '.'}), c.line) << c.width;
    if (c.header) {
      EXPECT_EQ(scheduleListHeader(columns), c.header) << c.width;
    }
  }
}

// A screen reader hears each value after its column's head, in the wide and the narrow layout,
// and the graph as its balance from start to end and its totals.
TEST(ScheduleText, SpokenLinesAndGraph) {
  Schedule t;
  ASSERT_TRUE(computeSchedule(loan12(), t));
  const struct {
    int width;
    // Each name joins the two header lines of its column, so "Principal" above "Pagamento" is read
    // as one. The narrow layout drops "Efetivo Saldo" and its value together.
    std::vector<std::string> names;
    const char* line;
  } cases[] = {
      {52,
       {"Período", "Efetivo Saldo", "Principal Pagamento", "Juros Pagamento", "Saldo"},
       "Período 12, Efetivo Saldo 87.97, Principal Pagamento -87.97, Juros Pagamento -0.88, Saldo 0.00"},
      {51,
       {"Período", "Principal Pagamento", "Juros Pagamento", "Saldo"},
       "Período 12, Principal Pagamento -87.97, Juros Pagamento -0.88, Saldo 0.00"},
  };
  for (const auto& c : cases) {
    const ScheduleColumns columns = scheduleColumns(c.width);
    EXPECT_EQ(scheduleListColumnNames(columns), c.names) << c.width;
    EXPECT_EQ(scheduleListSpokenLine(t, 12, columns, {',', '.'}), c.line) << c.width;
  }
  EXPECT_EQ(scheduleGraphText(t, {',', '.'}),
            "Saldo de 1,000.00 a 0.00, Total do Principal -1,000.00, Total de Juros -66.19");
}

}  // namespace
