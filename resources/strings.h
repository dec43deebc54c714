#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

// Every user-visible text by its number (UTF-8), in the language chosen (resources/language.h):
// its translation, or the calculator's own text where it has none. A number without a text gives
// an empty text.
std::string loadText(int number);
// The same text where it is held, for the program's whole run (no copy: asked at every key).
std::string_view textView(int number);

// The number of a dialog template's text: its caption (control 0) or a control's text.
constexpr int dialogTextNumber(int templateNumber, int control) { return templateNumber * 100000 + control; }

namespace strings_detail {
struct StringEntry {
  int number;
  const char* text;
};

inline constexpr StringEntry table[] = {
#include "resources/string_table.inc"
};

constexpr bool contains(int number) {
  std::size_t low = 0, high = std::size(table);
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (table[mid].number < number)
      low = mid + 1;
    else
      high = mid;
  }
  return low < std::size(table) && table[low].number == number;
}
}  // namespace strings_detail

// Whether the string table holds a text under that number.
constexpr bool hasText(int number) { return strings_detail::contains(number); }

// A text number written in the code: a number the table lacks does not compile.
consteval int textId(int number) {
  if (!hasText(number)) throw "the string table has no text with this number";
  return number;
}

// The calculator's own text numbered number, for tables built at compile time (a number the table
// lacks does not compile); loadText gives it in the user's language.
consteval const char* tableText(int number) {
  for (const strings_detail::StringEntry& e : strings_detail::table)
    if (e.number == number) return e.text;
  throw "the string table has no text with this number";
}

// One argument of a text's format: a whole number or a text.
class TextArg {
 public:
  TextArg(std::integral auto value) : number_(static_cast<long>(value)) {}
  TextArg(const char* text) : text_(text), isText_(true) {}
  TextArg(const std::string& text) : text_(text), isText_(true) {}

  bool isText() const { return isText_; }
  long number() const { return number_; }
  std::string_view text() const { return text_; }

 private:
  long number_ = 0;
  std::string_view text_;
  bool isText_ = false;
};

// Fills a format of the string table with the arguments in order: %s takes a text, %i and %d a
// whole number (with the flags "-0 +" and a width), %% is a percent sign. A conversion without its
// argument gets 0 or nothing; anything else stands as written, so a text can never read memory
// that was not given.
std::string fillFormat(std::string_view format, std::initializer_list<TextArg> args);

// The text numbered id, filled with the arguments.
inline std::string formatText(int id, std::initializer_list<TextArg> args = {}) {
  return fillFormat(loadText(id), args);
}
