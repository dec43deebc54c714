/*
 * Checks that a keystroke program survives the trip to a text listing and back, and that a bad
 * listing is refused with a precise place. Programs are recorded by keying them into a
 * HeadlessWindow, written with programListing and read with readProgramListing, whose result
 * carries either the program or a fault with its line and token. The table of steps feeds both the
 * single-step tests and a full 99-line program. The last test loads a program into a calculator
 * that is in program mode.
 */
#include "engine/program_listing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "engine/headless_window.h"

namespace {

// Packs three codes of one byte each, first key highest: STO + 2 is word(44, 40, 38) = 0x2C2826. A
// key alone leaves the upper bytes zero, so its word is just its code. In a GTO step the low byte
// is the line number, not a key code.
uint32_t word(int k1, int k2, int k3) { return (uint32_t(k1) << 16) | (uint32_t(k2) << 8) | uint32_t(k3); }

// The program memory that keying these tokens after f P/R records.
ProgramMemory recorded(const std::string& keys) {
  HeadlessWindow w;
  // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and so
  // cannot be used in a function that returns one.
  EXPECT_TRUE(w.run("P/R " + keys + " P/R")) << keys;
  return w.state().program;
}

struct StepCase {
  const char* keys;    // keyed in program mode: one step
  uint32_t step;       // the word it records
  // May differ from the keys pressed: x<=y is written x_le_y, and RCL 12x becomes RCL g n.
  const char* tokens;  // what a listing writes for it
  // Digit keys appear as their digit, not their code: STO 1 holds 44 and 37 but shows "44   1".
  // The point keeps its code, 48.
  const char* codes;   // the codes as the display shows them
  const char* names;   // as the captions read
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.keys; }

// Every kind of step: digits and the point, keys alone, prefixed keys with and without a caption
// of their own, STO and RCL with registers, arithmetic, "." and g, go-to, tests, R/S and PSE.
const StepCase stepCases[] = {
    {"7", 17, "7", "7", "7"},
    {"0", 47, "0", "0", "0"},
    {".", 48, ".", "48", "."},
    {"+", 40, "+", "40", "+"},
    {"x", 20, "x", "20", "×"},
    {"swap", 34, "swap", "34", "X<->Y"},
    {"ENTER", 36, "ENTER", "36", "ENTER"},
    {"CHS", 16, "CHS", "16", "CHS"},
    {"R/S", 31, "R/S", "31", "R/S"},
    {"RDN", 33, "RDN", "33", "R↓"},
    {"FIX2", word(0, 42, 38), "FIX2", "42   2", "f 2"},
    {"AMORT", word(0, 42, 11), "AMORT", "42   11", "f AMORT"},
    {"CLSTAT", word(0, 42, 32), "CLSTAT", "42   32", "f CLEAR Σ"},
    {"g 9", word(0, 43, 19), "g 9", "43   9", "g 9"},
    {"PSE", word(0, 43, 31), "PSE", "43   31", "g PSE"},
    {"x<=y", word(0, 43, 34), "x_le_y", "43   34", "g x<=y"},
    {"x=0", word(0, 43, 35), "x=0", "43   35", "g x=0"},
    {"LSTx", word(0, 43, 36), "LSTx", "43   36", "g LST x"},
    {"STO 1", word(0, 44, 37), "STO 1", "44   1", "Sto 1"},
    {"RCL 0", word(0, 45, 47), "RCL 0", "45   0", "Rcl 0"},
    {"STO PV", word(0, 44, 13), "STO PV", "44   13", "Sto PV"},
    {"RCL FV", word(0, 45, 15), "RCL FV", "45   15", "Rcl FV"},
    {"STO + 2", word(44, 40, 38), "STO + 2", "44, 40    2", "Sto + 2"},
    {"STO / 9", word(44, 10, 19), "STO / 9", "44, 10    9", "Sto ÷ 9"},
    {"STO . 3", word(44, 48, 39), "STO . 3", "44, 48    3", "Sto . 3"},
    {"RCL . 0", word(45, 48, 47), "RCL . 0", "45, 48    0", "Rcl . 0"},
    {"RCL 12x", word(45, 43, 11), "RCL g n", "45, 43   11", "Rcl g 12 x"},
    {"GTO 01", word(43, 33, 1), "GTO 01", "43, 33   01", "g GTO 01"},
    {"GTO 99", word(43, 33, 99), "GTO 99", "43, 33   99", "g GTO 99"},
    {"GTO 00", word(43, 33, 0), "GTO 00", "43, 33   00", "g GTO 00"},
};

class ListingStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ListingStep, WrittenAndReadBackAsRecorded) {
  const StepCase& c = GetParam();
  const ProgramMemory program = recorded(c.keys);
  ASSERT_EQ(program[1], c.step);
  EXPECT_EQ(stepTokens(c.step), c.tokens);
  EXPECT_EQ(stepCodes(c.step), c.codes);
  EXPECT_EQ(stepNames(c.step), c.names);
  const ListingResult back = readProgramListing(programListing(program));
  ASSERT_TRUE(back.ok()) << programListing(program);
  // Compares the whole memory, so a step written to a second line would fail too.
  EXPECT_EQ(back.program, program);
  // The tokens alone, without number and codes, record the same step.
  EXPECT_EQ(readProgramListing(c.tokens).program, program);
}

INSTANTIATE_TEST_SUITE_P(Listing, ListingStep, ::testing::ValuesIn(stepCases));

TEST(Listing, FullProgramOfEveryKindComesBackWordForWord) {
  std::mt19937 random(7);
  std::string keys;
  for (int line = 1; line <= 99; ++line) keys += std::string(stepCases[random() % std::size(stepCases)].keys) + ' ';
  const ProgramMemory program = recorded(keys);
  ASSERT_NE(program[99], 0u);
  const std::string listing = programListing(program);
  const ListingResult back = readProgramListing(listing);
  ASSERT_TRUE(back.ok()) << listingFaultMessage(back, "x");
  EXPECT_EQ(back.program, program);
  EXPECT_EQ(programListing(back.program), listing);
  // One line more is more than program memory holds: refused whole, naming that line.
  const ListingResult longer = readProgramListing(listing + "1\n");
  EXPECT_EQ(longer.fault, ListingFault::tooLong);
  EXPECT_EQ(longer.line, 101);  // after the header comment and 99 lines
}

TEST(Listing, EmptyLinesKeepTheirPlace) {
  ProgramMemory program{};
  program[1] = 37;
  program[3] = word(0, 44, 37);
  const std::string listing = programListing(program);
  // The gap has to be written out, because a line's number must agree with its position: "02 - |
  // 1" as a first line is refused with wrongNumber.
  EXPECT_NE(listing.find("\n02 -"), std::string::npos) << listing;
  const ListingResult back = readProgramListing(listing);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.program, program);
}

TEST(Listing, CommentsBlankLinesAndSpacingAreIgnored) {
  // Packs many tolerated forms into one text: a UTF-8 byte order mark, a comment after a step, a
  // CR LF ending, a line holding only a tab, codes split by commas without spaces, a step with
  // neither number nor codes, and no final line break.
  const ListingResult r = readProgramListing(
      "\xEF\xBB\xBF# a sum\n#44 is a comment, not a key\n\n  01 - 45 1 |RCL   1   # R1\r\n\t\n02-44,40,2|STO + 2\nGTO "
      "01   \n# end");
  ASSERT_TRUE(r.ok()) << listingFaultMessage(r, "x");
  EXPECT_EQ(r.program, recorded("RCL 1 STO + 2 GTO 01"));
}

struct RefusalCase {
  const char* listing;
  ListingFault fault;
  int line;
  const char* token;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.listing; }

class ListingRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ListingRefusal, NamesTheLineAndToken) {
  const RefusalCase& c = GetParam();
  const ListingResult r = readProgramListing(c.listing);
  EXPECT_EQ(r.fault, c.fault);
  EXPECT_EQ(r.line, c.line);
  EXPECT_EQ(r.token, c.token);
  const std::string message = listingFaultMessage(r, "p.txt");
  EXPECT_NE(message.find("p.txt, linha " + std::to_string(c.line)), std::string::npos) << message;
  EXPECT_NE(message.find(c.token), std::string::npos) << message;
}

// A line must record exactly one step. "12" is two digit keys, hence two steps; "GTO 5" still
// waits for its second digit and CLREG records nothing, so both give noStep. P/R, CLPRGM and BST
// act on program mode itself and cannot be steps. In the last case the codes say RCL 2 while the
// tokens say RCL 1, and the whole step is reported as the token.
INSTANTIATE_TEST_SUITE_P(Listing, ListingRefusal,
                         ::testing::Values(RefusalCase{"1\n# x\nRCL 1\nFOO", ListingFault::unknownToken, 4, "FOO"},
                                           RefusalCase{"1 2", ListingFault::secondStep, 1, "2"},
                                           RefusalCase{"12", ListingFault::secondStep, 1, "12"},
                                           RefusalCase{"STO 1 +", ListingFault::secondStep, 1, "+"},
                                           RefusalCase{"1\nSTO", ListingFault::noStep, 2, "STO"},
                                           RefusalCase{"GTO 5", ListingFault::noStep, 1, "5"},
                                           RefusalCase{"1\nSTO EEX\n2", ListingFault::leftWaiting, 2, "STO"},
                                           RefusalCase{"CLREG", ListingFault::noStep, 1, "CLREG"},
                                           RefusalCase{"1\nP/R", ListingFault::notRecordable, 2, "P/R"},
                                           RefusalCase{"Off", ListingFault::notRecordable, 1, "Off"},
                                           RefusalCase{"1\n2\nCLPRGM", ListingFault::notRecordable, 3, "CLPRGM"},
                                           RefusalCase{"1\n2\nBST", ListingFault::notRecordable, 3, "BST"},
                                           RefusalCase{"UNDO", ListingFault::notRecordable, 1, "UNDO"},
                                           RefusalCase{"02 - | 1", ListingFault::wrongNumber, 1, "02"},
                                           RefusalCase{"x1 | 1", ListingFault::wrongNumber, 1, "x1"},
                                           RefusalCase{"01 - 45 2 | RCL 1", ListingFault::wrongCodes, 1, "RCL 1"}));

TEST(Listing, LoadedProgramIsOneChangeOutOfProgramMode) {
  HeadlessWindow w;
  // Records 1 +, leaves program mode, keys 5 into X and enters program mode again, so the load
  // starts with an old program and a line on the display.
  ASSERT_TRUE(w.run("P/R 1 + P/R 5 P/R"));
  ASSERT_EQ(w.state().entryState, ProgramMode);
  const ProgramMemory before = w.state().program;
  const ProgramMemory program = recorded("RCL 1 2 x");
  loadProgram(w.calculator(), program, "dobro.txt");
  EXPECT_EQ(w.state().program, program);
  EXPECT_EQ(w.state().entryState, Idle);
  EXPECT_EQ(w.state().programLine, 0);
  EXPECT_EQ(w.state().annunciators & ann::prgm, 0);
  // The display goes back from the program line to X, and the 5 keyed earlier is still there.
  EXPECT_EQ(w.displayLine(), " 5.00");
  // A single undo has to bring back the whole old program, not one line of it.
  ASSERT_TRUE(w.calculator().undo());
  EXPECT_EQ(w.state().program, before);
}

}  // namespace
