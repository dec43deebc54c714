#include "engine/key_tokens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/key_table.h"

namespace {

struct NamedKey {
  std::string_view name;
  KeyCode prefix;  // 0, key::f or key::g
  KeyCode code;
};

// Calls visit(name) for each space-separated name of a token list.
template <typename Visit>
constexpr void forEachName(std::string_view names, Visit visit) {
  while (!names.empty()) {
    const std::size_t end = std::min(names.find(' '), names.size());
    if (end > 0) visit(names.substr(0, end));
    names.remove_prefix(std::min(end + 1, names.size()));
  }
}

template <typename Visit>
constexpr void forEachToken(Visit visit) {
  for (const KeyInfo& k : keyTable) {
    forEachName(k.tokens, [&](std::string_view n) { visit(NamedKey{n, 0, k.code}); });
    forEachName(k.fTokens, [&](std::string_view n) { visit(NamedKey{n, key::f, k.code}); });
    forEachName(k.gTokens, [&](std::string_view n) { visit(NamedKey{n, key::g, k.code}); });
  }
  visit(NamedKey{"BS", 0, key::backspace});
  visit(NamedKey{"UNDO", 0, key::undo});
  visit(NamedKey{"REDO", 0, key::redo});
}

constexpr std::size_t tokenCount() {
  std::size_t n = 0;
  forEachToken([&](const NamedKey&) { ++n; });
  return n;
}

// Every name of the key table, sorted, so a token is found by a binary search.
constexpr auto sortedTokens = [] {
  std::array<NamedKey, tokenCount()> t{};
  std::size_t n = 0;
  forEachToken([&](const NamedKey& k) { t[n++] = k; });
  std::sort(t.begin(), t.end(), [](const NamedKey& a, const NamedKey& b) { return a.name < b.name; });
  return t;
}();

constexpr bool namesAreUnique() {
  for (std::size_t k = 1; k < sortedTokens.size(); ++k)
    if (sortedTokens[k - 1].name == sortedTokens[k].name) return false;
  return true;
}
static_assert(namesAreUnique(), "a token names one key");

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
  const std::string_view t = token;
  const auto* it = std::lower_bound(sortedTokens.begin(), sortedTokens.end(), t,
                                    [](const NamedKey& k, std::string_view name) { return k.name < name; });
  if (it != sortedTokens.end() && it->name == t) {
    if (it->prefix == 0) return std::vector<KeyCode>{it->code};
    return std::vector<KeyCode>{it->prefix, it->code};
  }
  if (token.size() == 3 && token[0] == '#' && allDigits(token, 1, 3)) {
    const int code = std::stoi(token.substr(1));
    if (code >= 10 && code <= 49) return std::vector<KeyCode>{code};
    return std::nullopt;
  }
  return keysOfNumber(token);
}

std::optional<std::vector<KeyCode>> keysOfTokens(const std::vector<std::string>& tokens, std::string* unknown) {
  std::vector<KeyCode> keys;
  for (const std::string& t : tokens) {
    const auto k = keysOfToken(t);
    if (!k) {
      if (unknown) *unknown = t;
      return std::nullopt;
    }
    keys.insert(keys.end(), k->begin(), k->end());
  }
  return keys;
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
