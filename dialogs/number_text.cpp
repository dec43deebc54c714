#include "dialogs/number_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/machine_state.h"

namespace {

// Whether the separator g of a text (signs, digits, separators and E only) can be grouping: it
// stands only in the number's integer part, between groups of exactly three digits after a
// first group of one to three that does not start with 0 ("0.001" is no thousand).
bool canBeGrouping(const std::string& t, char g) {
  std::size_t k = t.find_first_not_of("+-");
  if (k == std::string::npos) k = t.size();
  std::size_t end = t.find_first_not_of(std::string("0123456789") + g, k);
  if (end == std::string::npos) end = t.size();
  if (t.find(g, end) != std::string::npos) return false;  // in a fraction or an exponent
  std::size_t digits = 0;
  bool grouped = false;
  for (; k < end; ++k) {
    if (t[k] != g) {
      ++digits;
      continue;
    }
    if (digits == 0 || digits > 3 || (grouped && digits != 3) || (!grouped && t[k - digits] == '0')) return false;
    grouped = true;
    digits = 0;
  }
  return !grouped || digits == 3;
}

// The text read with separators of its own, as readNumberText says; a decimal separator seen
// twice ends the number (editors) or refuses the text (paste).
bool readNumberText(const NumberSeparators& sep, const std::string& text, bool secondPointRefuses, Real& value) {
  std::string bare;
  bare.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    const auto u = static_cast<unsigned char>(c);
    if (!sep.currency.empty() && text.compare(k, sep.currency.size(), sep.currency) == 0) {
      k += sep.currency.size() - 1;  // a sign of several characters ("R$") goes whole
    } else if (std::isspace(u)) {
      // dropped
    } else if (std::isdigit(u) || c == sep.thousands || c == sep.decimal || c == '-' || c == '+' || c == 'E' ||
               c == 'e') {
      bare += c;
    } else {
      return false;
    }
  }
  // The user's conventions come first; a separator that cannot be grouping there is the
  // decimal point of a text written otherwise, when it is a lone point or comma ("0.5" where
  // "." groups thousands), so that no amount is silently scaled by a thousand or a hundred.
  char grouping = sep.thousands;
  char point = sep.decimal;
  if (!canBeGrouping(bare, sep.thousands)) {
    const bool lone =
        std::count(bare.begin(), bare.end(), sep.thousands) == 1 && bare.find(sep.decimal) == std::string::npos;
    if (!lone || (sep.thousands != '.' && sep.thousands != ',')) return false;
    grouping = '\0';
    point = sep.thousands;
  }
  if (secondPointRefuses && std::count(bare.begin(), bare.end(), point) > 1) return false;
  std::string cleaned;
  cleaned.reserve(bare.size());
  for (const char c : bare)
    if (c == point)
      cleaned += '.';
    else if (c != grouping)
      cleaned += c;
  // The conversion must not depend on the C locale's decimal point; the cleaned text only
  // holds characters that strtold reads the same way in every locale but ".".
  const Real v = std::strtold(cleaned.c_str(), nullptr);
  static const Real limit = std::strtold("9.999999999E999", nullptr);
  if (!(v > -limit && v < limit)) return false;
  value = v;
  return true;
}

}  // namespace

bool readNumberText(const NumberSeparators& sep, const std::string& text, Real& value) {
  return readNumberText(sep, text, true, value);
}

bool readNumberText(const MachineState& s, const std::string& text, Real& value) {
  return readNumberText(NumberSeparators{s.thousandsSep, s.decimalSep, s.currencySym}, text, value);
}

bool readFullPrecisionText(const std::string& text, Real& value) {
  return readNumberText(NumberSeparators{}, text, value);
}

bool parseNumberText(const MachineState& s, const std::string& text, Real& value) {
  Real v = 0;
  const NumberSeparators sep{s.thousandsSep, s.decimalSep, s.currencySym};
  if (!readNumberText(sep, text.substr(0, 38), false, v)) return false;
  value = v == 0 ? 0 : v;
  return true;
}

std::string fullPrecisionText(Real value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*LG", 15, value);
  return buf;
}

bool changeSeparators(MachineState& s, char thousands, char decimal, std::string& text) {
  auto replaceAll = [&text](char from, char to) {
    for (char& c : text)
      if (c == from) c = to;
  };
  if (thousands != s.thousandsSep) {
    if (thousands == '$') return false;
    replaceAll(s.thousandsSep, '$');
    s.thousandsSep = thousands;
  }
  if (decimal != s.decimalSep) {
    if (decimal == '#') return false;
    replaceAll(s.decimalSep, '#');
    s.decimalSep = decimal;
  }
  // One pass, so that a new separator that is itself "$" or "#" is not replaced again.
  for (char& c : text)
    if (c == '$')
      c = s.thousandsSep;
    else if (c == '#')
      c = s.decimalSep;
  return true;
}
