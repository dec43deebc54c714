/*
 * The tests compile the table of numbered texts into an array and check each row's form and that
 * loadText returns it. A small UTF-8 decoder, itself tested on malformed bytes, does the encoding
 * check. Further tests fix the wording of chosen numbers, fill the formats with arguments and
 * follow menu commands to their texts.
 */
#include "resources/strings.h"

#include "resources/menu.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace {

// The rows of the included table initialise the fields in this order.
struct Entry {
  int number;
  const char* text;
};

constexpr Entry kTable[] = {
#include "resources/string_table.inc"
};

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed
// (bad lead byte, missing continuation, overlong form, surrogate or beyond U+10FFFF).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
  // char may be signed, and then a byte such as 0xC3 would be negative and match none of the
  // ranges below.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned lead = b(i);
  std::size_t len;
  unsigned cp;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
  } else
    return 0;
  // Must come before the loop, which reads up to s[i + len - 1].
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A3 gives (3 << 6) | 0x23 = 0xE3, the letter ã.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;
  // The lead byte 0xF4 can still go too far: F4 90 80 80 would be 0x110000.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return len;
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8SequenceLength(s, i);
    // Leaving on 0 also keeps the loop from standing still, as i moves only by n.
    if (n == 0) return false;
    i += n;
  }
  return true;
}

TEST(Strings, TableIsSortedUniqueShortAndUtf8) {
  for (std::size_t i = 0; i < std::size(kTable); ++i) {
    const std::string_view text = kTable[i].text;
    SCOPED_TRACE(kTable[i].number);
    EXPECT_GT(kTable[i].number, 0);
    if (i > 0) {
      // Strictly less, so this proves both the order and that no number comes twice.
      EXPECT_LT(kTable[i - 1].number, kTable[i].number);
    }
    EXPECT_FALSE(text.empty());
    // Counts bytes, not characters: ã takes two.
    EXPECT_LE(text.size(), 255u);
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(loadText(kTable[i].number), text);
  }
}

TEST(Strings, Utf8CheckRejectsMalformedText) {
  EXPECT_TRUE(isValidUtf8("Divis\xC3\xA3o"));
  // 0xE3 announces three bytes but only two are left, so the length check refuses it.
  EXPECT_FALSE(isValidUtf8("Divis\xE3o"));    // Latin-1 byte
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(isValidUtf8("\xE2\x80"));      // cut short
}

// The test above compares the table with itself, so a changed wording would pass there. These
// literals tie numbers to their texts, tabs and line ends included.
TEST(Strings, KnownTexts) {
  struct Case {
    int number;
    const char* text;
  };
  const Case cases[] = {
      {10, "÷"},
      {16, "C&HS"},
      {48, "•"},
      {4211, "AMORT"},
      {4312, "12 ÷"},
      {5002, "DEPRECIATION"},
      {7006, "BEGIN"},
      {10009, "%s foi danificado"},
      {10019, "Disco protegido para gravação"},
      {12506, "Sábado"},
      {15025, "N"},
      {15504, "ERROR: Underflow"},
      {15506, "Partial precision lost"},
      {15631, "Divisão por Zero"},
      {15641, "Erro Desconhecido"},
      {20019, " %02i - %02i, %02i   %02i"},
      {104, "These are the REQUESTED fonts for the calculator "},
      {7001, "Imprimindo"},
      {7009, "\"%s\",\"%s\",\"%s\"\n"},
      {7010, "\r\n\r\n%*s%c%*s%c%*s%c%*s%c%*s\r\n"},
      {7017, "Página %i de %i"},
      {25015, " "},
      {30004, "Too many periods!\nOut of Memory"},
      {30014, "S&UM +"},
  };
  for (const auto& c : cases) EXPECT_EQ(loadText(c.number), c.text) << c.number;
}

TEST(Strings, FormatsFillAsCallersUseThem) {
  char line[64];
  // The compiler cannot match the arguments to a format read at run time. Changing a conversion in
  // the table means changing the types passed here and by the callers.
  std::snprintf(line, sizeof line, loadText(20018).c_str(), 7, 44, 1);
  EXPECT_STREQ(line, " 07 -     44   1");
  std::snprintf(line, sizeof line, loadText(7015).c_str(), 1, 1000.0L, -78.8488L, -10.0L, 921.151L);
  EXPECT_STREQ(line, "\"1\",\"1000\",\"-78.8488\",\"-10\",\"921.151\",\n");
}

TEST(Strings, FormatTextFillsItsConversions) {
  struct Case {
    const char* format;
    std::initializer_list<TextArg> args;
    const char* text;
  };
  const Case cases[] = {
      {"%s foi danificado", {"a.fin"}, "a.fin foi danificado"},
      {"%s não é %s arquivo de dados", {"b.fin", "TARVIK"}, "b.fin não é TARVIK arquivo de dados"},
      {" %02i - %02i, %02i   %2i", {7, 44, 1, 5}, " 07 - 44, 01    5"},
      {"%-4i|%+i|% i|%3d", {7, 7, 7, -7}, "7   |+7| 7| -7"},
      {"100%% %s", {"certo"}, "100% certo"},
      {"%5s|%-5s|", {"ab", "cd"}, "   ab|cd   |"},
      {"%s and %i", {}, " and 0"},            // missing arguments read nothing
      {"%i %s", {"text", 12}, "text 12"},     // a mismatched argument is shown, not reinterpreted
      {"%LG %c %*s %", {1}, "%LG %c %*s %"},  // other conversions stand as written
      {"%1234567i", {1}, "%1234567i"},        // widths are bounded
  };
  for (const auto& c : cases) EXPECT_EQ(fillFormat(c.format, c.args), c.text) << c.format;
  EXPECT_EQ(formatText(10009, {"x.fin"}), "x.fin foi danificado");
  // The text has two conversions, filled in order: the file name, then the reason.
  EXPECT_EQ(formatText(textId(10101), {"y.fin", "Disco Cheio"}), "Não pode gravar: y.fin\nRazão: Disco Cheio");
}

TEST(Strings, MenuCommandsHaveTheirTexts) {
  EXPECT_EQ(menuItemText(7001), "&Esquema de Amortização...");
  EXPECT_EQ(menuItemText(6002), "&O que é aquilo..\tShift+F1");
  // Menu titles are text numbers as well, looked up like any other.
  EXPECT_EQ(loadText(kMainMenu[3].title), "&Opções");
  EXPECT_EQ(menuItemText(0), "");
  EXPECT_EQ(menuItemText(1004), "");
  EXPECT_FALSE(isMenuCommand(1004));
  // An item without a command id must have no text number, and the other way round.
  for (const auto& popup : kMainMenu)
    for (const auto& item : popup.items) EXPECT_EQ(item.id == 0, item.text == 0) << item.id;
}

TEST(Strings, AbsentNumbersGiveEmptyText) {
  // Covers gaps between used numbers, negative ones and both ends of int. The smallest is written
  // as a subtraction because 2147483648 does not fit an int.
  for (int n : {0, -1, 1, 9, 46, 4216, 4319, 15022, 15640, 99999, 2147483647, -2147483647 - 1})
    EXPECT_EQ(loadText(n), "") << n;
}

}  // namespace
