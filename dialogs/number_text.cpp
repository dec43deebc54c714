#include "dialogs/number_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/machine_state.h"

bool readNumberText(const NumberSeparators& sep, const std::string& text, Real& value) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    const auto u = static_cast<unsigned char>(c);
    if (!sep.currency.empty() && text.compare(k, sep.currency.size(), sep.currency) == 0) {
      k += sep.currency.size() - 1;  // a sign of several characters ("R$") goes whole
    } else if (std::isdigit(u)) {
      cleaned += c;
    } else if (c == sep.thousands || std::isspace(u)) {
      // dropped
    } else if (c == sep.decimal) {
      cleaned += '.';
    } else if (c == '-' || c == '+' || c == 'E' || c == 'e') {
      cleaned += c;
    } else {
      return false;
    }
  }
  // The conversion must not depend on the C locale's decimal point; the cleaned text only
  // holds characters that strtold reads the same way in every locale but ".".
  const Real v = std::strtold(cleaned.c_str(), nullptr);
  static const Real limit = std::strtold("9.999999999E999", nullptr);
  if (!(v > -limit && v < limit)) return false;
  value = v;
  return true;
}

bool readNumberText(const MachineState& s, const std::string& text, Real& value) {
  return readNumberText(NumberSeparators{s.thousandsSep, s.decimalSep, s.currencySym}, text, value);
}

bool readFullPrecisionText(const std::string& text, Real& value) {
  return readNumberText(NumberSeparators{}, text, value);
}

bool parseNumberText(const MachineState& s, const std::string& text, Real& value) {
  Real v = 0;
  if (!readNumberText(s, text.substr(0, 38), v)) return false;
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
