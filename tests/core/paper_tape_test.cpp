// The paper tape: what a run of keys puts on it, the names of the keys, and the tape's bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless_window.h"
#include "engine/key_names.h"
#include "engine/paper_tape.h"

namespace {

// A tape line as the tape writes it: the number right-aligned in its column, then the name.
std::string line(const std::string& number, const std::string& name = "") {
  std::string l(static_cast<std::size_t>(std::max(0, PaperTape::numberColumn - static_cast<int>(number.size()))), ' ');
  l += number;
  if (!name.empty()) l += "  " + name;
  return l;
}

std::vector<std::string> tapeOf(const std::string& tokens) {
  HeadlessWindow w;
  EXPECT_TRUE(w.run(tokens)) << tokens;
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < w.calculator().tape().size(); ++k) lines.emplace_back(w.calculator().tape().line(k));
  return lines;
}

struct TapeCase {
  const char* keys;
  std::vector<std::string> lines;
};

void PrintTo(const TapeCase& c, std::ostream* os) { *os << c.keys; }

class Tape : public ::testing::TestWithParam<TapeCase> {};

TEST_P(Tape, ShowsTheKeysAsKeyedAndEachResult) { EXPECT_EQ(tapeOf(GetParam().keys), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Runs, Tape,
    ::testing::Values(
        TapeCase{"12 n 1 i 1000 PV 0 FV PMT",
                 {line("12", "n"), line("1", "i"), line("1000", "PV"), line("0", "FV"), line("", "PMT"),
                  line("-88.85", "=")}},
        TapeCase{"5 ENTER 3 ENTER + UNDO REDO",
                 {line("5", "ENTER"), line("3", "ENTER"), line("", "+"), line("6.00", "="),
                  line("3.00", "-- Desfeito --"), line("6.00", "-- Refeito --")}},
        // A sequence is one line once complete; storing shows no result, recalling does.
        TapeCase{"7 STO + 1 RCL . 2 2 12x",
                 {line("7", "Sto + 1"), line("", "Rcl . 2"), line("0.00", "="), line("2", "12 x"), line("24.00", "=")}},
        // Numbers as keyed, Backspace and CHS included; a number rubbed out leaves nothing.
        TapeCase{"1.5e-3 ENTER -804.62 ENTER 12 BS 3 + 9 BS BS",
                 {line("1.5e-3", "ENTER"), line("-804.62", "ENTER"), line("13", "+"), line("-791.62", "="),
                  line("", "CLx")}},
        // The error's text; the key that only clears it puts nothing on the tape.
        TapeCase{"5 ENTER 0 / 1 2 +",
                 {line("5", "ENTER"), line("0", "÷"), line("", "ERROR: Divisão por Zero"), line("2", "+"),
                  line("2.00", "=")}},
        TapeCase{"3 CLREG", {line("3", "CLEAR REG"), line("", "-- Pilha limpa --")}},
        TapeCase{"FIX4 2 sqrt GTO 0 5 BEG RDN S+",
                 {line("", "f 4"), line("2", "√x"), line("1.4142", "="), line("", "GTO 05"), line("", "BEG"),
                  line("", "R↓"), line("0.0000", "="), line("", "Σ+"), line("1.0000", "=")}},
        // Program mode lists the keys recorded; a run shows its result once it stops.
        TapeCase{
            "P/R 1 + P/R R/S",
            {line("", "P/R"), line("", "1"), line("", "+"), line("", "P/R"), line("", "R/S"), line("1.00", "=")}}));

struct NameCase {
  KeyCode code;
  int layer;
  const char* name;
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, ReadAsTheFaceDrawsThem) { EXPECT_EQ(tapeName(GetParam().code, GetParam().layer), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Keys, Names,
                         ::testing::Values(NameCase{key::pmt, 0, "PMT"}, NameCase{key::rollDown, 0, "R↓"},
                                           NameCase{key::multiply, 0, "×"}, NameCase{key::sto, 0, "Sto"},
                                           NameCase{key::n, key::f, "AMORT"}, NameCase{key::sst, key::f, "CLEAR Σ"},
                                           NameCase{key::d7, key::f, "f 7"}, NameCase{key::add, key::g, "+"},
                                           NameCase{key::d9, key::g, "g 9"}, NameCase{key::d0, key::g, "x̄"},
                                           NameCase{key::power, key::g, "√x"}));

TEST(Names, EveryKeyHasANameInEveryLayerWithoutMnemonicMarks) {
  for (KeyCode code = 10; code < 50; ++code) {
    if (!isKeyCode(code)) continue;
    for (int layer : {0, int(key::f), int(key::g)}) {
      const std::string& name = tapeName(code, layer);
      EXPECT_FALSE(name.empty()) << code << " " << layer;
      EXPECT_EQ(name.find('&'), std::string::npos) << name;
    }
  }
}

TEST(PaperTape, KeepsTheLastTenThousandLines) {
  PaperTape tape;
  for (int k = 0; k < 10005; ++k) tape.append(std::to_string(k), "+");
  EXPECT_EQ(tape.size(), PaperTape::maxLines);
  EXPECT_EQ(tape.appended(), 10005u);
  EXPECT_EQ(tape.line(0), line("5", "+"));
  EXPECT_EQ(tape.line(PaperTape::maxLines - 1), line("10004", "+"));
  const std::string text = tape.text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10000);
  EXPECT_EQ(text.substr(0, line("5", "+").size() + 1), line("5", "+") + "\n");
  tape.clear();
  EXPECT_TRUE(tape.empty());
  EXPECT_EQ(tape.text(), "");
}

TEST(PaperTape, ALongLineIsCutBetweenCharacters) {
  for (int extra = 0; extra < 3; ++extra) {
    PaperTape tape;
    std::string name(static_cast<std::size_t>(40 + extra), 'a');
    for (int k = 0; k < 10; ++k) name += "Σ";
    tape.append("1", name);
    const std::string_view l = tape.line(0);
    EXPECT_LE(l.size(), PaperTape::lineBytes);
    EXPECT_GE(l.size(), PaperTape::lineBytes - 1);
    // The line ends with a whole Σ (0xCE 0xA3).
    EXPECT_EQ(static_cast<unsigned char>(l.back()), 0xA3) << extra;
  }
}

}  // namespace
