/*
 * Turns a computed Schedule into text: a summary of the loan, the exported or printed table, the
 * head of a printed page, the lines of a list, and running text for a list line or a graph. The
 * table must be filled beforehand and is only read. Money goes through formatMoneyField where
 * columns have to line up and through formatMoneyText where it stands free; the CSV rows instead
 * pass raw numbers to printf. The list functions share one ScheduleColumns, which scheduleColumns
 * derives from a width, so lines, heads and column names agree on which columns there are.
 */
#include "finance/schedule_text.h"

#include <cstdio>

#include "engine/errors.h"
#include "engine/formatter.h"
#include "resources/strings.h"

namespace {

namespace text {
constexpr int monthly = 25007, annual = 25008, termLabel = 25009, nominalLabel = 25010, effectiveLabel = 25011,
              paymentLabel = 25012, totalPrincipalLabel = 25013, totalInterestLabel = 25014;
constexpr int period = 25000, principal = 25001, interest = 25002, payment = 25003, effective = 25004,
              balanceHead = 25005, balance = 25006, blank = 25015;
// These are printf formats for appendf, not finished texts: a change to one must go with the
// arguments renderSchedulePieces passes for it.
constexpr int summaryLine = 7008, summaryCsv = 7009, headText1 = 7010, headText2 = 7011, headCsv1 = 7012,
              headCsv2 = 7013, rowText = 7014, rowCsv = 7015;
constexpr int yearsAndMonths = 31000, refused = 31001, badData = 30005;
constexpr int firstInstallment = 34007, lastInstallment = 34008, printedOn = 34030, loanFigures = 34031, fromTo = 34032;
}  // namespace text

// Widths of the exported columns: period, balance before, principal, interest, balance after.
constexpr int periodWidth = 6, balanceWidth = 15, partWidth = 12;
// For the summary's lines: the label, then the monthly and the annual value.
constexpr int labelWidth = 26, valueWidth = 15;

// printf pads by bytes; a UTF-8 text needs its extra bytes added to come out width characters wide.
int padWidth(const std::string& s, int width) {
  int extra = 0;
  // Bytes of the form 10xxxxxx continue a character. "Período" has 7 characters in 8 bytes, so a
  // width of 15 becomes 16 and printf adds the 8 blanks that are needed.
  for (unsigned char c : s)
    if ((c & 0xC0) == 0x80) ++extra;
  return width + extra;
}

std::string rateText(Real value, Separators separators) {
  return std::string(formatNumber(value, 12, 4, separators).text) + " %";
}

// Appends one snprintf'd line; lines are short, and a longer one is cut rather than overrun.
template <typename... Args>
void appendf(std::string& out, const std::string& format, Args... args) {
  char buf[1024];
  const int n = std::snprintf(buf, sizeof buf, format.c_str(), args...);
  // snprintf returns the length the whole line would have had: for 1500 characters n is 1500 while
  // buf holds 1023, hence the cap. A negative n, an encoding error, appends nothing.
  if (n > 0) out.append(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n) : sizeof buf - 1);
}

}  // namespace

std::string formatMoneyField(Real value, int width, Separators separators) {
  const FormattedNumber plain = formatNumber(value, 12, 2, separators);
  std::string t = plain.text;
  // A figure too long for its column, or one that already has an exponent, is formatted again and
  // its exponent joined with "e". The width is a minimum: a text still longer is returned whole
  // and pushes the rest of its line to the right.
  if (static_cast<int>(t.size()) > width || plain.hasExponent()) {
    const FormattedNumber sci = formatNumber(value, 1, 4, separators);
    t = sci.text;
    if (sci.hasExponent()) t += std::string("e") + sci.exponent;
  }
  if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
  return t;
}

std::string formatMoneyText(Real value, Separators separators) {
  const FormattedNumber f = formatNumber(value, 12, 2, separators);
  std::string t = f.text;
  // The exponent is set off by a blank here, and no width is applied, so the text suits labels and
  // sentences but not columns.
  if (f.hasExponent()) t += std::string(" ") + f.exponent;
  return t;
}

ScheduleSummary scheduleSummary(const Schedule& table, Separators separators) {
  const Loan& loan = table.loan;
  ScheduleSummary s;
  s.rows.resize(7);
  s.rows[0] = {"", loadText(text::monthly), loadText(text::annual)};

  // Whole years, then the odd months if there are some: 30 payments give "2" and the months text
  // with 6, 24 give "2" alone, 7 give "0" and the months text with 7.
  std::string years = std::to_string(loan.n / 12);
  if (loan.n % 12 != 0) years += formatText(text::yearsAndMonths, {loan.n % 12});
  s.rows[1] = {loadText(text::termLabel), groupThousands(std::to_string(loan.n), separators.group), years};
  // loan.i is a fraction per month, so 0.01 shows as 1 % a month and, times twelve without
  // compounding, 12 % a year.
  s.rows[2] = {loadText(text::nominalLabel), rateText(100 * loan.i, separators), rateText(1200 * loan.i, separators)};
  // The effective year compounds the monthly rate: 0.01 gives 100 * (1.01^12 - 1), about 12.6825
  // %, against the nominal 12 %.
  const Real effective = checkResult(100 * (checkedPow(1 + loan.i, 12) - 1));
  s.rows[3] = {loadText(text::effectiveLabel), rateText(100 * loan.i, separators), rateText(effective, separators)};
  s.rows[4] = {loadText(text::paymentLabel), formatMoneyText(table.payment, separators),
               formatMoneyText(checkResult(12 * table.payment), separators)};
  s.rows[5] = {loadText(text::totalPrincipalLabel), formatMoneyText(table.totalPrincipal, separators), ""};
  s.rows[6] = {loadText(text::totalInterestLabel), formatMoneyText(table.totalInterest, separators), ""};
  if (table.system == AmortisationSystem::sac) {
    // Twelve times an installment that falls every period is no year's payment.
    s.rows[4] = {loadText(text::firstInstallment), formatMoneyText(table.payment, separators), ""};
    // A sac summary has eight rows instead of seven, with the totals moved down to 6 and 7, so
    // code that walks the rows must go by their count.
    s.rows.insert(s.rows.begin() + 5,
                  {loadText(text::lastInstallment), formatMoneyText(table.lastPayment, separators), ""});
  }
  return s;
}

std::string renderSchedule(const ScheduleSummary& summary, const Schedule& table, ScheduleFormat format,
                           Separators separators) {
  RenderedSchedule r = renderSchedulePieces(summary, table, format, separators);
  // Room for all three pieces at once, so the appends need not grow the string again.
  r.summary.reserve(r.summary.size() + r.columnHead.size() + r.rows.size());
  return r.summary.append(r.columnHead).append(r.rows);
}

RenderedSchedule renderSchedulePieces(const ScheduleSummary& summary, const Schedule& table, ScheduleFormat format,
                                      Separators separators) {
  const bool csv = format == ScheduleFormat::csv;
  // Print relies on padding alone, with a blank between fields; the other text form puts a tab
  // between the padded fields. The CSV branches leave sep unused, their separators being part of
  // the formats.
  const char sep = format == ScheduleFormat::print ? ' ' : '\t';
  RenderedSchedule pieces;
  std::string* out = &pieces.summary;

  // The compiler cannot check a format loaded at run time. The CSV one takes three strings; the
  // other takes width and string for each field, with sep as a character between fields.
  const std::string lineFormat = loadText(csv ? text::summaryCsv : text::summaryLine);
  for (const auto& row : summary.rows) {
    if (csv)
      appendf(*out, lineFormat, row[0].c_str(), row[1].c_str(), row[2].c_str());
    else
      appendf(*out, lineFormat, padWidth(row[0], labelWidth), row[0].c_str(), sep, padWidth(row[1], valueWidth),
              row[1].c_str(), sep, padWidth(row[2], valueWidth), row[2].c_str());
  }

  const std::string head1[5] = {loadText(text::blank), loadText(text::effective), loadText(text::principal),
                                loadText(text::interest), loadText(text::balanceHead)};
  const std::string head2[5] = {loadText(text::period), loadText(text::balance), loadText(text::payment),
                                loadText(text::payment), loadText(text::balance)};
  const int widths[5] = {periodWidth, balanceWidth, partWidth, partWidth, balanceWidth};
  out = &pieces.columnHead;
  for (int line = 0; line < 2; ++line) {
    const std::string* h = line == 0 ? head1 : head2;
    if (csv) {
      appendf(*out, loadText(line == 0 ? text::headCsv1 : text::headCsv2), h[0].c_str(), h[1].c_str(), h[2].c_str(),
              h[3].c_str(), h[4].c_str());
    } else {
      appendf(*out, loadText(line == 0 ? text::headText1 : text::headText2), padWidth(h[0], widths[0]), h[0].c_str(),
              sep, padWidth(h[1], widths[1]), h[1].c_str(), sep, padWidth(h[2], widths[2]), h[2].c_str(), sep,
              padWidth(h[3], widths[3]), h[3].c_str(), sep, padWidth(h[4], widths[4]), h[4].c_str());
    }
  }

  out = &pieces.rows;
  // About 75 characters a line in the text, fewer in the CSV.
  out->reserve(80 * table.rows.size());
  // The CSV format takes an int and four Reals, which are long double and need the L modifier;
  // separators has no effect on those rows. The text format takes ready-made strings with sep
  // between them.
  const std::string rowFormat = loadText(csv ? text::rowCsv : text::rowText);
  // Row 0 is no payment but supplies the opening balance of payment 1, so a table with only that
  // row writes no lines.
  for (std::size_t k = 1; k < table.rows.size(); ++k) {
    const ScheduleRow& before = table.rows[k - 1];
    const ScheduleRow& row = table.rows[k];
    if (csv) {
      appendf(*out, rowFormat, static_cast<int>(k), before.balance, row.principal, row.interest, row.balance);
    } else {
      char period[16];
      std::snprintf(period, sizeof period, "%*i", periodWidth, static_cast<int>(k));
      appendf(*out, rowFormat, period, sep, formatMoneyField(before.balance, balanceWidth, separators).c_str(), sep,
              formatMoneyField(row.principal, partWidth, separators).c_str(), sep,
              formatMoneyField(row.interest, partWidth, separators).c_str(), sep,
              formatMoneyField(row.balance, balanceWidth, separators).c_str());
    }
  }
  return pieces;
}

std::vector<std::string> schedulePageHead(const Schedule& table, const std::string& date, Separators separators) {
  auto money = [&](Real v) {
    std::string t = formatMoneyText(v, separators);
    // The blank that holds the place of a positive sign would double the space inside a sentence.
    return t.starts_with(' ') ? t.substr(1) : t;
  };
  const Loan& loan = table.loan;
  std::string rate = rateText(100 * loan.i, separators);
  if (rate.starts_with(' ')) rate.erase(0, 1);
  // Under sac the installment changes from period to period, so the head gives the first and the
  // last instead of one figure.
  const std::string payment = table.system == AmortisationSystem::sac
                                  ? formatText(text::fromTo, {money(table.payment), money(table.lastPayment)})
                                  : money(table.payment);
  return {formatText(text::printedOn, {systemTitle(table.system), date}),
          formatText(text::loanFigures, {groupThousands(std::to_string(loan.n), separators.group), rate, money(loan.pv),
                                         payment, money(loan.fv)})};
}

// Splits a width of w characters among the columns, the period taking 6. At w = 80 each balance
// gets 19 and each part 17, 78 in all. At w = 40 the opening balance is left out, the balance gets
// 12 and each part 10, 38 in all.
ScheduleColumns scheduleColumns(int w) {
  ScheduleColumns c;
  c.wide = w >= 52;
  if (c.wide) {
    c.balance = w / 4 - 1;
    c.part = (w - 2 * c.balance - periodWidth) / 2 - 1;
  } else {
    c.balance = w / 3 - 1;
    c.part = (w - c.balance - periodWidth) / 2 - 1;
  }
  return c;
}

std::string scheduleListLine(const Schedule& table, int k, const ScheduleColumns& c, Separators separators) {
  char period[16];
  std::snprintf(period, sizeof period, "%*i", periodWidth, k);
  std::string line = period;
  // k runs from 1 to rows.size() - 1. The wide form also reads row k - 1, whose closing balance is
  // this payment's opening one.
  const auto index = static_cast<std::size_t>(k);
  if (c.wide) line += formatMoneyField(table.rows[index - 1].balance, c.balance, separators);
  line += formatMoneyField(table.rows[index].principal, c.part, separators);
  line += formatMoneyField(table.rows[index].interest, c.part, separators);
  line += formatMoneyField(table.rows[index].balance, c.balance, separators);
  return line;
}

std::string scheduleListHeader(const ScheduleColumns& c) {
  auto field = [](int id, int width) {
    std::string t = loadText(id);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%*s", padWidth(t, width), t.c_str());
    return std::string(buf);
  };
  std::string first = field(text::blank, periodWidth), second = field(text::period, periodWidth);
  if (c.wide) {
    first += field(text::effective, c.balance);
    second += field(text::balance, c.balance);
  }
  // Fields and widths follow the same order as in scheduleListLine; a change to one without the
  // other puts the heads out of line with the figures.
  first += field(text::principal, c.part) + field(text::interest, c.part) + field(text::balanceHead, c.balance);
  second += field(text::payment, c.part) + field(text::payment, c.part) + field(text::balance, c.balance);
  return first + "\n" + second;
}

// A money text without the blank that stands for a positive sign.
static std::string spokenMoney(Real value, Separators separators) {
  std::string t = formatMoneyText(value, separators);
  // For a text of blanks alone the search gives npos, and erase then empties the string.
  t.erase(0, t.find_first_not_of(' '));
  return t;
}

std::vector<std::string> scheduleListColumnNames(const ScheduleColumns& c) {
  // Each head's two lines read top to bottom; a line that says the same twice, once.
  auto head = [](int top, int bottom) {
    const std::string first = loadText(top), second = loadText(bottom);
    // A first line of nothing but blanks also leaves just the second, so no name begins with an
    // empty part.
    return first == second || first.find_first_not_of(' ') == std::string::npos
               ? second
               : formatText(textId(33020), {first, second});
  };
  std::vector<std::string> names{head(text::blank, text::period)};
  if (c.wide) names.push_back(head(text::effective, text::balance));
  names.push_back(head(text::principal, text::payment));
  names.push_back(head(text::interest, text::payment));
  names.push_back(head(text::balanceHead, text::balance));
  return names;
}

std::string scheduleListSpokenLine(const Schedule& table, int k, const ScheduleColumns& c, Separators separators) {
  const auto index = static_cast<std::size_t>(k);
  std::vector<std::string> values{std::to_string(k)};
  if (c.wide) values.push_back(spokenMoney(table.rows[index - 1].balance, separators));
  values.push_back(spokenMoney(table.rows[index].principal, separators));
  values.push_back(spokenMoney(table.rows[index].interest, separators));
  values.push_back(spokenMoney(table.rows[index].balance, separators));
  const std::vector<std::string> names = scheduleListColumnNames(c);
  std::string out;
  // Names and values pair by position, five of each when wide and four when not. A column added
  // here must be added at the same place in scheduleListColumnNames.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string cell = formatText(textId(33020), {names[i], values[i]});
    // The cells are folded from the left: after three, out is the joining text applied to the
    // first two and then to that result and the third.
    out = out.empty() ? cell : formatText(textId(33001), {out, cell});
  }
  return out;
}

std::string scheduleGraphText(const Schedule& table, Separators separators) {
  // Summed from the rows rather than taken from the table's stored totals.
  Real principal = 0, interest = 0;
  for (std::size_t k = 1; k < table.rows.size(); ++k)
    principal += table.rows[k].principal, interest += table.rows[k].interest;
  const auto money = [&](Real v) { return spokenMoney(v, separators); };
  // front() is the balance before any payment and back() the one after the last. Both need at
  // least one row, hence the test for an empty table.
  const std::string balance =
      table.rows.empty()
          ? std::string()
          : formatText(textId(33021), {money(table.rows.front().balance), money(table.rows.back().balance)});
  const std::string totals =
      formatText(textId(33001), {formatText(textId(33020), {loadText(text::totalPrincipalLabel), money(principal)}),
                                 formatText(textId(33020), {loadText(text::totalInterestLabel), money(interest)})});
  return formatText(textId(33001), {balance, totals});
}

std::string scheduleRefusedText() { return loadText(text::refused); }

std::string scheduleFaultText(int mathErrorId) {
  // Library errors name themselves; a floating-point fault means the loan's figures do not make one.
  if (isLibraryKind(mathErrorId)) return errorText(mathErrorId);
  // Every id that is not of the library kind gets this same text, whatever its number.
  return loadText(text::badData);
}
