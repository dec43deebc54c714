/*
 * Checks how typed words become calculator key codes: one token through keysOfToken, a list
 * through keysOfTokens, and raw text through keysOfText. A token yields one or more keys, since
 * numbers are spelled out digit by digit and shifted functions carry their prefix key. The tests
 * build on each other: fixed expectations for single tokens come first, then the whole key table,
 * then runs and raw text, which must agree with splitting the text and converting the pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/key_table.h"
#include "engine/key_tokens.h"

namespace {

using Keys = std::vector<KeyCode>;

struct TokenCase {
  const char* token;
  Keys keys;
};

// gtest finds this overload by argument type and shows the token in a failure message instead of
// the raw bytes of the struct.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.token; }

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, StandForTheirKeys) {
  const auto keys = keysOfToken(GetParam().token);
  // The result is an optional, so the test must stop here when it is empty; the next line
  // dereferences it.
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(*keys, GetParam().keys);
}

// A minus means two things: alone it is the subtraction key 30, while in front of a number it
// turns into 16 placed after the digits. A name may also begin with digits: "12x" gives 43, 11 and
// not the keys of 1 and 2 followed by something else.
INSTANTIATE_TEST_SUITE_P(KeyTokens, Tokens,
                         ::testing::Values(
                             // numbers: digits, point, CHS after the mantissa, EEX, CHS after a negative exponent
                             TokenCase{"1000", {37, 47, 47, 47}}, TokenCase{"0.75", {47, 48, 17, 28}},
                             TokenCase{".75", {48, 17, 28}}, TokenCase{"5.", {28, 48}},
                             TokenCase{"-804.62", {18, 47, 27, 48, 29, 38, 16}}, TokenCase{"1e-5", {37, 26, 28, 16}},
                             TokenCase{"2E+3", {38, 26, 39}}, TokenCase{"-1.5e-12", {37, 48, 28, 16, 26, 37, 38, 16}},
                             TokenCase{"6.152010", {29, 48, 37, 28, 38, 47, 37, 47}},
                             // physical keys and their other spellings
                             TokenCase{"-", {30}}, TokenCase{".", {48}}, TokenCase{"x", {20}}, TokenCase{"×", {20}},
                             TokenCase{"÷", {10}}, TokenCase{"x<>y", {34}}, TokenCase{"swap", {34}},
                             TokenCase{"Off", {41}},
                             // shifted functions: the prefix, then the key
                             TokenCase{"AMORT", {42, 11}}, TokenCase{"CLPRGM", {42, 33}}, TokenCase{"FIX0", {42, 47}},
                             TokenCase{"FIX9", {42, 19}}, TokenCase{"SCI", {42, 48}}, TokenCase{"12x", {43, 11}},
                             TokenCase{"DATE", {43, 16}}, TokenCase{"DYS", {43, 26}}, TokenCase{"LSTx", {43, 36}},
                             TokenCase{"mean", {43, 47}}, TokenCase{"S-", {43, 49}}, TokenCase{"x<=y", {43, 34}},
                             TokenCase{"x_le_y", {43, 34}},
                             // Backspace and key codes
                             TokenCase{"BS", {key::backspace}}, TokenCase{"#10", {10}}, TokenCase{"#49", {49}}));

// Names are matched by case, so "pv" and "SWAP" fail where "PV" and "swap" succeed. FIX takes
// exactly one digit, a "#" code has to be a key in plain two-digit form, and blanks are not
// trimmed, as "swap " shows.
TEST(KeyTokens, UnknownTokensAreRefused) {
  for (const char* t : {"",    "foo",  "pv",   "enter", "1.2.3", "1e",  "1e+", "e5",   "--5", "+5",
                        "1-",  "5x",   "FIX",  "FIX10", "#9",    "#50", "#1a", "#010", "..",  "-.",
                        "1,5", "0x10", "SWAP", "swap ", "x_le",  "S",   "A",   "ZZZ",  "~"})
    EXPECT_FALSE(keysOfToken(t).has_value()) << "[" << t << "]";
}

TEST(KeyTokens, EveryNamedKeyParses) {
  const std::string names =
      "n i PV PMT FV CHS EEX ENTER + - * / x<>y RDN CLx STO RCL f g R/S SST y^x 1/x %T D% % S+ Off . "
      "AMORT INT NPV RND IRR PRICE YTM SL SOYD DB P/R CLSTAT CLPRGM CLFIN CLREG PREFIX SCI "
      "12x 12/ CFo CFj Nj DATE BEG END D.MY M.DY xw sqrt e^x LN FRAC INTG DYS PSE BST GTO x<=y x=0 LSTx xr yr n! "
      "mean s S-";
  const std::vector<std::string> tokens = splitTokens(names);
  for (const std::string& t : tokens) {
    const auto keys = keysOfToken(t);
    ASSERT_TRUE(keys.has_value()) << t;
    // Only the validity of the codes is checked here, prefixes included; which key a name stands
    // for is left to the other tests.
    for (KeyCode k : *keys) EXPECT_TRUE(isKeyCode(k)) << t;
  }
}

// Every name of the key table finds its own key and layer (a binary search over a badly sorted
// table would miss some).
TEST(KeyTokens, EveryNameOfTheKeyTableFindsItsKey) {
  int names = 0;
  for (const KeyInfo& k : keyTable) {
    // Each key has up to three lists of names: plain ones give the key alone, the others put the f
    // or g prefix in front of it.
    const std::pair<std::string_view, Keys> layers[] = {
        {k.tokens, {k.code}}, {k.fTokens, {key::f, k.code}}, {k.gTokens, {key::g, k.code}}};
    for (const auto& [list, keys] : layers)
      for (const std::string& name : splitTokens(std::string(list))) {
        // An empty optional never equals a vector, so a name that is not found fails here without
        // being dereferenced.
        EXPECT_EQ(keysOfToken(name), keys) << name;
        ++names;
      }
  }
  // Keeps the loops from passing without having checked anything, should the table or its name
  // lists come out empty.
  EXPECT_GT(names, 80);
}

// One unknown token voids the whole run, even after good ones, and only the first is reported:
// "bogus", not "also".
TEST(KeyTokens, ARunStopsAtTheFirstUnknownToken) {
  std::string unknown;
  EXPECT_EQ(keysOfTokens({"12", "n", "swap"}, &unknown), (Keys{37, 38, 11, 34}));
  EXPECT_FALSE(keysOfTokens({"1", "bogus", "also"}, &unknown).has_value());
  EXPECT_EQ(unknown, "bogus");
}

TEST(KeyTokens, SplitAtAnyWhiteSpace) {
  EXPECT_EQ(splitTokens("  12 n\t1 i\n\r1000  PV "), (std::vector<std::string>{"12", "n", "1", "i", "1000", "PV"}));
  EXPECT_TRUE(splitTokens(" \n\t").empty());
}

}  // namespace

// Standard input is split where it stands: the same keys as token by token, the same unknown token.
TEST(KeyTokens, TextGivesTheKeysOfItsTokens) {
  for (const char* text : {"", " \t\n", "12 n 1 i 1000 PV", "\t-1.5e-12\r\nENTER  ×\n", "FIX4 x<>y #49 BS ",
                           "1 2 foo 3", "1e+ 5", "5 ENTER 3 -\n1,5"}) {
    // Both start with the same marker, so the later comparison also shows whether just one of the
    // two functions wrote to its output.
    std::string unknownOfText = "-", unknownOfTokens = "-";
    const auto ofText = keysOfText(text, &unknownOfText);
    const auto ofTokens = keysOfTokens(splitTokens(text), &unknownOfTokens);
    EXPECT_EQ(ofText, ofTokens) << "[" << text << "]";
    EXPECT_EQ(unknownOfText, unknownOfTokens) << "[" << text << "]";
  }
  std::string unknown;
  EXPECT_FALSE(keysOfText("1 2 foo 3", &unknown).has_value());
  EXPECT_EQ(unknown, "foo");
}
