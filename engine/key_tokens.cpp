/*
 * Turns typed tokens into key codes. The names of the key table are flattened, sorted and indexed
 * by first character at compile time, so a lookup builds nothing at run time. A token is tried as
 * a name, then as "#" with two digits, then as a number. The public functions wrap that one path
 * for a single token, a list or raw text, and the last two stop at the first unknown token.
 */
#include "engine/key_tokens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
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
    // With no space left, find gives npos and min turns it into the rest of the list. For "A B"
    // end is 1, so A is visited and two characters go; a doubled space gives end 0 and is skipped.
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

// Counts with the same walk that fills the array, so the size fits exactly whatever the table
// holds.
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

// Sorting puts equal names side by side, so comparing neighbours finds every duplicate.
constexpr bool namesAreUnique() {
  for (std::size_t k = 1; k < sortedTokens.size(); ++k)
    if (sortedTokens[k - 1].name == sortedTokens[k].name) return false;
  return true;
}
static_assert(namesAreUnique(), "a token names one key");

// Where the names of each first character begin in sortedTokens (and end, at the next one's).
constexpr auto firstOfCharacter = [] {
  // One entry more than there are characters, so c + 1 is a valid index even for 255.
  std::array<std::uint16_t, 257> at{};
  std::size_t k = 0;
  for (int c = 0; c < 256; ++c) {
    // A character that starts no name gets the same position as the next one, an empty range.
    // string_view compares characters as unsigned, so the sorted names meet c in rising order.
    at[c] = static_cast<std::uint16_t>(k);
    while (k < sortedTokens.size() && static_cast<unsigned char>(sortedTokens[k].name[0]) == c) ++k;
  }
  at[256] = static_cast<std::uint16_t>(k);
  return at;
}();

// Scans only the names sharing the first character of t, which must not be empty.
const NamedKey* namedKey(std::string_view t) {
  const unsigned char c = static_cast<unsigned char>(t[0]);
  for (std::size_t k = firstOfCharacter[c]; k < firstOfCharacter[c + 1]; ++k)
    if (sortedTokens[k].name == t) return &sortedTokens[k];
  return nullptr;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

// -?(digits[.digits]|.digits)([eE][+-]?digits)?
bool appendKeysOfNumber(std::string_view t, std::vector<KeyCode>& keys) {
  // Remembered so that a bad exponent, found after the mantissa's keys are appended, can be
  // undone.
  const std::size_t before = keys.size();
  const bool negative = t[0] == '-';
  if (negative) t.remove_prefix(1);
  std::size_t mantEnd = t.find_first_of("eE");
  if (mantEnd == std::string_view::npos) mantEnd = t.size();
  const std::string_view mant = t.substr(0, mantEnd);
  const std::size_t point = mant.find('.');
  bool hasDigit = false;
  // Only the first point is skipped, so "1.2.3" fails at its second one; "." and "-" fail for want
  // of a digit.
  for (std::size_t k = 0; k < mant.size(); ++k) {
    if (k == point) continue;
    if (!isDigit(mant[k])) return false;
    hasDigit = true;
  }
  if (!hasDigit) return false;

  for (char c : mant) keys.push_back(c == '.' ? key::point : keyOfDigit(c - '0'));
  // CHS follows the digits it negates: "-1.5e-3" becomes 1, point, 5, CHS, EEX, 3, CHS.
  if (negative) keys.push_back(key::chs);
  if (mantEnd < t.size()) {
    std::string_view exponent = t.substr(mantEnd + 1);
    bool negExp = false;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      negExp = exponent[0] == '-';
      exponent.remove_prefix(1);
    }
    // Also refuses "1e" and "1e+", whose exponent is empty.
    if (!allDigits(exponent)) {
      keys.resize(before);
      return false;
    }
    keys.push_back(key::eex);
    for (char c : exponent) keys.push_back(keyOfDigit(c - '0'));
    if (negExp) keys.push_back(key::chs);
  }
  return true;
}

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool appendKeysOfToken(std::string_view t, std::vector<KeyCode>& keys) {
  if (t.empty()) return false;
  // Names come first, so one spelled like a number wins over the number.
  if (const NamedKey* k = namedKey(t)) {
    if (k->prefix != 0) keys.push_back(k->prefix);
    keys.push_back(k->code);
    return true;
  }
  if (t.size() == 3 && t[0] == '#' && allDigits(t.substr(1))) {
    // "#36" gives 3 * 10 + 6 = 36. A code outside 10 to 49 fails here and is not retried as a
    // number.
    const int code = (t[1] - '0') * 10 + (t[2] - '0');
    if (code < 10 || code > 49) return false;
    keys.push_back(code);
    return true;
  }
  return appendKeysOfNumber(t, keys);
}

std::optional<std::vector<KeyCode>> keysOfToken(const std::string& token) {
  std::vector<KeyCode> keys;
  if (!appendKeysOfToken(token, keys)) return std::nullopt;
  return keys;
}

std::optional<std::vector<KeyCode>> keysOfTokens(const std::vector<std::string>& tokens, std::string* unknown) {
  std::vector<KeyCode> keys;
  for (const std::string& t : tokens) {
    if (!appendKeysOfToken(t, keys)) {
      if (unknown) *unknown = t;
      return std::nullopt;
    }
  }
  return keys;
}

std::optional<std::vector<KeyCode>> keysOfText(std::string_view text, std::string* unknown) {
  std::vector<KeyCode> keys;
  // A starting guess only: digits run together give more keys than this, and the vector then
  // grows.
  keys.reserve(text.size() / 2);
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && isBlank(text[at])) ++at;
    // Blank or empty text ends here with an empty list, which is a success, unlike nullopt.
    if (at == text.size()) return keys;
    const std::size_t from = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    const std::string_view token = text.substr(from, at - from);
    if (!appendKeysOfToken(token, keys)) {
      if (unknown) *unknown = std::string(token);
      return std::nullopt;
    }
  }
}

std::vector<std::string> splitTokens(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // Runs of white space find cur empty and add no token.
      if (!cur.empty()) out.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}
