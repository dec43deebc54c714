/*
 * Finds texts by number and fills their % conversions. textView searches the active translation
 * first and then the calculator's own table, and loadText copies what it finds. fillFormat walks a
 * format once, taking arguments from left to right and handing each to appendText or appendNumber
 * for padding.
 */
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "resources/translations.h"

namespace {

using strings_detail::table;

// The binary search in findText needs this order; the strict comparison rejects repeated numbers
// too.
constexpr bool tableIsSortedAndUnique() {
  for (std::size_t i = 1; i < std::size(table); ++i)
    if (table[i - 1].number >= table[i].number) return false;
  return true;
}
static_assert(tableIsSortedAndUnique(), "string table must be sorted by number without repeats");

constexpr bool textsFitResourceLimit() {
  for (const auto& e : table)
    if (std::string_view(e.text).size() > 255) return false;
  return true;
}
static_assert(textsFitResourceLimit(), "a string resource holds at most 255 characters");

// Builds a printf conversion in two steps: flags "0" and width 5 make "%05ld", so 42 comes out as
// 00042.
void appendNumber(std::string& out, std::string_view flags, int width, long value) {
  char conversion[16] = "%";
  std::size_t n = 1;
  // Flags beyond a few characters would only repeat themselves; keep room for the width and "ld".
  for (char c : flags.substr(0, 4)) conversion[n++] = c;
  std::snprintf(conversion + n, sizeof conversion - n, "%dld", width);
  char buf[48];
  const int written = std::snprintf(buf, sizeof buf, conversion, value);
  // snprintf returns the uncut length, so min keeps the copy within the 47 characters buf can
  // hold.
  if (written > 0) out.append(buf, std::min(static_cast<std::size_t>(written), sizeof buf - 1));
}

void appendText(std::string& out, std::string_view flags, int width, std::string_view text) {
  // Comparing first keeps the unsigned subtraction from wrapping when the text is longer than the
  // width; such a text goes in whole. Width counts bytes.
  const std::size_t pad = width > 0 && static_cast<std::size_t>(width) > text.size() ? width - text.size() : 0;
  const bool left = flags.find('-') != std::string_view::npos;
  if (!left) out.append(pad, ' ');
  out.append(text);
  if (left) out.append(pad, ' ');
}

}  // namespace

namespace {

const char* findText(const strings_detail::StringEntry* begin, const strings_detail::StringEntry* end, int number) {
  const auto* it =
      std::lower_bound(begin, end, number, [](const strings_detail::StringEntry& e, int n) { return e.number < n; });
  return it == end || it->number != number ? nullptr : it->text;
}

}  // namespace

std::string_view textView(int number) {
  if (const Translation* t = activeTranslation())
    if (const char* text = findText(t->texts, t->texts + t->count, number)) return text;
  const char* text = findText(std::begin(table), std::end(table), number);
  return text ? std::string_view(text) : std::string_view();
}

std::string loadText(int number) { return std::string(textView(number)); }

std::string fillFormat(std::string_view format, std::initializer_list<TextArg> args) {
  std::string out;
  auto arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    std::size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    const std::size_t flagsStart = j;
    while (j < format.size() && (format[j] == '0' || format[j] == '-' || format[j] == ' ' || format[j] == '+')) ++j;
    const std::size_t widthStart = j;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i < 6) ++j;
    const char conversion = j < format.size() ? format[j] : '\0';
    if (conversion != 's' && conversion != 'i' && conversion != 'd') {
      out += c;  // not a conversion we know: shown as it stands
      // Only the % has been written and i has not moved, so the next rounds copy the characters
      // after it.
      continue;
    }
    const std::string_view flags = format.substr(flagsStart, widthStart - flagsStart);
    int width = 0;
    for (std::size_t k = widthStart; k < j; ++k) width = 10 * width + (format[k] - '0');
    const bool given = arg != args.end();
    // A missing argument counts as the number 0, so a %d without one prints 0.
    const TextArg value = given ? *arg++ : TextArg(0);
    // The argument's kind outranks the letter: text given to %d goes in as text, and 7 given to
    // %03s is padded with two blanks, not zeros.
    if (value.isText() || (!given && conversion == 's'))
      appendText(out, flags, width, value.text());
    else if (conversion == 's')
      appendText(out, flags, width, std::to_string(value.number()));
    else
      appendNumber(out, flags, width, value.number());
    i = j;
  }
  return out;
}
