#include "engine/key_tokens.h"

#include <cctype>
#include <cstring>

namespace {

struct NamedKey {
  const char* name;
  KeyCode prefix;  // 0, key::f or key::g
  KeyCode code;
};

constexpr NamedKey namedKeys[] = {
    {"n", 0, key::n}, {"i", 0, key::i}, {"PV", 0, key::pv}, {"PMT", 0, key::pmt}, {"FV", 0, key::fv},
    {"CHS", 0, key::chs}, {"EEX", 0, key::eex}, {"ENTER", 0, key::enter}, {"+", 0, key::add},
    {"-", 0, key::subtract}, {"*", 0, key::multiply}, {"x", 0, key::multiply}, {"×", 0, key::multiply},
    {"/", 0, key::divide}, {"÷", 0, key::divide}, {"x<>y", 0, key::swapXY}, {"RDN", 0, key::rollDown},
    {"CLx", 0, key::clx}, {"STO", 0, key::sto}, {"RCL", 0, key::rcl}, {"f", 0, key::f}, {"g", 0, key::g},
    {"R/S", 0, key::runStop}, {"SST", 0, key::sst}, {"y^x", 0, key::power}, {"1/x", 0, key::reciprocal},
    {"%T", 0, key::percentTotal}, {"D%", 0, key::deltaPercent}, {"%", 0, key::percent},
    {"S+", 0, key::sigmaPlus}, {"Off", 0, key::off}, {".", 0, key::point},
    // f layer
    {"AMORT", key::f, key::n}, {"INT", key::f, key::i}, {"NPV", key::f, key::pv}, {"RND", key::f, key::pmt},
    {"IRR", key::f, key::fv}, {"PRICE", key::f, key::power}, {"YTM", key::f, key::reciprocal},
    {"SL", key::f, key::percentTotal}, {"SOYD", key::f, key::deltaPercent}, {"DB", key::f, key::percent},
    {"P/R", key::f, key::runStop}, {"CLSTAT", key::f, key::sst}, {"CLPRGM", key::f, key::rollDown},
    {"CLFIN", key::f, key::swapXY}, {"CLREG", key::f, key::clx}, {"PREFIX", key::f, key::enter},
    {"SCI", key::f, key::point},
    // g layer
    {"12x", key::g, key::n}, {"12/", key::g, key::i}, {"CFo", key::g, key::pv}, {"CFj", key::g, key::pmt},
    {"Nj", key::g, key::fv}, {"DATE", key::g, key::chs}, {"BEG", key::g, key::d7}, {"END", key::g, key::d8},
    {"D.MY", key::g, key::d4}, {"M.DY", key::g, key::d5}, {"xw", key::g, key::d6},
    {"sqrt", key::g, key::power}, {"e^x", key::g, key::reciprocal}, {"LN", key::g, key::percentTotal},
    {"FRAC", key::g, key::deltaPercent}, {"INTG", key::g, key::percent}, {"DYS", key::g, key::eex},
    {"PSE", key::g, key::runStop}, {"BST", key::g, key::sst}, {"GTO", key::g, key::rollDown},
    {"x<=y", key::g, key::swapXY}, {"x=0", key::g, key::clx}, {"LSTx", key::g, key::enter},
    {"xr", key::g, key::d1}, {"yr", key::g, key::d2}, {"n!", key::g, key::d3}, {"mean", key::g, key::d0},
    {"s", key::g, key::point}, {"S-", key::g, key::sigmaPlus},
};

bool allDigits(const std::string& s, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  for (std::size_t k = from; k < to; ++k)
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  return true;
}

// -?(digits[.digits]|.digits)([eE][+-]?digits)?
std::optional<std::vector<KeyCode>> keysOfNumber(const std::string& t) {
  std::size_t pos = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) pos = 1;
  std::size_t mantEnd = t.find_first_of("eE", pos);
  if (mantEnd == std::string::npos) mantEnd = t.size();
  const std::string mant = t.substr(pos, mantEnd - pos);
  const std::size_t point = mant.find('.');
  bool hasDigit = false;
  for (std::size_t k = 0; k < mant.size(); ++k) {
    if (k == point) continue;
    if (!std::isdigit(static_cast<unsigned char>(mant[k]))) return std::nullopt;
    hasDigit = true;
  }
  if (!hasDigit) return std::nullopt;

  std::vector<KeyCode> keys;
  for (char c : mant) keys.push_back(c == '.' ? key::point : keyOfDigit(c - '0'));
  if (negative) keys.push_back(key::chs);
  if (mantEnd < t.size()) {
    std::size_t e = mantEnd + 1;
    bool negExp = false;
    if (e < t.size() && (t[e] == '+' || t[e] == '-')) negExp = t[e++] == '-';
    if (!allDigits(t, e, t.size())) return std::nullopt;
    keys.push_back(key::eex);
    for (std::size_t k = e; k < t.size(); ++k) keys.push_back(keyOfDigit(t[k] - '0'));
    if (negExp) keys.push_back(key::chs);
  }
  return keys;
}

}  // namespace

std::optional<std::vector<KeyCode>> keysOfToken(const std::string& token) {
  for (const NamedKey& k : namedKeys) {
    if (token != k.name) continue;
    if (k.prefix == 0) return std::vector<KeyCode>{k.code};
    return std::vector<KeyCode>{k.prefix, k.code};
  }
  if (token.size() == 4 && token.compare(0, 3, "FIX") == 0 && std::isdigit(static_cast<unsigned char>(token[3])))
    return std::vector<KeyCode>{key::f, keyOfDigit(token[3] - '0')};
  if (token == "BS") return std::vector<KeyCode>{key::backspace};
  if (token.size() == 3 && token[0] == '#' && allDigits(token, 1, 3)) {
    const int code = std::stoi(token.substr(1));
    if (code >= 10 && code <= 49) return std::vector<KeyCode>{code};
    return std::nullopt;
  }
  return keysOfNumber(token);
}

std::vector<std::string> splitTokens(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!cur.empty()) out.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}
