#include "finance/schedule_sheet.h"

#include <cstdio>

#include "finance/schedule.h"
#include "resources/language.h"
#include "resources/strings.h"

namespace {

namespace text {
constexpr int period = 25000, opening = 34011, installment = 34012, interest = 25002, principal = 34013,
              closing = 34014;
}

// A field in quotes, its quotes doubled, when it holds the separator, a quote or a line break.
void appendField(std::string& out, const std::string& field, char sep) {
  if (field.find_first_of(std::string{sep, '"', '\r', '\n'}) == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Every digit the calculator reads back (fifteen, as in its files), or whole cents.
std::string valueText(Real v, bool inCents, char pointChar) {
  char buf[64];
  std::snprintf(buf, sizeof buf, inCents ? "%.2Lf" : "%.15LG", withoutNegativeZero(v));
  std::string t = buf;
  for (char& c : t)
    if (c == '.') c = pointChar;
  return t;
}

}  // namespace

std::string renderScheduleSheet(const Schedule& table, const SheetConventions& c) {
  std::string out;
  out.reserve(100 * table.rows.size() + 100);
  if (c.byteOrderMark) out += "\xEF\xBB\xBF";
  auto row = [&](std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) out += c.fieldSep;
      first = false;
      appendField(out, f, c.fieldSep);
    }
    out += c.lineEnd;
  };
  {
    // A spreadsheet reads the head: the calculator's own texts in every language.
    const TextLanguageScope own("");
    row({loadText(text::period), loadText(text::opening), loadText(text::installment), loadText(text::interest),
         loadText(text::principal), loadText(text::closing)});
  }
  const bool cents = table.system != AmortisationSystem::price;
  auto value = [&](Real v) { return valueText(v, cents, c.pointChar); };
  for (std::size_t k = 1; k < table.rows.size(); ++k) {
    const ScheduleRow& r = table.rows[k];
    row({std::to_string(k), value(table.rows[k - 1].balance), value(r.principal + r.interest), value(r.interest),
         value(r.principal), value(r.balance)});
  }
  return out;
}
