#include "storage/ini_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST(IniFile, ReadsWithoutRegardToCaseAndKeepsEverythingElse) {
  IniFile ini;
  ini.parse("; settings\r\n[Location]\r\nx=10\r\n\r\n[Options]\r\nKey Clicks = 1 \r\n");
  EXPECT_EQ(ini.getString("location", "X", "?"), "10");
  EXPECT_EQ(ini.getString("OPTIONS", "key clicks", "?"), "1");
  EXPECT_EQ(ini.getString("Options", "missing", "fallback"), "fallback");
  EXPECT_EQ(ini.getString("nowhere", "x", "fallback"), "fallback");

  ini.setString("Location", "X", "20");             // in place
  ini.setString("Location", "y", "30");             // at the end of its section, before the blank line
  ini.setString("Fonts", "Symbol Font", "Symbol");  // a new section at the end
  EXPECT_EQ(ini.text(),
            "; settings\r\n[Location]\r\nX=20\r\ny=30\r\n\r\n[Options]\r\nKey Clicks = 1 \r\n\r\n[Fonts]\r\n"
            "Symbol Font=Symbol\r\n");
}

TEST(IniFile, RemovesKeysAndWholeSections) {
  IniFile ini;
  ini.parse("[a]\nk=1\nj=2\n[b]\nk=3\n");
  ini.removeKey("A", "K");
  ini.removeSection("b");
  EXPECT_EQ(ini.text(), "[a]\r\nj=2\r\n");
  EXPECT_FALSE(ini.hasSection("b"));
}

TEST(IniFile, QuotesKeepBlanks) {
  IniFile ini;
  ini.setString("intl", "sThousand", " ");
  EXPECT_EQ(ini.getString("intl", "sThousand", "?"), " ");
  IniFile again;
  again.parse(ini.text());
  EXPECT_EQ(again.getString("intl", "sThousand", "?"), " ");
}

// What is written reads back as it was, and never as lines of its own: a line break stays inside
// its value, quotes around a value are kept, and the line stays short enough to be read again.
struct WrittenValue {
  std::string value, readBack;
};
void PrintTo(const WrittenValue& v, std::ostream* os) { *os << ::testing::PrintToString(v.value); }
class IniValues : public ::testing::TestWithParam<WrittenValue> {};

TEST_P(IniValues, ReadBackAsWritten) {
  IniFile ini;
  ini.parse("[Location]\nX=1\n[Options]\nKeyClicks=0\n");
  ini.setString("Location", "PATH", GetParam().value);
  IniFile again;
  again.parse(ini.text());
  EXPECT_EQ(again.getString("Location", "PATH", "?"), GetParam().readBack);
  EXPECT_EQ(again.getString("Options", "KeyClicks", "?"), "0");
  EXPECT_EQ(again.getString("Location", "X", "?"), "1");
  EXPECT_FALSE(again.hasSection("Fonts"));
  for (std::size_t start = 0, end; start < ini.text().size(); start = end + 2) {
    end = ini.text().find("\r\n", start);
    EXPECT_LE(end - start, IniFile::maxLineLength);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniValues,
    ::testing::Values(WrittenValue{"/opt/tarvik/", "/opt/tarvik/"}, WrittenValue{"\"DejaVu\"", "\"DejaVu\""},
                      WrittenValue{"\"", "\""}, WrittenValue{" \"a\" ", " \"a\" "},
                      WrittenValue{"/tmp/x\n[Options]\nKeyClicks=1", "/tmp/x [Options] KeyClicks=1"},
                      WrittenValue{"/tmp/y\r\n[Fonts]\r\nSymbol Font=Evil\r\n", "/tmp/y  [Fonts]  Symbol Font=Evil  "},
                      WrittenValue{std::string(5000, 'a'), std::string(IniFile::maxLineLength - 7, 'a')}));

TEST(IniFile, MissingFileIsEmpty) {
  IniFile ini("/nonexistent/folder/TARVIK.INI");
  EXPECT_FALSE(ini.load());
  EXPECT_EQ(ini.getString("intl", "sDecimal", "."), ".");
  EXPECT_FALSE(ini.save());
}

namespace {
// Text as a Windows editor saves it in "Unicode": a byte-order mark, then UTF-16 little-endian.
std::string utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}
}  // namespace

// However the lines end, and with a byte-order mark in front, the keys are read, and an update
// lands on its line instead of in a second section.
TEST(IniFile, ByteOrderMarkAndEveryLineEndAreRead) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"LF", "[Location]\nX=5\n[Options]\nKeyClicks=1\n"},
      {"CR LF", "[Location]\r\nX=5\r\n[Options]\r\nKeyClicks=1\r\n"},
      {"CR", "[Location]\rX=5\r[Options]\rKeyClicks=1\r"},
      {"mixed, no end", "[Location]\rX=5\r\n[Options]\nKeyClicks=1"},
      {"UTF-8 mark", "\xEF\xBB\xBF[Location]\r\nX=5\r\n[Options]\r\nKeyClicks=1\r\n"},
  };
  for (const auto& c : cases) {
    IniFile ini;
    ini.parse(c.text);
    EXPECT_EQ(ini.getString("Location", "X", "-"), "5") << c.name;
    EXPECT_EQ(ini.getString("Options", "KeyClicks", "0"), "1") << c.name;
    ini.setString("Location", "X", "7");
    EXPECT_EQ(ini.text(), "[Location]\r\nX=7\r\n[Options]\r\nKeyClicks=1\r\n") << c.name;
  }
}

// A settings file too big, with too long a line or not UTF-8 text is not read at all: the defaults apply, the
// user hears of it once on standard error, and the file is not written over at the next save.
TEST(IniFile, HugeFilesAndLinesAreRefusedAndLeftAlone) {
  alarm(20);  // a pipe that blocked the open would hang here
  char pattern[] = "/tmp/tarvik-ini-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string line = "Key=" + std::string(IniFile::maxLineLength - 4, 'x');  // exactly at the limit
  std::string atSize = "[Options]\r\nKeyClicks=1\r\n";
  while (atSize.size() + line.size() + 2 <= static_cast<std::size_t>(IniFile::maxFileSize)) atSize += line + "\r\n";
  atSize += std::string(static_cast<std::size_t>(IniFile::maxFileSize) - atSize.size(), ';');
  const struct {
    const char* name;
    std::string text;
    off_t sparseSize;  // a file of this size holding only zeros, for the sizes nobody writes out
    bool read;
  } cases[] = {
      {"at-limits.ini", atSize, 0, true},
      {"one-byte-over.ini", atSize + ";", 0, false},
      {"long-line.ini", "[Options]\r\nKeyClicks=1\r\nKey=" + std::string(IniFile::maxLineLength - 3, 'x') + "\r\n", 0,
       false},
      {"sparse-3GB.ini", "", off_t(3) << 30, false},
      {"pipe.ini", "", -1, false},
      {"utf16.ini", utf16("[Options]\r\nKeyClicks=1\r\n"), 0, false},
  };
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.name;
    if (c.sparseSize < 0) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      std::ofstream(path, std::ios::binary) << c.text;
      if (c.sparseSize > 0) {
        ASSERT_EQ(truncate(path.c_str(), c.sparseSize), 0);
      }
    }
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    IniFile ini(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ini.load(), c.read) << c.name;
    IniFile again(path);
    again.load();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ini.refused(), !c.read) << c.name;
    EXPECT_EQ(ini.getString("Options", "KeyClicks", "0"), c.read ? "1" : "0") << c.name;
    if (c.read) {
      EXPECT_EQ(told, "") << c.name;
      continue;
    }
    EXPECT_EQ(told.find("tarvik: " + path + " não foi lido ("), 0u) << c.name << ": " << told;
    EXPECT_EQ(told.find("tarvik:", 1), std::string::npos) << c.name << ": told more than once";
    ini.setString("Options", "KeyClicks", "1");
    EXPECT_FALSE(ini.save()) << c.name;
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_EQ(after.st_size, before.st_size) << c.name;
    EXPECT_EQ(after.st_mtime, before.st_mtime) << c.name;
    unlink(path.c_str());
  }
  alarm(0);
  std::filesystem::remove_all(dir);
}

// A save is a whole new file renamed over the old one: a second name of the old file still
// reads the old text, and nothing else is left in the folder.
TEST(IniFile, SaveReplacesTheFileWhole) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/tarvik-ini-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path path = dir / "TARVIK.INI";
  { std::ofstream(path) << "[Options]\r\nKeyClicks=1\r\n"; }
  fs::create_hard_link(path, dir / "old");
  IniFile ini(path.string());
  ASSERT_TRUE(ini.load());
  ini.setString("Options", "KeyClicks", "0");
  ASSERT_TRUE(ini.save());
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(path), "[Options]\r\nKeyClicks=0\r\n");
  EXPECT_EQ(read(dir / "old"), "[Options]\r\nKeyClicks=1\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  fs::remove_all(dir);
}
