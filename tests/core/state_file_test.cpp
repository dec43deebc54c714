/*
 * The tests save a calculator's state as text lines, load such files back and compare the lines,
 * the machine and the error results. A machine with known values gives a good file; tests then
 * change or cut single lines of it by index, so the order of the lines is part of what they rely
 * on. Every fixture test works in a folder of its own under /tmp, removed afterwards. A result
 * carries ok, a code that picks the message, and systemError with the errno. Two rules run through
 * the file: a refused load leaves the machine unchanged, and a failed save leaves the old file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/headless_window.h"
#include "storage/state_file.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// instead of throwing.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream closes when the function returns, so the whole text is in the file before a test
// loads it.
void writeAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// A final line feed adds no empty line, and text after the last line feed still counts as a line.
// Carriage returns stay in the lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// Ends the last line with a line feed too; the loader refuses a file without it.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The value a register holds after a save and a load: rounded to 15 significant digits.
Real rounded15(Real v) {
  // At most 15 digits, a sign, a point and an exponent are written, which 64 bytes hold with room
  // to spare. 2/7 becomes 0.285714285714286.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15LG", v);
  return std::strtold(buf, nullptr);
}

// A machine with something in every saved field, BEGIN and D.MY on.
void fill(HeadlessWindow& w) {
  MachineState& s = w.state();
  // Thirds with alternating signs: R0 is 0.333..., R5 is -2. Most have no exact 15-digit form, so
  // a round trip must show the rounding.
  for (int k = 0; k < registerCount; ++k) s.reg[k] = (k + 1) / 3.0L * (k % 2 ? -1 : 1);
  // The next values reach both notations of the file: 1e20 and 0.00001 are written with an
  // exponent, 123.5 and 0 without.
  s.reg[1] = 1e20L;
  s.reg[2] = 0.00001L;
  s.reg[3] = 123.5L;
  s.reg[4] = 0;
  for (int k = 0; k < cashFlowGroups; ++k) s.nj[k] = static_cast<int16_t>(k * 3 + 1);
  for (int k = 1; k < programLines; ++k) s.program[k] = 0x10000u * k + 37;
  // All 32 bits set, to show that the file holds program words as signed numbers.
  s.program[99] = 0xFFFFFFFFu;
  s.lastX = 2.0L / 7;
  s.stackX = 1.0L / 3, s.stackY = -4.25L, s.stackZ = 1e-300L, s.stackT = 9.87654321e99L;
  s.finN = 360, s.finI = 0.125L, s.finPV = -250000, s.finPMT = 1234.5678901234567L, s.finFV = 0;
  s.fixDigits = 4;
  w.calculator().setAnnunciators(ann::begin | ann::dmy);
}

// Every field a state file carries.
void expectSameSaved(const MachineState& a, const MachineState& b) {
  // Comparisons are exact, so a caller that expects values from a file has to round its side to 15
  // digits first.
  EXPECT_EQ(a.reg, b.reg);
  EXPECT_EQ(a.nj, b.nj);
  EXPECT_EQ(a.program, b.program);
  EXPECT_EQ(a.lastX, b.lastX);
  EXPECT_EQ(a.stackX, b.stackX);
  EXPECT_EQ(a.stackY, b.stackY);
  EXPECT_EQ(a.stackZ, b.stackZ);
  EXPECT_EQ(a.stackT, b.stackT);
  EXPECT_EQ(a.finN, b.finN);
  EXPECT_EQ(a.finI, b.finI);
  EXPECT_EQ(a.finPV, b.finPV);
  EXPECT_EQ(a.finPMT, b.finPMT);
  EXPECT_EQ(a.finFV, b.finFV);
  EXPECT_EQ(a.fixDigits, b.fixDigits);
  EXPECT_EQ(a.annunciators, b.annunciators);
  // These modes have no lines of their own in the file; they follow from the annunciator word.
  // Word 4 gives beginMode 1 and, without the D.MY bit, mdyMode 1.
  EXPECT_EQ(a.beginMode, b.beginMode);
  EXPECT_EQ(a.mdyMode, b.mdyMode);
  EXPECT_EQ(a.compoundC, b.compoundC);
}

class StateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X characters, so the pattern must be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/tarvik-state-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // One test takes the write permission from the folder, and its entries could not be deleted
    // without giving it back first. The error_code forms keep a failed cleanup from throwing.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }

  // The lines of a file saved from a filled machine.
  std::vector<std::string> goodLines() {
    HeadlessWindow w;
    fill(w);
    const fs::path p = dir / "good.fin";
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns one.
    // good.fin stays in the folder, where the format test reads it again.
    EXPECT_TRUE(writeStateFile(w.calculator(), p).ok);
    return linesOf(readAll(p));
  }

  // Loads text into a machine that already holds values; the load must fail with code and
  // leave the machine exactly as it was.
  void expectRefused(const std::string& text, int code) {
    const fs::path p = dir / "bad.fin";
    writeAll(p, text);
    HeadlessWindow w;
    fill(w);
    // The refused texts mostly come from the same filled machine, so a partial load could go
    // unnoticed. With 42 here and 1/3 in the file, a register stored before the bad line was met
    // shows up.
    w.state().reg[0] = 42;
    // A copy, not a reference: it must keep the values from before the load.
    const MachineState before = w.state();
    const StateFileResult r = readStateFile(w.calculator(), p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, code);
    expectSameSaved(w.state(), before);
  }

  fs::path dir;
};

TEST_F(StateFile, SavedFileHas157LinesInTheWrittenFormat) {
  const std::vector<std::string> lines = goodLines();
  // Stops the test here when lines are missing, since the checks below index up to 156.
  ASSERT_EQ(lines.size(), 157u);
  EXPECT_EQ(readAll(dir / "good.fin").find('\r'), std::string::npos);
  EXPECT_EQ(lines[0], "Arquivo de Dados para: TARVIK ");
  EXPECT_EQ(lines[1], "20");
  EXPECT_EQ(lines[2], "0.333333333333333");  // R0 = 1/3
  EXPECT_EQ(lines[3], "1E+20");
  EXPECT_EQ(lines[4], "1E-05");
  EXPECT_EQ(lines[5], "123.5");
  EXPECT_EQ(lines[6], "0");
  EXPECT_EQ(lines[22], "21");
  EXPECT_EQ(lines[23], "1");  // Nj of group 0
  EXPECT_EQ(lines[44], "100");
  EXPECT_EQ(lines[45], "0");  // program line 0
  EXPECT_EQ(lines[46], "65573");
  EXPECT_EQ(lines[144], "-1");  // the word 0xFFFFFFFF as a signed number
  EXPECT_EQ(lines[145], "0.285714285714286");
  EXPECT_EQ(lines[150], "360");
  EXPECT_EQ(lines[151], "0.125");  // i as the fraction held
  EXPECT_EQ(lines[155], "4");
  EXPECT_EQ(lines[156], "12");  // BEGIN + D.MY
}

TEST_F(StateFile, PrefixAndProgramModeAreNotSaved) {
  HeadlessWindow w;
  w.calculator().setAnnunciators(ann::f | ann::compound | ann::prgm);
  const fs::path p = dir / "modes.fin";
  ASSERT_TRUE(writeStateFile(w.calculator(), p).ok);
  // Of the three bits set, only the one for compound, 16, reaches the file.
  EXPECT_EQ(linesOf(readAll(p))[156], "16");
}

TEST_F(StateFile, RoundTripRestoresEveryFieldTo15Digits) {
  HeadlessWindow a;
  fill(a);
  const fs::path p = dir / "round.fin";
  ASSERT_TRUE(writeStateFile(a.calculator(), p).ok);

  HeadlessWindow b;
  const StateFileResult r = readStateFile(b.calculator(), p);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.code, 0);
  // The expected state is the saved one with its Real values rounded as the file rounds them.
  // Group counts and program words are integers and come back exactly.
  MachineState want = a.state();
  for (Real& v : want.reg) v = rounded15(v);
  for (Real* v : {&want.lastX, &want.stackX, &want.stackY, &want.stackZ, &want.stackT, &want.finN, &want.finI,
                  &want.finPV, &want.finPMT, &want.finFV})
    *v = rounded15(*v);
  expectSameSaved(b.state(), want);
  // A literal checks the rounding without the helper: 1234.5678901234567 keeps 15 digits.
  EXPECT_EQ(b.state().finPMT, 1234.56789012346L);

  // The modes persist through the next key, and X is shown.
  EXPECT_EQ(b.displayLine(), " 0.3333  BEGIN D.MY");
  b.run("CLx");
  EXPECT_EQ(b.state().beginMode, 1);
  EXPECT_EQ(b.state().mdyMode, 0);
  EXPECT_EQ(b.displayLine(), " 0.0000  BEGIN D.MY");
}

TEST_F(StateFile, WindowsHeaderAndCarriageReturnsAreAccepted) {
  std::vector<std::string> lines = goodLines();
  // The header differs from the one a save writes by the .EXE after the name, and every line, the
  // numbers included, now ends in a carriage return and a line feed.
  lines[0] = "Arquivo de Dados para: TARVIK.EXE ";
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  writeAll(dir / "crlf.fin", text);
  HeadlessWindow w;
  ASSERT_TRUE(readStateFile(w.calculator(), dir / "crlf.fin").ok);
  EXPECT_EQ(w.state().reg[3], 123.5L);
  EXPECT_EQ(w.state().fixDigits, 4);
  EXPECT_EQ(w.state().annunciators, ann::begin | ann::dmy);
}

TEST_F(StateFile, ForeignAndDamagedFilesChangeNothing) {
  const std::vector<std::string> good = goodLines();
  // Changes one line and keeps the others good, so a refusal can only come from that line.
  auto with = [&](int index, const std::string& text) {
    std::vector<std::string> l = good;
    l[static_cast<std::size_t>(index)] = text;
    return joinLines(l);
  };
  auto firstLines = [&](std::size_t n) {
    return joinLines(std::vector<std::string>(good.begin(), good.begin() + static_cast<long>(n)));
  };
  const std::string all = joinLines(good);

  expectRefused(with(0, "Arquivo de Dados para: OTHER.EXE "), stateFileError::wrongHeader);
  {
    writeAll(dir / "cut.fin", firstLines(150));
    HeadlessWindow w;
    std::string message;
    EXPECT_FALSE(loadStateFile(w.calculator(), (dir / "cut.fin").string(), message));
    EXPECT_EQ(message, (dir / "cut.fin").string() + " foi danificado");
  }
  // An empty file has no header, so it counts as a foreign file and not as a damaged one.
  expectRefused("", stateFileError::wrongHeader);
  // TARVIK stands in the first line, but after 200 other characters. The last case below shows
  // that a bare TARVIK does pass the header check.
  expectRefused(std::string(200, 'x') + "TARVIK\n" + all.substr(all.find('\n') + 1), stateFileError::wrongHeader);
  // Counts are upper limits: 21 registers are one too many, while a smaller count is accepted, as
  // the test of short counts shows.
  expectRefused(with(1, "21"), stateFileError::damaged);
  expectRefused(with(1, "-1"), stateFileError::damaged);
  // 4294967301 is 2^32 + 5, so cutting it to 32 bits would give the acceptable count 5.
  expectRefused(with(1, "4294967301"), stateFileError::damaged);  // not read as 5
  expectRefused(with(22, "22"), stateFileError::damaged);
  expectRefused(with(44, "101"), stateFileError::damaged);
  expectRefused(with(155, "12"), stateFileError::damaged);  // ten or more decimals
  // The length of the line is what is refused here; a short number beyond the range, such as
  // -1E+99999, still loads.
  expectRefused(with(10, std::string(100000, '7')), stateFileError::damaged);
  expectRefused(firstLines(150), stateFileError::damaged);                // cut after the stack
  expectRefused(all.substr(0, all.size() - 1), stateFileError::damaged);  // no line feed at the end
  expectRefused(firstLines(1), stateFileError::damaged);
  // The header passes, then a megabyte of zero bytes follows without a line feed.
  expectRefused(std::string("TARVIK\n") + std::string(1 << 20, '\0'), stateFileError::damaged);
}

// An autosave that cannot be read goes aside at the start (the newest replacing an older one),
// so the save at the end writes a new file beside it; a good one and a missing one stay put.
TEST_F(StateFile, UnreadableAutosaveIsKeptAside) {
  const std::string good = joinLines(goodLines());
  // Only the header is foreign; everything after the first line feed is good.
  const std::string foreign = "Arquivo de Dados para: OTHER.EXE \n" + good.substr(good.find('\n') + 1);
  const struct {
    const char* name;
    std::string text;  // empty: no file
    bool asideExpected;
  } cases[] = {
      {"damaged", good.substr(0, good.size() / 2), true},
      {"foreign", foreign, true},
      {"good", good, false},
      {"missing", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = dir / "TARVIK.FIN", aside = dir / "TARVIK.FIN.damaged";
    // The good case leaves its file in place, which must be gone before the missing case runs.
    fs::remove(p);
    // Written anew for each case, so that a replaced file and an untouched one can be told apart.
    writeAll(aside, "older");
    if (!c.text.empty()) writeAll(p, c.text);
    HeadlessWindow w;
    std::string message;
    EXPECT_EQ(loadAutosaveFile(w.calculator(), p.string(), message), c.text == good);
    EXPECT_EQ(readAll(aside), c.asideExpected ? c.text : "older");
    EXPECT_EQ(fs::exists(p), !c.text.empty() && !c.asideExpected);
    if (c.asideExpected) {
      EXPECT_NE(message.find("\nEle foi guardado à parte como " + aside.string()), std::string::npos) << message;
      // The save at the end must create the file again without touching the one put aside.
      ASSERT_TRUE(writeStateFile(w.calculator(), p).ok);
      EXPECT_EQ(readAll(aside), c.text);
    } else {
      EXPECT_EQ(message, "");
    }
  }
}

TEST_F(StateFile, MissingFileFailsSilently) {
  HeadlessWindow w;
  const StateFileResult r = readStateFile(w.calculator(), dir / "none.fin");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.code, 0);
  // The errno is kept for the caller even though code 0 gives an empty message.
  EXPECT_EQ(r.systemError, ENOENT);
  EXPECT_EQ(readStateFile(w.calculator(), dir).code, 0);  // a folder
  EXPECT_EQ(loadFailureMessage(0, "none.fin"), "");
}

TEST_F(StateFile, ShortCountsReplaceOnlyThatManyValues) {
  // 5 registers, 2 group counts, 3 program words, then the rest.
  std::string text = "Arquivo de Dados para: TARVIK \n5\n1\n2\n3\n4\n5\n2\n7\n8\n3\n0\n37\n40\n";
  // 9 is last X, 10 to 13 the stack, 14 to 18 the financial values, 3 the decimals and 4 the
  // annunciator word. These have no count in front and must all be there.
  text += "9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n3\n4\n";
  writeAll(dir / "short.fin", text);
  HeadlessWindow w;
  fill(w);
  const MachineState before = w.state();
  ASSERT_TRUE(readStateFile(w.calculator(), dir / "short.fin").ok);
  const MachineState& s = w.state();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s.reg[k], k + 1);
  for (int k = 5; k < registerCount; ++k) EXPECT_EQ(s.reg[k], before.reg[k]);
  EXPECT_EQ(s.nj[0], 7);
  EXPECT_EQ(s.nj[1], 8);
  EXPECT_EQ(s.nj[2], before.nj[2]);
  EXPECT_EQ(s.program[2], 40u);
  EXPECT_EQ(s.program[3], before.program[3]);
  EXPECT_EQ(s.lastX, 9);
  EXPECT_EQ(s.finFV, 18);
  EXPECT_EQ(s.fixDigits, 3);
  EXPECT_EQ(s.beginMode, 1);  // annunciator word 4
  EXPECT_EQ(s.mdyMode, 1);
}

TEST_F(StateFile, MalformedNumbersLoadAsWhatTheyStartWith) {
  std::vector<std::string> lines = goodLines();
  lines[2] = "letters";
  // The explicit length 3 keeps the zero byte inside the string. The literal is split because
  // "\07" would be read as one octal escape. The number ends at the zero byte, giving 5.
  lines[3] = std::string(
      "5\0"
      "7",
      3);
  lines[4] = "  -2.5e3xyz";
  // strtold would accept this and the hexadecimal text below, as infinity and 16; the loader gives
  // 0 for both.
  lines[5] = "inf";
  lines[6] = "0x10";
  lines[7] = "-1E+99999";  // beyond the range: the largest Real
  lines[23] = "70000";     // a group count keeps its low 16 bits
  // Beyond a signed 32-bit number, so it loads as the largest one, 2147483647.
  lines[46] = "99999999999";
  lines[156] = "65535";  // only the saved modes are taken
  writeAll(dir / "odd.fin", joinLines(lines));
  HeadlessWindow w;
  ASSERT_TRUE(readStateFile(w.calculator(), dir / "odd.fin").ok);
  const MachineState& s = w.state();
  EXPECT_EQ(s.reg[0], 0);
  EXPECT_EQ(s.reg[1], 5);
  EXPECT_EQ(s.reg[2], -2500);
  EXPECT_EQ(s.reg[3], 0);
  EXPECT_EQ(s.reg[4], 0);
  EXPECT_EQ(s.reg[5], -LDBL_MAX);
  // 70000 - 65536 = 4464.
  EXPECT_EQ(s.nj[0], static_cast<int16_t>(70000 & 0xFFFF));
  EXPECT_EQ(s.program[1], 2147483647u);
  EXPECT_EQ(s.annunciators, ann::begin | ann::dmy | ann::compound);
  EXPECT_EQ(s.compoundC, 1);
  EXPECT_EQ(s.prefix, 0);
}

TEST_F(StateFile, FailedSaveKeepsTheOldFile) {
  HeadlessWindow old;
  fill(old);
  const fs::path p = dir / "keep.fin";
  ASSERT_TRUE(writeStateFile(old.calculator(), p).ok);
  const std::string before = readAll(p);

  HeadlessWindow w;
  // Makes the new state differ from the saved one, so an overwritten file would show.
  w.state().stackX = 99;
  // A write that stops short (a full disk): the file size limit stands in for it.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error instead.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Far below the size of a 157-line file. Only the soft limit goes down, so it can be raised
  // again without root rights.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const StateFileResult r = writeStateFile(w.calculator(), p);
  // Restored before the checks, because the limit holds for every file this process writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.code, stateFileError::diskFull);
  EXPECT_EQ(readAll(p), before);
  // The one entry is keep.fin.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);  // no temporary left
  EXPECT_EQ(saveFailureMessage(r.code, "keep.fin"), "Não pode gravar: keep.fin\nRazão: Disco Cheio");
}

TEST_F(StateFile, SaveFailuresCarryTheirCodes) {
  HeadlessWindow w;
  EXPECT_EQ(writeStateFile(w.calculator(), dir / "missing" / "a.fin").code, 3);
  writeAll(dir / "plain", "x");
  // A plain file in the place of a folder gives the same code as a missing folder.
  EXPECT_EQ(writeStateFile(w.calculator(), dir / "plain" / "a.fin").code, 3);
  fs::create_directory(dir / "folder.fin");
  EXPECT_EQ(writeStateFile(w.calculator(), dir / "folder.fin").code, 5);
  EXPECT_TRUE(fs::is_directory(dir / "folder.fin"));
}

TEST_F(StateFile, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
  // A pipe without a reader or writer would block an open for ever: the alarm ends a test that hangs.
  alarm(20);
  const fs::path pipe = dir / "pipe.fin";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A link is judged by what it leads to, so this one is refused as the pipe is.
  ASSERT_EQ(symlink(pipe.c_str(), (dir / "link.fin").c_str()), 0);
  fs::create_directory(dir / "folder.fin");
  const struct {
    fs::path path;
    int error;
  } cases[] = {{pipe, EACCES}, {dir / "link.fin", EACCES}, {"/dev/null", EACCES}, {dir / "folder.fin", EISDIR}};
  HeadlessWindow w;
  for (const auto& c : cases) {
    const StateFileResult load = readStateFile(w.calculator(), c.path);
    EXPECT_FALSE(load.ok) << c.path;
    EXPECT_EQ(load.code, 0) << c.path;  // as for a file that cannot be opened: silent in the window
    EXPECT_EQ(load.systemError, c.error) << c.path;
    const StateFileResult save = writeStateFile(w.calculator(), c.path);
    EXPECT_FALSE(save.ok) << c.path;
    EXPECT_EQ(save.code, 5) << c.path;  // "Acesso negado"
  }
  // Refused, and not replaced either; a pipe with a reader gets nothing.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // With a reader present, opening the pipe for writing would succeed at once, so the refusal has
  // to come from the kind of file.
  EXPECT_EQ(writeStateFile(w.calculator(), pipe).code, 5);
  char byte;
  // A read of 0 bytes means that no writer is there and nothing was left in the pipe.
  EXPECT_EQ(read(reader, &byte, 1), 0);
  close(reader);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_symlink(dir / "link.fin"));
  EXPECT_TRUE(fs::is_directory(dir / "folder.fin"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Cancels the alarm, which would otherwise end a later test of the same process.
  alarm(0);
}

TEST_F(StateFile, ReadOnlyFileAndFolderRefuseTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  HeadlessWindow w;
  writeAll(dir / "locked.fin", "old");
  fs::permissions(dir / "locked.fin", fs::perms::owner_read);
  EXPECT_EQ(writeStateFile(w.calculator(), dir / "locked.fin").code, 5);
  EXPECT_EQ(readAll(dir / "locked.fin"), "old");
  // Without write permission the folder can still be searched, but no new file can be created in
  // it.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(writeStateFile(w.calculator(), dir / "new.fin").code, 5);
}

TEST(StateFileMessages, TextsOfTheLoadAndSaveFailures) {
  EXPECT_EQ(loadFailureMessage(stateFileError::wrongHeader, "/x/A.FIN"), "/x/A.FIN não é TARVIK arquivo de dados");
  EXPECT_EQ(loadFailureMessage(stateFileError::damaged, "A.FIN"), "A.FIN foi danificado");
  EXPECT_EQ(saveFailureMessage(19, "A.FIN"), "Não pode gravar: A.FIN\nRazão: Disco protegido para gravação");
  EXPECT_EQ(saveFailureMessage(5, "A.FIN"), "Não pode gravar: A.FIN\nRazão: Acesso negado");
  // A reason is the text numbered 10000 + code; without one, the message ends after the file name.
  EXPECT_EQ(saveFailureMessage(99, "A.FIN"), "Não pode gravar: A.FIN");
  EXPECT_EQ(saveFailureMessage(9, "A.FIN"), "Não pode gravar: A.FIN");  // 10009 is no reason

  // Several errors share a code: ENOENT and ENOTDIR both give 3, EACCES and EISDIR both give 5.
  const struct {
    int error, code;
  } mapped[] = {{ENOSPC, 1}, {ENOENT, 3}, {ENOTDIR, 3}, {EMFILE, 4},     {EACCES, 5},
                {EISDIR, 5}, {ENOMEM, 8}, {EROFS, 19},  {ENOMEDIUM, 21}, {EIO, 31}};
  for (const auto& m : mapped) EXPECT_EQ(dosErrorCode(m.error), m.code) << m.error;
}

}  // namespace
